// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmark's table of figures: each figure with what was measured, its budget and
// whether it holds, printed at the end; and the arithmetic of rounds behind them.

#include <QString>

#include <vector>

namespace bench {

double median(std::vector<double> values);
double percentile95(std::vector<double> values);
QString ms(double value);  // milliseconds to one place

// One round's value of the program and of its floor, measured moments apart.
struct Pair {
    double own = 0, floor = 0;
};

// One pair out of each round's record.
template <typename Round, typename Pick>
std::vector<Pair> pairs(const std::vector<Round>& rounds, Pick pick) {
    std::vector<Pair> out;
    out.reserve(rounds.size());
    for (const Round& round : rounds) out.push_back(pick(round));
    return out;
}

// One value out of each round's record.
template <typename Round, typename Pick>
std::vector<double> column(const std::vector<Round>& rounds, Pick pick) {
    std::vector<double> out;
    out.reserve(rounds.size());
    for (const Round& round : rounds) out.push_back(pick(round));
    return out;
}

class Figures {
public:
    void add(const QString& figure, const QString& measured, const QString& budget, bool holds);

    // A figure of the program against its floor's, round by round: each round's value
    // against the floor's in the same round. The median of those ratios is held to the
    // budget; the medians of the values are shown (in `unit`, after dividing by
    // `divisor`), and with `worst`, the worst round's ratio.
    void ratio(const QString& figure, const std::vector<Pair>& rounds, double budget, const char* unit = "ms",
               double divisor = 1, bool worst = false);

    // Prints the table; whether every figure holds.
    bool print() const;

private:
    struct Row {
        QString figure, measured, budget;
        bool holds;
    };
    std::vector<Row> rows_;
};

}  // namespace bench
