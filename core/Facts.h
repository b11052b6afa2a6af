// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a fact is, in one place for every reader: the record's counts, the maps, the lists,
// にがて, CSV, the report and the printed sheets. A fact is one sum, difference or product
// the sheets drill, by its kind and operands; a row of a graded sheet is an attempt of its
// fact only when both operands are numbers and an answer was typed; a sheet's attempts are
// its rows that are. A fact is written with the sheets' own signs ("7 × 8", "8 + 7",
// "13 - 6", the minus being U+002D as on the subtraction sheet).

#include "core/NumericText.h"
#include "core/Sheet.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace keisan {

// The kinds of fact. The 九九 are 1 × 1 to 9 × 9, addition has both operands 0 to 9
// (sums to 9 + 9), subtraction is 0 to 18 minus 0 to 9 with a difference of 0 to 9 (to
// 18 - 9): these three have maps. The other multiplication and addition facts are those
// the sheets hold beyond them, each by its operands. Subtraction beyond 18 - 9 and
// division are no facts.
enum class FactKind { TimesTable, Addition, Subtraction, OtherMultiplication, OtherAddition };
constexpr int kFactKindCount = 5;
// The kinds with a map, numbered first.
constexpr int kMappedKindCount = 3;
inline bool hasMap(FactKind kind) { return static_cast<int>(kind) < kMappedKindCount; }

// One fact: its kind and its operands as number texts (`numberText`, so "07", " 7",
// "7.0" and "７" are all "7").
struct Fact {
    FactKind kind = FactKind::TimesTable;
    QString left;
    QString right;
    friend bool operator==(const Fact&, const Fact&) = default;
};
size_t qHash(const Fact& fact, size_t seed = 0);
// The facts' fixed order: by kind, then by the operands' values, left first.
bool factBefore(const Fact& a, const Fact& b);

// As a sheet shows it: "7 × 8", "8 + 7", "13 - 6"; unspaced for a map's cell: "7×8".
QString factText(const Fact& fact, bool spaced = true);
// What a parent calls the kind: "九九", "たし算", "ひき算", "かけ算", "大きい数のたし算".
QString kindName(FactKind kind);
// The sign its sheet draws: "×", "+", "-".
QString kindSign(FactKind kind);
Operation operationOf(FactKind kind);
// The sheet window the kind is practised in, and the rows of its sheet: nine for the 九九
// (the times-table window), six for every other kind.
Sheet sheetOf(FactKind kind);
int sheetRows(FactKind kind);

// The fact a row's operands drill: none in the division window, for subtraction beyond
// 18 - 9, or when an operand is not wholly a number or is beyond the range of a double.
std::optional<Fact> factOfRow(Sheet sheet, const QString& left, const QString& right);

// A row the child answered: both operands numbers, an answer typed, and a mark "○" or "×"
// against a correct answer that is a number (a row too large to compute is none).
bool isAnswered(const SheetRow& row);

// One answer to one fact, at a local date and time, and how long it took (the row's own
// time; -1 when not known).
struct Attempt {
    Fact fact;
    QDateTime at;
    bool right = false;
    qint64 milliseconds = -1;
};

// The attempt a row of a graded sheet is: an answered row that drills a fact.
std::optional<Attempt> attemptOf(Sheet sheet, const SheetRow& row, const QDateTime& gradedAt);
// The attempts of a sheet, its rows in order. A correction (a later grading of the same
// problems) is no attempt: it gives none.
QList<Attempt> attemptsOf(const GradedSheet& sheet, const QDateTime& gradedAt);

// すらすら: right within kFluentMilliseconds of its own time on at least two different
// days among the fact's last kRecentAttempts attempts.
constexpr int kRecentAttempts = 3;
constexpr qint64 kFluentMilliseconds = 3000;
struct RecentAttempt {
    QDate day;
    bool right = false;
    qint64 milliseconds = -1;
    friend bool operator==(const RecentAttempt&, const RecentAttempt&) = default;
};
// `recent` oldest first; only the last kRecentAttempts count.
bool isFluent(const QList<RecentAttempt>& recent);
// A right answer within the fluent time.
bool isFast(const RecentAttempt& attempt);

}  // namespace keisan
