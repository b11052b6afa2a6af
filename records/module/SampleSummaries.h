// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Made-up children for the tests and the preview: summaries of no practice, of about a
// year's and of about ten years' practice, the same on every run (worked out from the
// day and the fact, never drawn at random), and a record book that holds such summaries
// in memory and notes what it was asked to do.

#include "records/RecordBook.h"

#include <QHash>
#include <QStringList>

#include <utility>

namespace keisan::records {

enum class SampleRecord { Empty, OneYear, TenYears };

ChildSummary sampleSummary(SampleRecord record, const QString& child, const QDate& today);
// Answers for the にがて of such a child up to `today`: none for no practice; otherwise
// every 九九, sum and difference answered right a month before, and a few facts missed
// since, so that some are due today and some on later days.
QList<Attempt> sampleAttempts(SampleRecord record, const QDate& today);

// Runs of 百ます計算 and 九九カード of such a child up to `today`, oldest first: none for no
// practice; after a year four months of たし算 百ます (a new grid each fortnight, the time
// falling within it and over the months), a few weeks of ひき算 十ます and two stacks of
// cards; after ten years a 百ます nearly every day.
QList<PracticeEntry> samplePractice(SampleRecord record, const QDate& today);

class SampleBook final : public RecordBook {
public:
    explicit SampleBook(SampleRecord record = SampleRecord::Empty);

    bool recording() const override { return recording_; }
    void setRecording(bool on) override { recording_ = on; }
    QStringList children() const override { return children_; }
    QString currentChild() const override { return current_; }
    void setCurrentChild(const QString& name) override;
    bool addChild(const QString& name) override;
    bool keepsNames() const override { return keeps; }
    bool renameChild(const QString& from, const QString& to) override;
    bool deleteRecords(const QString& child) override;
    bool removeChild(const QString& child) override;
    QList<SheetEntry> sheets(const QString& child, int most) const override;
    bool deleteSheet(const QString& child, qint64 id) override;
    ChildSummary summary(const QString& child, const QDate& today) const override;
    bool writeCsv(const QString& child, const QString& path, Problem* why) const override;
    QList<Attempt> attempts(const QString& child) const override { return answers.value(child); }
    QList<CheckStamp> checkStamps(const QString& child) const override { return stamps.value(child); }
    bool takeBackStamp(const QString& child, CheckCell cell) override;
    // Never kept: the panel reads the answers, as for a record it cannot trust.
    std::optional<QList<review::FactState>> schedule(const QString&, const QDate&) const override {
        return std::nullopt;
    }
    QList<PracticeEntry> practice(const QString& child, PracticeKind kind) const override;
    PracticeGoals goals(const QString& child) const override { return goalsKept.value(child); }
    bool setGoals(const QString& child, const PracticeGoals& goals) override;
    Problem problem() const override { return problem_; }

    Problem problem_;
    // What writeCsv answers: a reason for failing, or nothing to write the file.
    Problem csvFails;
    mutable QStringList csvWritten;  // "child|path"
    QStringList deleted;
    QList<qint64> deletedSheets;
    // Each child's passed cells of the 検定表, and those taken back.
    QHash<QString, QList<CheckStamp>> stamps;
    QList<CheckCell> takenBack;
    bool keeps = true;  // what keepsNames() answers
    // Each child's answers, as attempts() gives them.
    QHash<QString, QList<Attempt>> answers;
    // Each child's practice runs of both kinds, and goals; whether setGoals() keeps them,
    // what it was given, and how often the runs were read.
    QHash<QString, QList<PracticeEntry>> runs;
    QHash<QString, PracticeGoals> goalsKept;
    bool keepsGoals = true;
    QList<std::pair<QString, PracticeGoals>> goalsSet;
    mutable int practiceReads = 0;

private:
    bool recording_ = false;
    QStringList children_{QStringLiteral("こども")};
    QString current_ = QStringLiteral("こども");
    QHash<QString, SampleRecord> records_;
};

}  // namespace keisan::records
