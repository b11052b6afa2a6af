// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's recorder of graded sheets and of practice runs, which also opens the
// parents' window over the record and names the child it records for. At start it only looks whether the record
// file exists (one stat); the records module, with Qt SQL, loads after the first paint
// when it does, and otherwise only when the parents' window is opened. A sheet graded
// before the module is loaded loads it, when there is a file to keep it in. Loaded after
// the first paint, with recording on and two children or more in the record, it asks
// over the window painted who is practising. A practice run is kept as a graded sheet is;
// while recording is off the practice windows get this run's own bests, as with no record.

#include "records/RecordModule.h"
#include "ui/ChildName.h"
#include "ui/Modules.h"
#include "ui/ParentsDoor.h"
#include "ui/PracticeKeeper.h"
#include "ui/SheetRecorder.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace keisan::records {

// Where the record is kept: `keisan/records.sqlite` under the user's data folder
// (XDG_DATA_HOME, by default ~/.local/share).
QString recordFilePath();

class Recorder final : public QObject,
                       public SheetRecorder,
                       public ParentsDoor,
                       public ChildName,
                       public PracticeKeeper {
public:
    explicit Recorder(const QString& file = recordFilePath(), const QStringList& folders = moduleFolders());
    ~Recorder() override;

    // Loads the module just after the first paint of any window, when the file existed
    // at start, and then asks who is practising (see above); call once the application
    // object exists.
    void loadAfterFirstPaint();

    // What the parents' window is given; set before it is first opened.
    void setParentsServices(ParentsServices services) { services_ = std::move(services); }

    // Where the time of a graded sheet comes from: the system's clock unless set.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    void graded(const GradedSheet& sheet) override;
    void openParentsWindow(QWidget* over) override;
    QString childName() const override;

    QString practisingChild() const override;
    void kept(const PracticeRun& run) override;
    qint64 bestTime(const QString& set) const override;
    QList<PracticeEntry> runs(const QString& set) const override;
    QList<CheckStamp> checkStamps() const override;
    PracticeGoals goals() const override;

    // Loads the module and opens the store now, if it is not yet; false when the module
    // cannot be loaded.
    bool loadNow() const;
    // The store, once the module is loaded; null before.
    RecordStore* store() const { return store_.get(); }
    bool fileExistedAtStart() const { return existedAtStart_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString file_;
    QStringList folders_;
    bool existedAtStart_ = false;
    mutable RecordModule* module_ = nullptr;
    mutable std::unique_ptr<RecordStore> store_;
    ParentsServices services_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    // The practice of this run of the program while nothing is recorded.
    NoPracticeKeeper unrecorded_;
};

}  // namespace keisan::records
