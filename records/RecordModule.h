// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the records module offers the program: a store over one record file, the parents'
// window over a store, and the question who is practising. The module holds Qt SQL; the
// program links none of it.

#include "core/Sheet.h"
#include "records/RecordBook.h"
#include "ui/OpenSheet.h"
#include "ui/PracticeKeeper.h"
#include "ui/SheetPrinter.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QWidget;

namespace keisan::records {

// The record as the program keeps it: a RecordBook for the parents' window, and the
// sheets as grading hands them on.
class RecordStore : public RecordBook {
public:
    // Keeps the sheet for the current child while recording is on, committed before it
    // returns: a sheet with no answer typed, or graded again unchanged, adds nothing. A
    // sheet the file cannot take now is kept in memory and written with the next one.
    virtual void record(const GradedSheet& sheet, const QDateTime& gradedAt) = 0;
    // Many sheets for the current child in one transaction, as the same rules keep them
    // (the record tool's).
    virtual void recordMany(const QList<std::pair<GradedSheet, QDateTime>>& sheets) = 0;
    // The child whose sheets are recorded now; empty while recording is off.
    virtual QString recordingChild() const = 0;
    // Keeps a finished practice run for the current child while recording is on, as
    // record() keeps a sheet: each answer an attempt of its fact, committed before it
    // returns or waiting in memory with the sheets. A check that passed stamps its cell
    // of the 検定表 unless it is stamped.
    virtual void recordPractice(const PracticeRun& run, const QDateTime& finishedAt) {
        Q_UNUSED(run)
        Q_UNUSED(finishedAt)
    }
    // The child's kept runs of a grid or stack (PracticeRun::set), oldest first, and the
    // shortest time among them (-1 for none), read from an index: cheap at any length
    // of the record.
    virtual QList<PracticeEntry> practiceRuns(const QString& child, const QString& set) const {
        Q_UNUSED(child)
        Q_UNUSED(set)
        return {};
    }
    virtual qint64 bestPracticeTime(const QString& child, const QString& set) const {
        Q_UNUSED(child)
        Q_UNUSED(set)
        return -1;
    }
    // Sheets kept in memory because the file could not take them yet.
    virtual int waitingSheets() const = 0;
};

// What the parents' window is given by the program: paper, and the open sheet window.
struct ParentsServices {
    // The printer the sheet windows are given: a にがて sheet on paper, and the pages the
    // window paints (the report).
    SheetPrinter* sheetPrinter = nullptr;
    // The sheet window open now; null when none is.
    std::function<OpenSheet*()> openSheet;
    // Opens a practice window (百ます計算, 九九カード).
    std::function<void(PracticeWindow)> openPractice;
};

class RecordModule {
public:
    virtual ~RecordModule() = default;
    // The store over the file; the file is made (its folder 0700, itself 0600) only when
    // recording is turned on.
    virtual std::unique_ptr<RecordStore> openStore(const QString& file) = 0;
    // The parents' window over a store that outlives it, shown over `over`.
    virtual void openParentsWindow(RecordBook& book, const ParentsServices& services, QWidget* over) = 0;
    // "だれがするの？" over `over`: a click on a child's name makes that child the current
    // one. Shown whatever the book holds; the program asks only when it records for two
    // children or more.
    virtual void askWhoPractises(RecordBook& book, QWidget* over) = 0;
};

}  // namespace keisan::records

#define KEISAN_RECORD_MODULE_IID "org.keisan.RecordModule/5"
Q_DECLARE_INTERFACE(keisan::records::RecordModule, KEISAN_RECORD_MODULE_IID)
