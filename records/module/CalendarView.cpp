// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarView.h"

#include "FactMapView.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace keisan::records {

QList<Day> lastFiveWeeks(const ChildSummary& summary) {
    const QDate today = summary.today.isValid() ? summary.today : QDate::currentDate();
    QList<Day> days;
    for (int back = 34; back >= 0; --back) days.append(Day{.date = today.addDays(-back)});
    for (const Day& day : summary.lastFiveWeeks) {
        const qint64 index = 34 - day.date.daysTo(today);
        if (index >= 0 && index < 35) days[index] = day;
    }
    return days;
}

int dayShade(const Day& day) {
    if (day.sheets <= 0) return 0;
    if (day.sheets <= 2) return 1;
    if (day.sheets <= 5) return 2;
    return 3;
}

QColor shadeFill(int shade) {
    static const QColor fills[] = {QColor(255, 255, 255), QColor(214, 228, 245), QColor(148, 184, 228),
                                   QColor(45, 90, 165)};
    return fills[std::clamp(shade, 0, 3)];
}

QColor shadeText(int shade) { return shade >= 3 ? QColor(255, 255, 255) : QColor(0, 0, 0); }

namespace {

// Six rows whatever the weekday, so that the calendar keeps its size from day to day:
// the 35 days reach into six weeks unless today is a Sunday.
constexpr int kRows = 6;

QString weekdayName(int dayOfWeek) {
    static const QString names[] = {QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
                                    QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土"),
                                    QStringLiteral("日")};
    return names[(dayOfWeek + 6) % 7];
}

QStringList dayLines(const Day& day) {
    QStringList lines{QStringLiteral("%1/%2").arg(day.date.month()).arg(day.date.day())};
    if (day.sheets > 0) lines << QStringLiteral("%1枚").arg(day.sheets) << QStringLiteral("○%1").arg(day.right);
    return lines;
}

}  // namespace

CalendarLayout layOutCalendar(const ChildSummary& summary, const QFont& font, const QPaintDevice* device) {
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const double pad = cellPadding(font, device);
    const QList<Day> days = lastFiveWeeks(summary);
    double widest = 0;
    for (const QString& text : {QStringLiteral("12/31"), QStringLiteral("99枚"), QStringLiteral("○999")})
        widest = std::max(widest, metrics.horizontalAdvance(text));
    for (const Day& day : days)
        for (const QString& line : dayLines(day)) widest = std::max(widest, metrics.horizontalAdvance(line));
    const double width = std::ceil(widest + 2 * pad);
    const double height = std::ceil(3 * metrics.lineSpacing() + 2 * pad);
    const double headerHeight = std::ceil(metrics.lineSpacing() + pad);
    const double gap = std::max(2.0, std::round(pad / 2));
    CalendarLayout layout;
    for (int column = 0; column < 7; ++column) {
        layout.header.append(QRectF(column * (width + gap), 0, width, headerHeight));
        layout.weekdays.append(weekdayName(column + 1));
    }
    const QDate first = days.first().date, today = days.last().date;
    const QDate firstMonday = today.addDays(1 - today.dayOfWeek() - 7 * (kRows - 1));
    for (int place = 0; place < 7 * kRows; ++place) {
        const int row = place / 7, column = place % 7;
        const QRectF rect(column * (width + gap), headerHeight + gap + row * (height + gap), width, height);
        const qint64 index = first.daysTo(firstMonday.addDays(place));
        if (index >= 0 && index < days.size())
            layout.cells.append({days[index], rect, dayLines(days[index])});
        else
            layout.blanks.append(rect);
    }
    layout.size = QSizeF(7 * width + 6 * gap, headerHeight + gap + kRows * height + (kRows - 1) * gap);
    return layout;
}

void paintCalendar(QPainter& painter, QPointF at, const ChildSummary& summary, const QFont& font) {
    const CalendarLayout layout = layOutCalendar(summary, font, painter.device());
    const QFontMetricsF metrics(font, painter.device());
    const double pad = cellPadding(font, painter.device());
    const QDate today = summary.today.isValid() ? summary.today : QDate::currentDate();
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));
    for (int column = 0; column < 7; ++column)
        painter.drawText(layout.header[column].translated(at), Qt::AlignCenter, layout.weekdays[column]);
    // A place outside the 35 days: a pale frame, nothing in it.
    painter.setPen(QPen(QColor(205, 205, 205), 1));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& blank : layout.blanks) painter.drawRect(blank.translated(at).adjusted(0.5, 0.5, -0.5, -0.5));
    for (const CalendarCell& cell : layout.cells) {
        const int shade = dayShade(cell.day);
        const QRectF rect = cell.rect.translated(at);
        const bool isToday = cell.day.date == today;
        // Today's frame is two pixels wide, inside the cell.
        QPen border(isToday ? QColor(0, 0, 0) : QColor(150, 150, 150), isToday ? 2 : 1);
        painter.setPen(border);
        painter.setBrush(shadeFill(shade));
        const double inset = isToday ? 1 : 0.5;
        painter.drawRect(rect.adjusted(inset, inset, -inset, -inset));
        painter.setPen(shadeText(shade));
        for (int line = 0; line < int(cell.lines.size()); ++line) {
            painter.drawText(QRectF(rect.left() + pad, rect.top() + pad + line * metrics.lineSpacing(),
                                    rect.width() - 2 * pad, metrics.lineSpacing()),
                             Qt::AlignCenter, cell.lines[line]);
        }
    }
    painter.restore();
}

CalendarView::CalendarView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("calendar")); }

void CalendarView::setSummary(const ChildSummary& summary) {
    summary_ = summary;
    updateGeometry();
    update();
}

QSize CalendarView::sizeHint() const { return layout().size.toSize() + QSize(1, 1); }

void CalendarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCalendar(painter, QPointF(0, 0), summary_, font());
}

}  // namespace keisan::records
