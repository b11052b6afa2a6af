// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five sheet windows by what they drill, and a graded sheet as its window hands it on:
// each row's texts exactly as grading left them on the screen, and what filled the sheet.

#include <QList>
#include <QString>

namespace keisan {

enum class Sheet { Subtraction, Addition, Multiplication, Division, TimesTable };
constexpr int kSheetCount = 5;

// What a sheet drills, as a parent reads it: "ひき算", "たし算", "かけ算", "わり算", "九九".
inline QString sheetName(Sheet sheet) {
    switch (sheet) {
    case Sheet::Subtraction: return QStringLiteral("ひき算");
    case Sheet::Addition: return QStringLiteral("たし算");
    case Sheet::Multiplication: return QStringLiteral("かけ算");
    case Sheet::Division: return QStringLiteral("わり算");
    case Sheet::TimesTable: return QStringLiteral("九九");
    }
    return {};
}

// One row of a sheet: its operands, the answer typed, the mark drawn ("○", "×" or
// nothing) and the correct answer grading computed (empty before grading), and the
// answer's own time: from the answer typed before it (or from the sheet's first key
// into an answer box) to this answer's last key; -1 when not known (no answer, or a
// pause of over a minute in between).
struct SheetRow {
    QString left, right;
    QString answer;
    QString mark;
    QString correct;
    qint64 milliseconds = -1;
    friend bool operator==(const SheetRow&, const SheetRow&) = default;
};

// What a grading is to the child's record.
enum class Grading {
    // The first grading since the problems last changed, with an answer typed since.
    Attempt,
    // A later grading of the same problems with something changed since the last one, or
    // one after the correct answers were shown: kept, never counted as the child's try.
    Correction,
    // Nothing typed since the problems changed, or nothing changed since the last grading.
    Nothing,
};

struct GradedSheet {
    Sheet sheet = Sheet::TimesTable;
    // The caption of the aid, level or 出題 that last filled the sheet, as the button
    // shows it ("1桁-左", "初級", "出題"); empty when the parent typed the operands.
    QString filledBy;
    // How many presses of that aid or level after the one that wrote its seeds (0 for
    // the seeds themselves); for 出題, the times table set. -1 when not known.
    int step = -1;
    QList<SheetRow> rows;
    // The child's time on the sheet: from the first key into an answer box since the
    // problems last changed to the last answer, pauses of over a minute left out; -1
    // when no answer was typed.
    qint64 milliseconds = -1;
    Grading grading = Grading::Attempt;
};

}  // namespace keisan
