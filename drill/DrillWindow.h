// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drill window: the subtraction, addition, multiplication and division windows
// are this one class, each built from its design table. It holds a sheet of six rows,
// the keypad with its active-row marker, grading, reveal and reset, and the
// problem-setting aids of its design.

#include "DrillDesign.h"
#include "core/SeedStep.h"
#include "ui/PrintedSheet.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace keisan {
class AlertSound;
class WindowSet;
}  // namespace keisan

namespace keisan::drill {

class AnswerBox;
constexpr int kRows = aids::kRows;

class DrillWindow final : public QWidget {
    Q_OBJECT
public:
    DrillWindow(const DrillDesign& design, WindowSet& windows, AlertSound& sound);

    void grade();
    void reset();
    void pressKey(const QString& key);  // "0" to "9" or "C"
    void pressAid(const aids::Aid& aid);
    void pressLevel(const aids::Level& level);
    // The sheet as it stands, with the answers grading gives (the division window's are
    // those its level wrote).
    PrintedSheet printedSheet() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSheet();
    void buildKeypad();
    void buildButtons(WindowSet& windows);
    void clearAnswersAndMarks();

    const DrillDesign& design_;
    WindowSet& windows_;
    AlertSound& sound_;
    bool opened_ = false;
    std::array<QLineEdit*, kRows> left_{};
    std::array<QLineEdit*, kRows> right_{};
    std::array<AnswerBox*, kRows> answers_{};
    std::array<QLabel*, kRows> marks_{};
    std::array<QLabel*, kRows> correct_{};
    QLabel* marker_ = nullptr;  // Label7
    QPushButton* reveal_ = nullptr;
};

}  // namespace keisan::drill
