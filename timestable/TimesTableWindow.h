// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The times-table window, the start-up window: nine rows of one times table, set by
// "出題" from 1 × 1 to 9 × 9 and on round again, graded without sound.

#include "core/TimesTableRule.h"
#include "ui/PrintedSheet.h"
#include "ui/SheetButtons.h"

#include <QWidget>

#include <array>
#include <span>

class QLabel;
class QLineEdit;
class QPushButton;

namespace keisan::timestable {

// The window's design row and its buttons' rows.
const WindowRow& windowRow();
std::span<const ButtonRow> buttonRows();

class TimesTableWindow final : public QWidget {
    Q_OBJECT
public:
    explicit TimesTableWindow(WindowSet& windows);

    void setQuestions();  // 出題
    void grade();         // さいてんする
    void reset();         // リセット
    // The sheet as it stands, with the answers grading gives.
    PrintedSheet printedSheet() const;

private:
    std::array<QLineEdit*, kRows> left_{};
    std::array<QLineEdit*, kRows> right_{};
    std::array<QLineEdit*, kRows> answers_{};
    std::array<QLabel*, kRows> marks_{};
    std::array<QLabel*, kRows> correct_{};
    QPushButton* reveal_ = nullptr;
};

}  // namespace keisan::timestable
