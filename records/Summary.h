// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parents' window shows of one child, read from the record in one go: the fact
// maps, the last five weeks by day, the sheets of the last thirty days and the facts
// most often wrong lately. The store fills it; the window only draws it.

#include "core/Sheet.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace keisan::records {

// The facts a map lays out: the 九九 (1 × 1 to 9 × 9, from the times-table window and
// the multiplication window's rows with one-digit operands), addition (sums to 9 + 9)
// and subtraction (to 18 − 9).
enum class FactKind { TimesTable, Addition, Subtraction };
constexpr int kFactKindCount = 3;

struct FactKey {
    int left = 0;
    int right = 0;
    friend bool operator==(const FactKey&, const FactKey&) = default;
};
inline size_t qHash(const FactKey& key, size_t seed = 0) { return ::qHash(key.left * 100 + key.right, seed); }

// A fact's latest attempts, oldest first (at most the last five), and how long the
// sheets that held them took per row. A fact never tried has no entry in its map.
struct FactStats {
    QList<bool> lastAttempts;
    int attempts = 0;  // all of them
    int wrong = 0;
    double secondsPerRow = -1;  // of the latest sheet that held it; -1 when not known
};

struct FactMap {
    FactKind kind = FactKind::TimesTable;
    QHash<FactKey, FactStats> facts;
};

struct Day {
    QDate date;
    int sheets = 0;
    int rows = 0;
    int right = 0;  // rows marked "○"
};

struct SheetPoint {
    QDateTime gradedAt;
    Sheet sheet = Sheet::TimesTable;
    int rows = 0;
    int right = 0;
    double secondsPerRow = -1;  // -1 when not known
};

struct Weakness {
    QString fact;  // as a sheet shows it: "7 × 8"
    int wrong = 0;
    int attempts = 0;
};

struct ChildSummary {
    QString child;
    QDate today;
    std::array<FactMap, kFactKindCount> maps;  // indexed by FactKind
    QList<Day> lastFiveWeeks;                  // 35 days ending today, oldest first
    QList<SheetPoint> lastThirtyDays;          // oldest first
    QList<Weakness> weakest;                   // most often wrong first
    int sheetsEver = 0;
};

}  // namespace keisan::records
