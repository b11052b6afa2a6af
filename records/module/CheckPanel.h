// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current child's 検定表 of 九九けんてい in the parents' window, as the record keeps it
// (drawn by ui/CheckTablePainter.h). A click picks a cell; a parent takes a stamp back (a
// surprise check, as schools do) behind the window's typed-name gate, and prints the
// table, with the 合格証 when every cell is passed.

#include "core/Practice.h"
#include "records/RecordBook.h"
#include "records/RecordModule.h"

#include <QGroupBox>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace keisan::records {

class CheckPanel final : public QGroupBox {
    Q_OBJECT
public:
    // Asks the parent to type the child's name before `confirmed` runs; the window's gate.
    using Gate = std::function<void(const QString& title, const QString& what, std::function<void()> confirmed)>;

    explicit CheckPanel(RecordBook& book, QWidget* parent = nullptr);

    void setGate(Gate gate) { gate_ = std::move(gate); }
    // Paper: "検定表を印刷..." stays greyed out without a printer.
    void setServices(const ParentsServices& services);
    // Reads the child's stamps again; the cell picked stays picked.
    void showFor(const QString& child);

    const QString& child() const { return child_; }
    const QList<CheckStamp>& stamps() const { return stamps_; }
    std::optional<CheckCell> picked() const { return picked_; }
    // The table as drawn, and where it draws a cell, for finding the cell on the screen.
    QWidget* table() const { return table_; }
    QRect cellRect(CheckCell cell) const;

private:
    void pick(std::optional<CheckCell> cell);
    void askToTakeBack();
    void print();
    void say(const QString& text);

    RecordBook& book_;
    Gate gate_;
    SheetPrinter* printer_ = nullptr;
    QString child_;
    QList<CheckStamp> stamps_;
    std::optional<CheckCell> picked_;
    QWidget* table_ = nullptr;
    QPushButton* takeBack_ = nullptr;
    QPushButton* print_ = nullptr;
    QLabel* said_ = nullptr;
};

}  // namespace keisan::records
