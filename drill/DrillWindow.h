// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drill window: the subtraction, addition, multiplication and division windows
// are this one class, each built from its design table. It holds a sheet of six rows,
// the keypad with its active-row marker, grading, reveal and reset, and the
// problem-setting aids of its design. A graded sheet goes to the window's recorder,
// a sheet to print to its printer.

#include "DrillDesign.h"
#include "core/SeedStep.h"
#include "ui/OpenSheet.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace keisan {
class AlertSound;
class ChildName;
class ParentsDoor;
class SheetPrinter;
class SheetRecorder;
class SheetRows;
class WindowSet;
}  // namespace keisan

namespace keisan::drill {

constexpr int kRows = aids::kRows;

class DrillWindow final : public QWidget, public OpenSheet {
    Q_OBJECT
public:
    DrillWindow(const DrillDesign& design, WindowSet& windows, AlertSound& sound, SheetPrinter& printer,
                SheetRecorder& recorder, ParentsDoor& parents, const ChildName& child);

    void grade();
    void reset();
    void pressKey(const QString& key);  // "0" to "9" or "C"
    void pressAid(const aids::Aid& aid, const QString& caption);
    void pressLevel(const aids::Level& level, const QString& caption);

    Sheet sheetKind() const override { return design_.sheet; }
    QList<SheetRow> rows() const override;
    // Up to six rows, the marker where it was; not in a window whose operands the child
    // cannot change (the division window's come from its levels).
    bool fillOperands(const QList<std::pair<QString, QString>>& operands, const QString& filledBy) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSheet();
    void buildKeypad();
    void buildButtons(WindowSet& windows);

    const DrillDesign& design_;
    WindowSet& windows_;
    AlertSound& sound_;
    SheetRecorder& recorder_;
    bool opened_ = false;
    SheetRows* rows_ = nullptr;
    QLabel* marker_ = nullptr;  // Label7
    QPushButton* reveal_ = nullptr;
};

}  // namespace keisan::drill
