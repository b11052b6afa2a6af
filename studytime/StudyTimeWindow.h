// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The study-time window: the time now, the time studying began (recorded when the
// window is created) and how long since, ticking once a second, hidden or not.

#include <QWidget>

class QLabel;
class QTimer;

namespace keisan::studytime {

class Clock;

class StudyTimeWindow final : public QWidget {
    Q_OBJECT
public:
    explicit StudyTimeWindow(const Clock& clock, QWidget* parent = nullptr);

private:
    // One tick of Timer1: the current time, then the elapsed time from the two texts.
    void tick();

    const Clock& clock_;
    QLabel* start_ = nullptr;    // Label1
    QLabel* current_ = nullptr;  // Label2
    QLabel* elapsed_ = nullptr;  // Label3
    QTimer* timer_ = nullptr;    // Timer1
};

}  // namespace keisan::studytime
