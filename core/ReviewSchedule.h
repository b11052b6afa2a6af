// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review schedule of the facts a child missed (the parents' にがて): which facts come
// back on which day, as a pure function of the child's attempts and the day. Nothing here
// keeps state, reads the clock or draws a random number: the same attempts and the same day
// always give the same schedule and the same sheet.
//
// The rule. Each fact sits in one of five boxes, or in none:
// - A wrong answer puts the fact into box 1, from any box and also when it was known; a
//   fact in box 1 is due on every day, from the day of the miss on.
// - A right answer moves the fact up one box when it is given on a later day than the one
//   on which the fact came into its box, and on or after its due day. The fact is then due
//   again 1 day later (box 2), 3 days (box 3), 7 days (box 4) and 14 days (box 5), counted
//   from the day of that answer.
// - A right answer in box 5 on or after its due day makes the fact known: it leaves the
//   schedule until it is missed again. A fact answered right and never missed is known too;
//   it never enters the schedule.
// - Any other right answer (the same day again, or before the fact is due, on an ordinary
//   sheet) changes nothing: it is neither a miss nor a retrieval after the interval, and
//   counting it would let daily practice skip the spacing.
//
// Days are the local calendar's days (`QDate`), decided so:
// - An attempt's day is the local date of its time (`toLocalTime().date()`).
// - The attempts are read in the order of their times, whatever order they come in; at
//   one and the same time a right answer counts before a wrong one (a fact twice on one
//   sheet, once wrong, is missed). An attempt dated before another, such as one made while
//   the clock was set back, counts as made before it.
// - A session across midnight: what is graded after midnight belongs to the new day. A fact
//   missed at 23:58 and answered right at 0:02 moves up once, to box 2, and is due the day
//   after; it cannot move further that night.
// - Days without practice: a fact stays due from its due day until it is practised; the
//   next interval counts from the day of the answer, not from the missed due day.
// - Attempts dated after the day asked about count from their own day on, not before: a
//   date far in the future (a clock set forward, then put right) leaves the schedule as it
//   was until that day comes, and cannot hold a fact in box 1 before it.
// - A day far in the future finds every fact of the schedule due; the record is not aged.
// - An attempt whose time is not valid is left out.
//
// Each kind of fact (core/Facts.h) is a schedule of its own.
//
// Mixing. A sheet of one kind holds up to six rows (nine for the 九九 on paper and in the
// times-table window, six in the multiplication window). Today's due facts of the kind
// fill it, the most pressing first (the lowest box, then the earliest due day, then the
// day's order below). When fewer are due than there are rows, known facts of the
// same kind fill rows, never more of them than there are due facts, so a sheet with one
// due fact has at most two rows. The rows stand in the day's order: the facts sorted by
// dayOrder(day, child, fact), a fixed function of the day, the child's name and the fact.

#include "core/Facts.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace keisan::review {

constexpr int kTopBox = 5;
// The days from a move into the box to its due day: 0 for box 1 (due at once), then 1, 3,
// 7 and 14.
int daysInBox(int box);

// Where one fact stands on a day.
struct FactState {
    Fact fact;
    int box = 0;             // 1 to kTopBox while in the schedule, 0 when known
    QDate due{};             // the first day it is due (box 1: the day of its miss); invalid when known
    QDate since{};           // the day it came into its box; invalid when known
    QDateTime lastMiss{};    // its latest wrong answer; invalid when never missed
    QDate lastPractised{};   // the day of its latest attempt
    bool lastRight = false;  // whether that attempt was right
    int attempts = 0;        // all of them, up to the day
    int misses = 0;          // of those, the wrong ones
    bool inSchedule() const { return box > 0; }
    bool known() const { return box == 0; }
    bool isDueOn(const QDate& day) const { return box > 0 && due <= day; }
    friend bool operator==(const FactState&, const FactState&) = default;
};

// One attempt made on its local `day` at `at`, folded into where its fact stood: the
// rule above, one step. The attempts of a fact folded in the order scheduleOn() reads
// them give its state; a store keeps the states so, as sheets are graded.
void fold(FactState& state, const QDate& day, bool right, const QDateTime& at);

// Every fact the attempts name, as it stands on `today`, in the facts' fixed order. The
// attempts come in any order; those dated after `today` are left out (all of them when
// `today` is not a valid date).
QList<FactState> scheduleOn(const QList<Attempt>& attempts, const QDate& today);

// The facts due on `today` (of one kind, or of all), the most pressing first: the lowest
// box, then the earliest due day, then the facts' fixed order.
QList<FactState> dueOn(const QList<FactState>& states, const QDate& today, std::optional<FactKind> kind = std::nullopt);

// The states as the rest of `today` sees them: a due fact whose latest attempt was right
// and made today is done for the day, due again tomorrow at the earliest.
QList<FactState> restOfDay(QList<FactState> states, const QDate& today);

// The next day after `today` on which facts not due today come due, with those facts (the
// most pressing first); an invalid day and no facts when none will (every fact known).
struct Upcoming {
    QDate day;
    QList<FactState> facts;
};
Upcoming nextDue(const QList<FactState>& states, const QDate& today, std::optional<FactKind> kind = std::nullopt);

// Today's sheet of one kind for one child, as the rule above mixes it: due facts and at
// most as many known ones, at most `rows` in all (sheetRows(kind) unless given: the 九九
// take six in the multiplication window), in the day's order. Empty when nothing of the
// kind is due.
QList<Fact> sheetFor(const QList<FactState>& states, FactKind kind, const QDate& today, const QString& child,
                     std::optional<int> rows = std::nullopt);

// The day's order of a fact for a child: writtenKey (core/WrittenOrder.h) of the text
//     <Julian day number of day> LF <child> LF <kind, 0 to 4 as declared> LF <left> LF <right>
// (numbers in decimal).
quint64 dayOrder(const QDate& day, const QString& child, const Fact& fact);

}  // namespace keisan::review
