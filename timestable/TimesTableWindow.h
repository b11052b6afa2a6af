// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The times-table window, the start-up window: nine rows of one times table, set by
// "出題" from 1 × 1 to 9 × 9 and on round again, graded without sound. A graded sheet
// goes to the window's recorder, a sheet to print to its printer.

#include "core/TimesTableRule.h"
#include "ui/OpenSheet.h"
#include "ui/SheetButtons.h"

#include <QWidget>

#include <span>

class QPushButton;

namespace keisan {
class ChildName;
class ParentsDoor;
class SheetPrinter;
class SheetRecorder;
class SheetRows;
}  // namespace keisan

namespace keisan::timestable {

// The window's design row and its buttons' rows.
const WindowRow& windowRow();
std::span<const ButtonRow> buttonRows();

class TimesTableWindow final : public QWidget, public OpenSheet {
    Q_OBJECT
public:
    TimesTableWindow(WindowSet& windows, SheetPrinter& printer, SheetRecorder& recorder, ParentsDoor& parents,
                     const ChildName& child);

    void setQuestions();  // 出題
    void grade();         // さいてんする
    void reset();         // リセット

    Sheet sheetKind() const override { return Sheet::TimesTable; }
    QList<SheetRow> rows() const override;
    // Nine rows of one table only, as 出題 sets them: every left operand the same.
    bool fillOperands(const QList<std::pair<QString, QString>>& operands, const QString& filledBy) override;

private:
    SheetRecorder& recorder_;
    SheetRows* rows_ = nullptr;
    QPushButton* reveal_ = nullptr;
};

}  // namespace keisan::timestable
