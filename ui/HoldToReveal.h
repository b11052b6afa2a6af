// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reveal button of a sheet: while any mouse button is held on it, the hidden
// correct-answer labels are shown; releasing hides them again. Only the mouse
// counts: a keyboard activation of the button shows nothing, and a disabled button
// shows nothing.

#include <QList>
#include <QObject>

class QAbstractButton;
class QWidget;

namespace keisan {

class HoldToReveal final : public QObject {
    Q_OBJECT
public:
    HoldToReveal(QAbstractButton* button, QList<QWidget*> revealed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* button_;
    QList<QWidget*> revealed_;
};

}  // namespace keisan
