// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>

namespace keisan::records {
namespace {

Q_LOGGING_CATEGORY(recorderLog, "keisan.records")
const Module kRecords{"keisan-records", "records", recorderLog()};

bool exists(const QString& file) {
    struct stat info {};
    return ::stat(QFile::encodeName(file).constData(), &info) == 0;
}

}  // namespace

QString recordFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("keisan/records.sqlite"));
}

Recorder::Recorder(const QString& file, const QStringList& folders)
    : file_(file), folders_(folders), existedAtStart_(exists(file)) {}

Recorder::~Recorder() = default;

void Recorder::loadAfterFirstPaint() {
    if (existedAtStart_ && !store_) QCoreApplication::instance()->installEventFilter(this);
}

bool Recorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        QCoreApplication::instance()->removeEventFilter(this);
        auto* painted = qobject_cast<QWidget*>(watched);
        // After this paint is on the screen.
        QTimer::singleShot(0, this, [this, over = QPointer<QWidget>(painted ? painted->window() : nullptr)] {
            if (loadNow() && store_->recording() && store_->children().size() >= 2)
                module_->askWhoPractises(*store_, over);
        });
    }
    return QObject::eventFilter(watched, event);
}

bool Recorder::loadNow() const {
    if (store_) return true;
    if (!module_) module_ = qobject_cast<RecordModule*>(loadModule(kRecords, folders_));
    if (!module_) return false;
    store_ = module_->openStore(file_);
    // The store closes its file with the application object, while Qt SQL is still there.
    if (QCoreApplication* app = QCoreApplication::instance(); app && store_)
        connect(app, &QObject::destroyed, this, [this] { store_.reset(); });
    return store_ != nullptr;
}

void Recorder::graded(const GradedSheet& sheet) {
    const QDateTime at = now_();
    // Without the module, only a file made since (by another keisan) holds a record.
    if (!store_ && (!exists(file_) || !loadNow())) return;
    store_->record(sheet, at);
}

void Recorder::openParentsWindow(QWidget* over) {
    if (loadNow()) module_->openParentsWindow(*store_, services_, over);
}

QString Recorder::childName() const {
    if (!store_ && (!existedAtStart_ || !loadNow())) return {};
    return store_->recordingChild();
}

QString Recorder::practisingChild() const {
    const QString child = childName();
    return child.isEmpty() ? unrecorded_.practisingChild() : child;
}

void Recorder::kept(const PracticeRun& run) {
    const QDateTime at = now_();
    // As a graded sheet: a file made since by another keisan may be recording.
    if ((store_ || (exists(file_) && loadNow())) && store_->recording())
        store_->recordPractice(run, at);
    else
        unrecorded_.kept(run);
}

// Each of these reads one child's few rows through an index of the record.
qint64 Recorder::bestTime(const QString& set) const {
    const QString child = childName();
    return child.isEmpty() ? unrecorded_.bestTime(set) : store_->bestPracticeTime(child, set);
}

QList<PracticeEntry> Recorder::runs(const QString& set) const {
    const QString child = childName();
    return child.isEmpty() ? unrecorded_.runs(set) : store_->practiceRuns(child, set);
}

QList<CheckStamp> Recorder::checkStamps() const {
    const QString child = childName();
    return child.isEmpty() ? unrecorded_.checkStamps() : store_->checkStamps(child);
}

PracticeGoals Recorder::goals() const {
    const QString child = childName();
    return child.isEmpty() ? unrecorded_.goals() : store_->goals(child);
}

}  // namespace keisan::records
