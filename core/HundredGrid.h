// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of 百ます計算: which grid a child gets on a day, its cells' problems and
// answers, what a child may type into a cell, and the text that names the grid in the
// record. The window (hundredgrid/) shows a grid and marks it; everything it decides
// about numbers is here.
//
// A grid is ten numbers along the top and ten down the side (five of each for 25ます,
// one side number for 十ます); each cell is top + side, top - side or top × side. The
// side numbers are an ordering of 0-9; so are the top ones, except for ひき算, whose top
// numbers are an ordering of 10-19 (every answer 1-19, none negative). The orderings are
// writtenOrdering() of the numbers under the key
//     "百ます" LF <child> LF <operation: たし算, ひき算, かけ算> LF <size: 10, 25, 100>
//     LF <fortnight, decimal> LF <"top" or "side">
// and a smaller grid takes the first numbers of each. The fortnight of a day is the
// whole days since Monday 2024-01-01 divided by 14, rounded down (day 0 to 13 is
// fortnight 0; days before that date count backwards, -1 to -14 being fortnight -1), so
// the same grid comes back for 14 days, from a Monday.

#include "core/NumericText.h"
#include "core/Sheet.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace keisan {

enum class GridSize { Ten, TwentyFive, Hundred };
// "十ます", "25ます", "百ます"; of a count of cells, also "%1ます" for another count.
QString gridSizeName(GridSize size);
QString gridSizeName(int cells);
int gridCells(GridSize size);  // 10, 25, 100

// The fixed day the fortnights are counted from, and the fortnight of a day.
QDate gridEpoch();
qint64 gridFortnight(QDate day);

struct HundredGrid {
    Sheet sheet = Sheet::Addition;  // Addition, Subtraction or Multiplication
    GridSize size = GridSize::Hundred;
    QList<int> top, side;

    int rows() const { return int(side.size()); }
    int columns() const { return int(top.size()); }
    int cells() const { return rows() * columns(); }
    // Cells in reading order, row by row: cell i is row i / columns(), column i % columns().
    int topOf(int cell) const { return top.value(cell % qMax(1, columns())); }
    int sideOf(int cell) const { return side.value(cell / qMax(1, columns())); }
    // The problem as the sheets write it, top first: "3 + 7", "15 - 8", "4 × 6".
    QString problem(int cell) const;
    // The correct answer's text, by the sheets' own rule.
    QString answer(int cell) const;
    // The mark of an answer typed into the cell: "○" or "×".
    QString mark(int cell, const QString& typed) const;
    // The sign the corner of the grid shows: "+", "-", "×".
    QString sign() const;
    // What names the grid in the record: the same text for the same grid, whatever the day
    // ("百ます たし算 100 top 3,8,1,... side 0,4,7,..."), and as a parent reads it
    // ("たし算 百ます").
    QString set() const;
    QString setName() const;

    friend bool operator==(const HundredGrid&, const HundredGrid&) = default;
};

Operation gridOperation(Sheet sheet);

// The grid of an operation and size for a child in a fortnight; a fortnight past the
// day's own is what あたらしいます gives.
HundredGrid hundredGrid(Sheet sheet, GridSize size, const QString& child, qint64 fortnight);

// What a cell takes: digits, half- or full-width as an input method commits them, at most
// kGridCellDigits of them. The digits as the cell keeps them (half-width), or nothing
// when the text holds anything else.
constexpr int kGridCellDigits = 3;
std::optional<QString> gridCellText(const QString& typed);

}  // namespace keisan
