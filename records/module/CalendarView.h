// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last five weeks as a calendar: weeks from Monday (月) to Sunday (日), a row a week,
// today's the last; each day with its date, the sheets graded and the rows marked "○";
// the more sheets, the darker the day; today framed.

#include "records/Summary.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace keisan::records {

struct CalendarCell {
    Day day;
    QRectF rect;
    QStringList lines;  // date, then sheets and ○ on a day practised
};
struct CalendarLayout {
    QList<QRectF> header;  // the weekdays, over the columns
    QStringList weekdays;
    QList<CalendarCell> cells;  // the 35 days, oldest first
    QList<QRectF> blanks;       // the grid's places before the 35 days and after today
    QSizeF size;
};
// The 35 days ending on the summary's day, oldest first, filled from its days.
QList<Day> lastFiveWeeks(const ChildSummary& summary);
CalendarLayout layOutCalendar(const ChildSummary& summary, const QFont& font, const QPaintDevice* device = nullptr);
void paintCalendar(QPainter& painter, QPointF at, const ChildSummary& summary, const QFont& font);
// How dark a day is drawn, by its sheets: 0 (none) to 3.
int dayShade(const Day& day);
QColor shadeFill(int shade);
QColor shadeText(int shade);

class CalendarView final : public QWidget {
    Q_OBJECT

public:
    explicit CalendarView(QWidget* parent = nullptr);
    void setSummary(const ChildSummary& summary);
    CalendarLayout layout() const { return layOutCalendar(summary_, font()); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ChildSummary summary_;
};

}  // namespace keisan::records
