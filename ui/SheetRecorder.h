// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a graded sheet goes once its marks are on the screen. Each sheet window is given
// one when it is made, as it is given the alert sound; the window knows nothing of what
// keeps the sheet. The program's own recorder keeps nothing until a parent turns
// recording on; tests give one that collects.

#include "core/Sheet.h"

namespace keisan {

class SheetRecorder {
public:
    virtual ~SheetRecorder() = default;
    // Called by grading, after it has written every mark and correct answer.
    virtual void graded(const GradedSheet& sheet) = 0;
};

// Keeps nothing.
class NoRecorder final : public SheetRecorder {
public:
    void graded(const GradedSheet&) override {}
};

}  // namespace keisan
