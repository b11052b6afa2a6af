// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a graded sheet goes once its marks are on the screen. Each sheet window is given
// one when it is made, as it is given the alert sound; the window knows nothing of what
// keeps the sheet. The program's own recorder keeps nothing until a parent turns
// recording on; tests give one that collects.

#include "core/Sheet.h"

class QWidget;

namespace keisan {

class SheetRecorder {
public:
    virtual ~SheetRecorder() = default;
    // Called by grading, after it has written every mark and correct answer.
    virtual void graded(const GradedSheet& sheet) = 0;
    // The parents' window "おうちの人へ", opened over a sheet window.
    virtual void openParentsWindow(QWidget* over) = 0;
    // The child whose sheets are recorded now; empty while recording is off.
    virtual QString childName() const = 0;
};

// Keeps nothing and opens nothing.
class NoRecorder final : public SheetRecorder {
public:
    void graded(const GradedSheet&) override {}
    void openParentsWindow(QWidget*) override {}
    QString childName() const override { return {}; }
};

}  // namespace keisan
