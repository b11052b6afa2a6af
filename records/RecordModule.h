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
    // Keeps the sheet for the current child while recording is on: a sheet with no answer
    // typed, or graded again unchanged, adds nothing. It only hands the sheet to the
    // store's writer, a thread of its own, and never waits for the file: the writer
    // commits it a millisecond or two later, or, while the file cannot take it (another
    // program's lock, a full disk, a folder that cannot be read), keeps it in memory and
    // tries again. Sheets still waiting as the store closes are left in a file beside the
    // record and written at the next start.
    virtual void record(const GradedSheet& sheet, const QDateTime& gradedAt) = 0;
    // Many sheets for the current child, as the same rules keep them (the record tool's).
    virtual void recordMany(const QList<std::pair<GradedSheet, QDateTime>>& sheets) = 0;
    // The child whose sheets are recorded now; empty while recording is off.
    virtual QString recordingChild() const = 0;
    // Keeps a finished practice run for the current child while recording is on, as
    // record() keeps a sheet: handed to the writer with the sheets, each answer an
    // attempt of its fact, waiting with them while the file cannot take it. A check that
    // passed stamps its cell of the 検定表, in the same transaction, unless it is stamped.
    virtual void recordPractice(const PracticeRun& run, const QDateTime& finishedAt) {
        Q_UNUSED(run)
        Q_UNUSED(finishedAt)
    }
    // The child's kept runs of a grid or stack (PracticeRun::set), oldest first, and the
    // shortest time among them (-1 for none), read from an index: cheap at any length
    // of the record, with the runs handed over and not yet written: a run the window
    // has just handed on counts at once, without waiting for the writer.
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
    // Sheets and runs handed over and not yet committed: on their way, or waiting for the file.
    virtual int waitingSheets() const = 0;
    // Waits up to `milliseconds` while the writer commits what it was handed, and not at
    // all while the file cannot take the sheets. True when every sheet is in the file.
    // The store's own reads (the summary, the lists, the CSV) wait a moment this way.
    virtual bool waitForWriter(int milliseconds) const = 0;
    // Writes the sheets waiting now into the file beside the record, as closing the
    // store does; true when none waits or they are all there, false when that file
    // cannot be written either (a full disk, a folder that cannot be opened).
    virtual bool leaveWaiting() = 0;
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
    // As the program is about to end with sheets that can be kept nowhere: says so over
    // `over`, with what is wrong, and asks whether to wait. True when the parent waits
    // (the program goes on, the sheets are tried again), false to end without them.
    virtual bool askToWait(const RecordStore& store, QWidget* over) = 0;
};

}  // namespace keisan::records

#define KEISAN_RECORD_MODULE_IID "org.keisan.RecordModule/6"
Q_DECLARE_INTERFACE(keisan::records::RecordModule, KEISAN_RECORD_MODULE_IID)
