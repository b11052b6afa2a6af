// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid's clock, read from the input events themselves: each key and click carries the
// time the window system gave it (on X, the server's own time in milliseconds), so a
// child's times agree with the events and not with when the program got round to them.
// Watching the cells and buttons, it keeps the last event's time; an answer with no time
// of its own (an input method's commit) is timed from that event on by a steady clock.

#include <QElapsedTimer>
#include <QObject>

namespace keisan::hundredgrid {

class InputClock final : public QObject {
public:
    explicit InputClock(QObject* parent = nullptr);

    // Watches a widget's input events.
    void watch(QObject* widget) { widget->installEventFilter(this); }
    // Now, in the events' milliseconds: the last event's time and the steady time since.
    qint64 now() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer steady_;
    qint64 lastEvent_ = 0;   // the last event's own time
    qint64 lastSteady_ = 0;  // the steady clock when it came
};

}  // namespace keisan::hundredgrid
