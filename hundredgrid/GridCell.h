// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One answer box of the grid. It takes digits only (full-width ones from an input method
// become half-width, anything else is refused), never moves on by itself, and tells its
// window when the child asks to go on (Enter, Space, Tab, →) or back (← or BackSpace in
// an empty cell, Shift+Tab). Once the grid is marked it draws its mark in a corner, and a
// wrong answer's correct one in the other, in the sheets' mark colours.

#include <QLineEdit>

namespace keisan::hundredgrid {

class GridCell final : public QLineEdit {
    Q_OBJECT
public:
    GridCell(int index, const QString& problem, QWidget* parent = nullptr);

    int index() const { return index_; }
    // "○" or "×" and, for ×, the correct answer; empty texts take the marks away.
    void setMarked(const QString& mark, const QString& correct);
    QString mark() const { return mark_; }
    QString correct() const { return correct_; }

Q_SIGNALS:
    void moveOn(int index);
    void moveBack(int index);
    void entered(int index);  // the cell took the focus

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const int index_;
    QString mark_;
    QString correct_;
};

}  // namespace keisan::hundredgrid
