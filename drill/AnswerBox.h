// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An answer box of a drill sheet. It keeps its caret and selection while another
// control (a keypad key) has the focus, so that a key replaces what the child
// selected or inserts where the caret stood; QLineEdit alone drops the selection
// on losing the focus. A left-button click on it is reported, for the keypad's marker.

#include "ui/Design.h"

namespace keisan::drill {

class AnswerBox final : public SheetBox {
    Q_OBJECT
public:
    explicit AnswerBox(QWidget* parent = nullptr) : SheetBox(parent, true) {}

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool leftPressed_ = false;
};

}  // namespace keisan::drill
