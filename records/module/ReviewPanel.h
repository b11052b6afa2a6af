// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The にがて of one child in the parents' window: the facts due today by kind, each with
// its box and when it was last missed, or, when none is due, what comes next and when;
// and for each kind a sheet of today's due facts on paper ("にがてプリント...") or in the
// open sheet window ("シートに出す"), and the paper's marks recorded as the child's
// attempts ("プリントの丸つけ..."). The child's answers are read and the schedule worked
// out on a thread of its own, so that the window is on the screen before they are known.

#include "core/ReviewSchedule.h"
#include "records/RecordBook.h"
#include "records/RecordModule.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace keisan::records {

class ReviewPanel final : public QWidget {
    Q_OBJECT

public:
    ReviewPanel(RecordBook& book, QWidget* parent);
    ~ReviewPanel() override;

    // What its buttons use; the lists shown already are built again with them.
    void setServices(const ParentsServices& services);
    // Works out the child's にがて on the day again; what it showed stays until the new
    // one is known.
    void showFor(const QString& child, const QDate& today);

    // Whether the latest schedule asked for is shown.
    bool ready() const { return shown_ == asked_; }
    const QList<review::FactState>& states() const { return states_; }
    // Today's sheet of the kind, as it is printed, or as it is written into that sheet
    // window (the 九九 on the multiplication window's six rows).
    QList<Fact> sheetOf(FactKind kind, std::optional<Sheet> window = std::nullopt) const;
    // The sheet of the kind that "プリントの丸つけ..." marks: the one printed last today,
    // else today's as it would be printed now.
    QList<Fact> paperOf(FactKind kind) const;

signals:
    // The latest schedule is shown.
    void shown();
    // The marks of a printed sheet went to the record.
    void recorded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void work();
    void arrived(int asked, const QList<review::FactState>& states);
    void rebuild();
    void print(FactKind kind, PrintRequest request);
    void fill(FactKind kind);
    void put(FactKind kind);
    std::optional<QString> cannotFill(OpenSheet* sheet, FactKind kind) const;
    void mark(FactKind kind);
    void record(FactKind kind, const QList<Fact>& facts, const QList<std::optional<bool>>& marks);
    void say(const QString& text);

    RecordBook& book_;
    ParentsServices services_;
    QString child_;
    QDate today_;
    QList<review::FactState> states_;
    QString shownChild_;
    QDate shownDay_;
    int asked_ = 0, shown_ = 0;
    bool working_ = false;
    // The reading waits for the window's first paint: the window comes up first.
    bool painted_ = false;
    bool watching_ = false;
    QList<QPointer<QThread>> workers_;
    // The にがて sheets printed, by child, day and kind, until their marks are recorded.
    struct Paper {
        QString child;
        QDate day;
        FactKind kind;
        QList<Fact> facts;
    };
    QList<Paper> papers_;
    QVBoxLayout* lists_ = nullptr;
    QLabel* said_ = nullptr;
};

// The parts of a fact's line: "7 × 8", "はこ1", "12月24日にまちがい".
QString boxText(const review::FactState& state);
QString lastMissText(const review::FactState& state, const QDate& today);
// The sheet of the facts on paper, with the answers for its answer page, the child's name
// and the day on its lines, and both in its file's name.
PrintedSheet reviewSheet(const QString& child, FactKind kind, const QList<Fact>& facts, const QDate& day = {});

}  // namespace keisan::records
