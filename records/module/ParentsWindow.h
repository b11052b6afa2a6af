// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parents' window "おうちの人へ": an ordinary desktop window in the flat look, at the
// desktop's font. Its controls speak to the record through a RecordBook: recording on
// and off, the children and which one is current, deleting a child's records (only once
// the child's name is typed), a CSV file; its drawings show the current child's summary.
// Printing the report is handed to whoever gives the window a way to print.

#include "records/RecordBook.h"
#include "records/RecordModule.h"
#include "records/Summary.h"

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace keisan::records {

class CalendarView;
class CheckPanel;
class FactMapView;
class PracticePanel;
class ReviewPanel;
class SheetGraph;

class ParentsWindow final : public QWidget {
    Q_OBJECT

public:
    using PrintReport = std::function<void(QWidget* window, const ChildSummary& summary)>;

    explicit ParentsWindow(RecordBook& book, QWidget* parent = nullptr);

    // Paper and the open sheet window for the にがて; without them its buttons are greyed
    // out. The record is not read again for them.
    void setServices(const ParentsServices& services);
    // "印刷..." stays greyed out until there is a way to print.
    void setPrintReport(PrintReport print);
    // The day the summary ends on; today's date unless set.
    void setToday(const QDate& today);
    // Reads the record again: the children, the current child's summary, the problem.
    void refresh();

    const ChildSummary& summary() const { return summary_; }
    // The open confirmation of "記録を消す", if any.
    QDialog* deleteDialog() const { return deleteDialog_; }
    // The box of the にがて list, whose layout has room below the list for what a parent
    // does with those facts.
    QGroupBox* weaknessBox() const { return weakBox_; }
    CheckPanel* checks() const { return checks_; }
    ReviewPanel* review() const { return review_; }
    PracticePanel* practice() const { return practice_; }

protected:
    // Coming back to the window (after a sheet graded in a sheet window, say) reads the
    // record again; its first activation does not.
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeControls();
    QWidget* makeDrawings();
    void pickChild();
    void addChild();
    void renameChild();
    void askToDelete();
    void askToRemove();
    void showSheets();
    QDialog* askTyped(const char* name, const QString& title, const QString& what, const QString& child,
                      std::function<void()> confirmed);
    void saveCsv();
    void say(const QString& text);
    void showWeaknesses();

    RecordBook& book_;
    PrintReport print_;
    QDate today_;
    ChildSummary summary_;

    QLabel* problem_ = nullptr;
    QCheckBox* recording_ = nullptr;
    QListWidget* children_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* sheets_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* csv_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QLabel* said_ = nullptr;
    QLabel* heading_ = nullptr;
    FactMapView* maps_[kMappedKindCount] = {};
    CalendarView* calendar_ = nullptr;
    SheetGraph* graph_ = nullptr;
    QGroupBox* weakBox_ = nullptr;
    QGridLayout* weakList_ = nullptr;
    CheckPanel* checks_ = nullptr;
    ReviewPanel* review_ = nullptr;
    PracticePanel* practice_ = nullptr;
    QPointer<QDialog> deleteDialog_;
    bool leftSinceRead_ = false;  // deactivated since the record was last read
};

}  // namespace keisan::records
