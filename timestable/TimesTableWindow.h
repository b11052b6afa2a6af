// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The times-table window, the start-up window: nine rows of one times table, set by
// "出題" from 1 × 1 to 9 × 9 and on round again, graded without sound. A graded sheet
// goes to the window's recorder, a sheet to print to its printer.

#include "core/TimesTableRule.h"
#include "ui/SheetButtons.h"

#include <QWidget>

#include <span>

class QPushButton;

namespace keisan {
class SheetPrinter;
class SheetRecorder;
class SheetRows;
}  // namespace keisan

namespace keisan::timestable {

// The window's design row and its buttons' rows.
const WindowRow& windowRow();
std::span<const ButtonRow> buttonRows();

class TimesTableWindow final : public QWidget {
    Q_OBJECT
public:
    TimesTableWindow(WindowSet& windows, SheetPrinter& printer, SheetRecorder& recorder);

    void setQuestions();  // 出題
    void grade();         // さいてんする
    void reset();         // リセット

private:
    SheetRecorder& recorder_;
    SheetRows* rows_ = nullptr;
    QPushButton* reveal_ = nullptr;
};

}  // namespace keisan::timestable
