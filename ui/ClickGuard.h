// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Children double-click and triple-click. When a click takes the child to another
// window, the later clicks of the burst land in the window that the first one opened,
// on whatever lies under the pointer there. The guard sees every mouse press of the
// program; once armed by a navigation, it swallows each press (with its double click
// and release) that continues the burst: the same button, within the double-click
// interval and distance of QStyleHints from the press before it, as Qt's own rules
// count a double click. So a triple click swallows two presses, each measured from the
// one before. The first press that does not continue the burst acts as usual and
// disarms the guard.

#include <QObject>
#include <QPointF>

namespace keisan {

// Whether a press continues a burst of clicks: it came within the desktop's double-click
// interval (in ms) and distance (QStyleHints) of the press before it, as Qt counts a
// double click.
bool continuesBurst(qint64 sinceBefore, QPointF movedBy);

class ClickGuard final : public QObject {
public:
    explicit ClickGuard(QObject* parent = nullptr);

    // The last press began a click that left its window.
    void arm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        ulong timestamp = 0;
        QPointF at;  // global
        Qt::MouseButton button = Qt::NoButton;
    };
    Press last_;
    Press armed_;  // the burst's latest press
    bool isArmed_ = false;
    Qt::MouseButton swallowing_ = Qt::NoButton;  // until this button's release
};

}  // namespace keisan
