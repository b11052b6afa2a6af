// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parents' record: record files of no sheets, one year and ten years of practice
// (made by keisan-make-records), the parents' window opened with Ctrl+Shift+K over each
// on the benchmark's X server, the program's start with a record file there, the main
// thread's cost of one graded sheet kept in the ten-year record, the first of a run and
// under another program's lock among them, and the file's size.

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bench {

class Figures;
class XServer;

// The data folder (XDG_DATA_HOME) the programs the benchmark starts are given: one of
// its own, so that a record of the user's is never read or written; records are put in
// folders beside it.
class DataFolders {
public:
    DataFolders();
    // With no record file; what every start that names none runs with.
    void useEmpty();
    // With a record file of so many years of practice, recording on (made on first use;
    // empty when it cannot be made).
    QString useRecord(int years);
    // The record file of a folder made by useRecord.
    QString recordFile(int years) const;

private:
    std::unique_ptr<QTemporaryDir> root_;
};

void recordFigures(XServer& x, Figures& figures, DataFolders& data);
// In this process, no X server: the first graded sheet of each of a few runs and every
// later one, on the main thread, over an empty record and a ten-year one, and the
// slowest grading while another program holds the record's lock.
void gradingFigures(Figures& figures, DataFolders& data);
// The start-up lines with the ten-year record there, recording on.
void startWithRecordFigures(XServer& x, Figures& figures, DataFolders& data, int rounds);

}  // namespace bench
