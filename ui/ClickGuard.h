// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Children double-click. When a click takes the child to another window, the second
// click of a double click lands in the window that the first one opened, on whatever
// lies under the pointer there. The guard sees every mouse press of the program; once
// armed by a navigation, it swallows the next press (with its double click and release)
// when Qt's own rules would count it as the second click of a double click begun by
// the last press: the same button, within the double-click interval and distance of
// QStyleHints. Any other press acts as usual and disarms it.

#include <QObject>
#include <QPointF>

namespace keisan {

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
    Press armed_;
    bool isArmed_ = false;
    Qt::MouseButton swallowing_ = Qt::NoButton;  // until this button's release
};

}  // namespace keisan
