// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ReviewSchedule.h"

#include "core/NumericText.h"
#include "core/WrittenOrder.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

namespace keisan::review {

namespace {

int kindNumber(FactKind kind) { return static_cast<int>(kind); }

// Most pressing first: the lowest box, then the earliest due day.
bool morePressing(const FactState& a, const FactState& b) {
    if (a.box != b.box) return a.box < b.box;
    if (a.due != b.due) return a.due < b.due;
    return factBefore(a.fact, b.fact);
}

// One attempt as the schedule reads it: its local day and time of day.
struct Dated {
    qint64 day;
    int msecs;
    bool right;
    qsizetype index;  // in the attempts given
};

}  // namespace

int daysInBox(int box) {
    static constexpr std::array<int, kTopBox> kDays{0, 1, 3, 7, 14};
    return box >= 1 && box <= kTopBox ? kDays[box - 1] : 0;
}

void fold(FactState& state, const QDate& day, bool right, const QDateTime& at) {
    ++state.attempts;
    state.lastPractised = day;
    state.lastRight = right;
    if (!right) {
        ++state.misses;
        state.lastMiss = at;
        state.box = 1;
        state.due = state.since = day;
    } else if (state.inSchedule() && day > state.since && day >= state.due) {
        if (state.box == kTopBox) {
            state.box = 0;
            state.due = state.since = QDate();
        } else {
            ++state.box;
            state.since = day;
            state.due = day.addDays(daysInBox(state.box));
        }
    }
}

QList<FactState> scheduleOn(const QList<Attempt>& attempts, const QDate& today) {
    QHash<Fact, QList<Dated>> byFact;
    for (qsizetype i = 0; i < attempts.size(); ++i) {
        const Attempt& attempt = attempts[i];
        if (!attempt.at.isValid()) continue;
        // A local time is read as it stands (converting it costs a time-zone look-up).
        const QDateTime local = attempt.at.timeSpec() == Qt::LocalTime ? attempt.at : attempt.at.toLocalTime();
        const QDate day = local.date();
        if (day > today) continue;
        byFact[attempt.fact].append({.day = day.toJulianDay(),
                                     .msecs = local.time().msecsSinceStartOfDay(),
                                     .right = attempt.right,
                                     .index = i});
    }

    QList<FactState> states;
    states.reserve(byFact.size());
    for (auto it = byFact.begin(); it != byFact.end(); ++it) {
        QList<Dated>& dated = it.value();
        // At one and the same time the right answer first, so that the miss stands.
        std::sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) {
            return std::tuple(a.day, a.msecs, !a.right) < std::tuple(b.day, b.msecs, !b.right);
        });
        FactState state{.fact = it.key()};
        for (const Dated& attempt : dated)
            fold(state, QDate::fromJulianDay(attempt.day), attempt.right, attempts[attempt.index].at);
        states.append(state);
    }
    std::sort(states.begin(), states.end(),
              [](const FactState& a, const FactState& b) { return factBefore(a.fact, b.fact); });
    return states;
}

QList<FactState> dueOn(const QList<FactState>& states, const QDate& today, std::optional<FactKind> kind) {
    QList<FactState> due;
    for (const FactState& state : states) {
        if (state.isDueOn(today) && (!kind || state.fact.kind == *kind)) due.append(state);
    }
    std::sort(due.begin(), due.end(), morePressing);
    return due;
}

QList<FactState> restOfDay(QList<FactState> states, const QDate& today) {
    for (FactState& state : states) {
        if (state.isDueOn(today) && state.lastPractised == today && state.lastRight) state.due = today.addDays(1);
    }
    return states;
}

Upcoming nextDue(const QList<FactState>& states, const QDate& today, std::optional<FactKind> kind) {
    Upcoming next;
    for (const FactState& state : states) {
        if (!state.inSchedule() || state.due <= today || (kind && state.fact.kind != *kind)) continue;
        if (!next.day.isValid() || state.due < next.day) {
            next.day = state.due;
            next.facts.clear();
        }
        if (state.due == next.day) next.facts.append(state);
    }
    std::sort(next.facts.begin(), next.facts.end(), morePressing);
    return next;
}

QList<Fact> sheetFor(const QList<FactState>& states, FactKind kind, const QDate& today, const QString& child,
                     std::optional<int> rows) {
    struct Ordered {
        quint64 order;
        const FactState* state;
    };
    const auto dayOrdered = [](const Ordered& a, const Ordered& b) {
        if (a.order != b.order) return a.order < b.order;
        return factBefore(a.state->fact, b.state->fact);
    };
    QList<Ordered> due, known;
    for (const FactState& state : states) {
        if (state.fact.kind != kind) continue;
        const Ordered entry{dayOrder(today, child, state.fact), &state};
        if (state.isDueOn(today)) due.append(entry);
        if (state.known()) known.append(entry);
    }
    std::sort(due.begin(), due.end(), [&](const Ordered& a, const Ordered& b) {
        if (a.state->box != b.state->box) return a.state->box < b.state->box;
        if (a.state->due != b.state->due) return a.state->due < b.state->due;
        return dayOrdered(a, b);
    });
    std::sort(known.begin(), known.end(), dayOrdered);

    const qsizetype room = std::max(0, rows.value_or(sheetRows(kind)));
    QList<Ordered> sheet = due.first(std::min(room, due.size()));
    const qsizetype fill = std::min({room - sheet.size(), sheet.size(), known.size()});
    sheet.append(known.first(fill));
    std::sort(sheet.begin(), sheet.end(), dayOrdered);

    QList<Fact> facts;
    for (const Ordered& entry : sheet) facts.append(entry.state->fact);
    return facts;
}

quint64 dayOrder(const QDate& day, const QString& child, const Fact& fact) {
    const QString text = QString::number(day.toJulianDay()) + u'\n' + child + u'\n' +
                         QString::number(kindNumber(fact.kind)) + u'\n' + fact.left + u'\n' + fact.right;
    return writtenKey(text);
}

}  // namespace keisan::review
