// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The way from a sheet window to the parents' window "おうちの人へ" (its menu entry and
// Ctrl+Shift+K). Each sheet window is given one when it is made, as it is given its
// recorder; the program's recorder opens the window over the record, tests give one that
// counts.

class QWidget;

namespace keisan {

class ParentsDoor {
public:
    virtual ~ParentsDoor() = default;
    // Opens the parents' window over a sheet window.
    virtual void openParentsWindow(QWidget* over) = 0;
};

// Opens nothing.
class NoParentsDoor final : public ParentsDoor {
public:
    void openParentsWindow(QWidget*) override {}
};

}  // namespace keisan
