// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reveal button of a sheet: while a mouse button is held on it, the hidden
// correct-answer labels are shown, and only while it is really held. The release ends
// the reveal wherever it lands, and so does anything that takes the mouse or the keys
// away from the button meanwhile: a popup or a dialog opening, the window losing
// activation, being blocked by a modal dialog, hidden or minimised, the button being
// disabled or hidden. Only the mouse counts: a keyboard activation of the button shows
// nothing, and a disabled button shows nothing.

#include <QList>
#include <QObject>
#include <QPointer>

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
    void begin();
    // Hides the answers again. When something other than a release ended the hold, the
    // button is let up too: the release will not come to it, and it must not stay drawn
    // pressed.
    void end(bool released);
    bool endsTheHold(QObject* watched, const QEvent* event) const;

    QAbstractButton* button_;
    QList<QWidget*> revealed_;
    QPointer<QWidget> window_;  // the button's window, for as long as the answers show
};

}  // namespace keisan
