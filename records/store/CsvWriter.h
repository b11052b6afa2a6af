// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A child's graded sheets and practice runs as a CSV that a spreadsheet opens as the parent expects: UTF-8
// with a BOM, the date and the time in columns of their own, the score in two numbers,
// and every text that a spreadsheet would take for a formula kept as text.

#include "core/Practice.h"
#include "core/Sheet.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class QIODevice;

namespace keisan::records {

// One row of one graded sheet, or one answer of a practice run, as the CSV writes it. A
// run's line names its window ("百ます計算", "九九カード") where a sheet's names the sheet;
// its 出題 is the grid or stack (PracticeRun::setName), its score its answers and those
// marked ○, and its number is the run's, counted apart from the sheets' (a line is told
// by the window and the number together).
struct CsvLine {
    qint64 sheetNumber = 0;  // the sheet's id in the record, the same on every line of the sheet
    QDateTime gradedAt;      // local time with its offset (Qt::OffsetFromUTC)
    Sheet sheet = Sheet::TimesTable;
    QString filledBy;                      // "1桁-左", "出題", or empty
    bool correction = false;               // a later grading of the same problems, not the child's first try
    qint64 sheetMilliseconds = -1;         // -1 unknown
    int marked = 0, right = 0;             // the sheet's score: rows marked, rows marked ○
    int position = 0;                      // the row, 0 on
    SheetRow row;                          // with its own time
    std::optional<PracticeKind> practice;  // a run's answer; `sheet` is then the sheet whose facts it drills
};

class CsvWriter {
public:
    // Writes the BOM and the header line at once.
    explicit CsvWriter(QIODevice& out);
    void write(const QString& child, const CsvLine& line);
    // False once a write to the device failed; nothing more is written after that.
    bool ok() const;

private:
    void put(const QByteArray& bytes);
    QIODevice& out_;
    bool ok_ = true;
};

// "<child>-<yyyy-MM-dd>.csv", a single file name on Linux and on Windows desktops and
// shares: the characters they refuse become '_', leading dots and blanks go, a long name
// is cut to fit 255 bytes, and "こども" stands for a name with nothing left.
QString csvFileName(const QString& child, const QDate& day);

}  // namespace keisan::records
