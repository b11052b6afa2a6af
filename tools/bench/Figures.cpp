// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figures.h"

#include <algorithm>
#include <cstdio>

namespace bench {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v[v.size() / 2] + v[(v.size() - 1) / 2]) / 2;
}

double percentile95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

QString ms(double value) { return QString::number(value, 'f', 1); }

void Figures::add(const QString& figure, const QString& measured, const QString& budget, bool holds) {
    rows_.push_back({figure, measured, budget, holds});
}

void Figures::ratio(const QString& figure, const std::vector<Pair>& rounds, double budget, const char* unit,
                    double divisor, bool worst) {
    std::vector<double> ratios, own, floor;
    for (const Pair& p : rounds) {
        ratios.push_back(p.floor > 0 ? p.own / p.floor : 1e9);
        own.push_back(p.own);
        floor.push_back(p.floor);
    }
    const double ratio = median(ratios);
    QString measured = QStringLiteral("%1 %2 vs floor %3 %2; rounds' median %4×")
                           .arg(QString::number(median(own) / divisor, 'f', 1), QLatin1String(unit),
                                QString::number(median(floor) / divisor, 'f', 1))
                           .arg(ratio, 0, 'f', 2);
    if (worst && !ratios.empty())
        measured += QStringLiteral(", worst %1×").arg(*std::max_element(ratios.begin(), ratios.end()), 0, 'f', 2);
    add(figure, measured, QStringLiteral("≤ %1×").arg(budget, 0, 'f', 2), ratio <= budget);
}

bool Figures::print() const {
    bool all = true;
    const auto pad = [](const QString& text, int width) { return text.leftJustified(width).toUtf8(); };
    std::printf("%s | %s | %s | verdict\n", pad(QStringLiteral("figure"), 58).constData(),
                pad(QStringLiteral("measured"), 56).constData(), pad(QStringLiteral("budget"), 10).constData());
    for (const Row& r : rows_) {
        std::printf("%s | %s | %s | %s\n", pad(r.figure, 58).constData(), pad(r.measured, 56).constData(),
                    pad(r.budget, 10).constData(), r.holds ? "holds" : "MISSES");
        all = all && r.holds;
    }
    return all;
}

}  // namespace bench
