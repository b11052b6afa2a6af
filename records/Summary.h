// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parents' window shows of one child, read from the record in one go: the fact
// maps, the last five weeks by day, the sheets of the last thirty days and the facts
// most often wrong lately. The store fills it; the window only draws it.

#include "core/Facts.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace keisan::records {

// A fact's attempts so far: the marks of the latest (oldest first, at most five) and the
// latest few with their days and own times, for すらすら. A fact never tried has no entry
// in its map.
struct FactStats {
    QList<bool> lastAttempts;
    QList<RecentAttempt> recent;  // oldest first, at most kRecentAttempts
    int attempts = 0;             // all of them
    int wrong = 0;
};

// The facts of one kind with a map (FactKind::TimesTable, Addition or Subtraction).
struct FactMap {
    FactKind kind = FactKind::TimesTable;
    QHash<Fact, FactStats> facts;
};

struct Day {
    QDate date;
    int sheets = 0;
    int rows = 0;
    int right = 0;  // of the rows answered, those marked "○"
};

struct SheetPoint {
    QDateTime gradedAt;
    Sheet sheet = Sheet::TimesTable;
    int rows = 0;  // answered
    int right = 0;
    double secondsPerRow = -1;  // of the rows with a time of their own; -1 when none has
};

struct Weakness {
    Fact fact;
    int wrong = 0;
    int attempts = 0;
};

// One graded sheet as the parents' list of sheets shows it.
struct SheetEntry {
    qint64 id = 0;  // the sheet's number in the record
    QDateTime gradedAt;
    Sheet sheet = Sheet::TimesTable;
    QString filledBy;
    int rows = 0;  // answered
    int right = 0;
    qint64 milliseconds = -1;
    bool correction = false;
};

struct ChildSummary {
    QString child;
    QDate today;
    std::array<FactMap, kMappedKindCount> maps;  // indexed by FactKind
    QList<Day> lastFiveWeeks;                    // 35 days ending today, oldest first
    QList<SheetPoint> lastThirtyDays;            // oldest first
    QList<Weakness> missedLately;                // the last thirty days, most often wrong first
    int sheetsEver = 0;
};

}  // namespace keisan::records
