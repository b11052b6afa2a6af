// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sheet as it goes to paper: which sheet it is, its heading and sign, and each row's
// operands with the answer that grading gives it. A sheet window makes one from what it
// holds when printing is asked for; printing never writes back into the window.

#include <QDate>
#include <QList>
#include <QString>

namespace keisan {

struct PrintedSheet {
    struct Row {
        QString left, right;
        QString answer;  // empty for a row to write in by hand
        friend bool operator==(const Row&, const Row&) = default;
    };
    QString name;     // as a file name says it: "たし算", "九九"
    QString heading;  // "ロプタのたし算"
    QString sign;     // "+"
    QList<Row> rows;
    QString child = {};  // written on the name line; empty for a line to write on by hand
    QDate day = {};      // written on the date line, and the day the file is named for; invalid: by hand, today
};

// A printed row. An operand left empty is a box for the parent to write a number in,
// so a row with one has no printed answer, whatever grading would say of it now.
inline PrintedSheet::Row printedRow(const QString& left, const QString& right, const QString& answer) {
    if (left.isEmpty() || right.isEmpty()) return {left, right, {}};
    return {left, right, answer};
}

}  // namespace keisan
