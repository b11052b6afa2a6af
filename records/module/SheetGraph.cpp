// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetGraph.h"

#include "FactMapView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace keisan::records {

// Colours that colour-blind eyes tell apart (Okabe and Ito's), each window with a shape
// of its own besides.
QColor sheetColour(Sheet sheet) {
    switch (sheet) {
    case Sheet::Subtraction: return QColor(0, 158, 115);
    case Sheet::Addition: return QColor(230, 159, 0);
    case Sheet::Multiplication: return QColor(204, 121, 167);
    case Sheet::Division: return QColor(213, 94, 0);
    case Sheet::TimesTable: return QColor(0, 114, 178);
    }
    return {};
}

void paintMarker(QPainter& painter, QPointF c, Sheet sheet, double size) {
    const double r = size / 2;
    painter.save();
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(sheetColour(sheet));
    switch (sheet) {
    case Sheet::TimesTable: painter.drawEllipse(c, r, r); break;
    case Sheet::Addition: painter.drawRect(QRectF(c.x() - r, c.y() - r, size, size)); break;
    case Sheet::Subtraction:
        painter.drawPolygon(QPolygonF{{c.x(), c.y() - r}, {c.x() + r, c.y() + r}, {c.x() - r, c.y() + r}});
        break;
    case Sheet::Multiplication:
        painter.drawPolygon(QPolygonF{{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}});
        break;
    case Sheet::Division: {
        painter.setPen(QPen(sheetColour(sheet), std::max(2.0, size / 4), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
        painter.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
        break;
    }
    }
    painter.restore();
}

QList<GraphPoint> graphPoints(const ChildSummary& summary) {
    const QDate today = summary.today.isValid() ? summary.today : QDate::currentDate();
    struct Sum {
        int rows = 0, right = 0;
        double seconds = 0;
        int timedRows = 0;
    };
    std::array<std::array<Sum, kSheetCount>, 30> sums{};
    for (const SheetPoint& point : summary.lastThirtyDays) {
        const qint64 back = point.gradedAt.date().daysTo(today);
        if (back < 0 || back > 29 || point.rows <= 0) continue;
        Sum& sum = sums[size_t(29 - back)][size_t(point.sheet)];
        sum.rows += point.rows;
        sum.right += point.right;
        if (point.secondsPerRow >= 0) {
            sum.seconds += point.secondsPerRow * point.rows;
            sum.timedRows += point.rows;
        }
    }
    QList<GraphPoint> points;
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
        for (int day = 0; day < 30; ++day) {
            const Sum& sum = sums[size_t(day)][size_t(sheet)];
            if (sum.rows == 0) continue;
            points.append(
                {day, Sheet(sheet), sum.timedRows ? sum.seconds / sum.timedRows : -1, double(sum.right) / sum.rows});
        }
    }
    return points;
}

GraphLayout layOutGraph(const ChildSummary& summary, const QFont& font, const QPaintDevice* device) {
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const double pad = cellPadding(font, device);
    const double line = metrics.lineSpacing();
    GraphLayout layout;
    // The axis reaches three times the days' median, so that one slow day (a child who
    // wandered off) does not flatten every other; slower days stand at the top.
    QList<double> seconds;
    for (const GraphPoint& point : graphPoints(summary)) {
        if (point.secondsPerRow >= 0) seconds << point.secondsPerRow;
    }
    std::sort(seconds.begin(), seconds.end());
    const double most = seconds.isEmpty() ? 0 : std::min(seconds.last(), 3 * seconds[seconds.size() / 2]);
    layout.topSeconds = std::max(10.0, std::ceil(most / 5) * 5);
    const QString topTime = QStringLiteral("%1秒").arg(layout.topSeconds);
    const double axis =
        std::ceil(std::max({metrics.horizontalAdvance(topTime), metrics.horizontalAdvance(QStringLiteral("100%")),
                            metrics.horizontalAdvance(QStringLiteral("0秒"))}) +
                  pad);
    // A day is wide enough for a marker; a week for a date under it.
    layout.dayWidth = std::ceil(std::max(line * 0.8, (metrics.horizontalAdvance(QStringLiteral("12/31")) + pad) / 7));
    const double plotWidth = 30 * layout.dayWidth;
    const double plotHeight = std::ceil(6 * line);
    const double right = std::ceil(metrics.horizontalAdvance(QStringLiteral("12/31")) / 2);
    double y = 0;
    const auto title = [&](const QString& text) {
        layout.texts.append({QRectF(0, y, axis + plotWidth + right, line), text, Qt::AlignLeft | Qt::AlignVCenter});
        y += line + pad / 2;
    };
    const auto plot = [&](const QString& top, const QString& bottom) {
        const QRectF rect(axis, y + line / 2, plotWidth, plotHeight);
        layout.texts.append(
            {QRectF(0, rect.top() - line / 2, axis - pad, line), top, Qt::AlignRight | Qt::AlignVCenter});
        layout.texts.append(
            {QRectF(0, rect.bottom() - line / 2, axis - pad, line), bottom, Qt::AlignRight | Qt::AlignVCenter});
        y = rect.bottom() + line / 2 + pad;
        return rect;
    };
    title(QStringLiteral("1行にかかった時間"));
    layout.timePlot = plot(topTime, QStringLiteral("0秒"));
    title(QStringLiteral("点数（○の行の割合）"));
    layout.scorePlot = plot(QStringLiteral("100%"), QStringLiteral("0%"));
    const QDate today = summary.today.isValid() ? summary.today : QDate::currentDate();
    const double dates = layout.scorePlot.bottom() + pad / 2;
    for (int day = 1; day < 30; day += 7) {
        const QDate date = today.addDays(day - 29);
        const double centre = axis + (day + 0.5) * layout.dayWidth;
        const double half = layout.dayWidth * 3.5;
        layout.texts.append({QRectF(centre - half, dates, 2 * half, line),
                             QStringLiteral("%1/%2").arg(date.month()).arg(date.day()), Qt::AlignCenter});
    }
    // A margin all round, so that no text or marker touches the graph's edge.
    const double margin = std::ceil(pad / 2);
    layout.timePlot.translate(margin, margin);
    layout.scorePlot.translate(margin, margin);
    for (GraphText& text : layout.texts) text.rect.translate(margin, margin);
    layout.size = QSizeF(axis + plotWidth + right + 2 * margin, dates + line + 2 * margin);
    return layout;
}

void paintGraph(QPainter& painter, QPointF at, const ChildSummary& summary, const QFont& font) {
    const GraphLayout layout = layOutGraph(summary, font, painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.translate(at);
    for (const QRectF& plot : {layout.timePlot, layout.scorePlot}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255));
        painter.drawRect(plot);
        painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        for (int week = 1; week < 30; week += 7) {
            const double x = plot.left() + (week + 0.5) * layout.dayWidth;
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        painter.drawLine(QPointF(plot.left(), plot.center().y()), QPointF(plot.right(), plot.center().y()));
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(plot);
    }
    painter.setPen(QColor(0, 0, 0));
    for (const GraphText& text : layout.texts) painter.drawText(text.rect, int(text.alignment), text.text);
    const QList<GraphPoint> points = graphPoints(summary);
    const double marker = std::max(6.0, layout.dayWidth * 0.7);
    const auto place = [&](const QRectF& plot, int day, double share) {
        return QPointF(plot.left() + (day + 0.5) * layout.dayWidth, plot.bottom() - share * plot.height());
    };
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
        QPainterPath time, score;
        QList<QPointF> timeMarks, scoreMarks;
        for (const GraphPoint& point : points) {
            if (point.sheet != Sheet(sheet)) continue;
            const QPointF s = place(layout.scorePlot, point.day, point.score);
            score.elementCount() == 0 ? score.moveTo(s) : score.lineTo(s);
            scoreMarks << s;
            if (point.secondsPerRow < 0) continue;
            const QPointF t = place(layout.timePlot, point.day, std::min(1.0, point.secondsPerRow / layout.topSeconds));
            time.elementCount() == 0 ? time.moveTo(t) : time.lineTo(t);
            timeMarks << t;
        }
        painter.setPen(QPen(sheetColour(Sheet(sheet)), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(time);
        painter.drawPath(score);
        for (const QPointF& p : timeMarks + scoreMarks) paintMarker(painter, p, Sheet(sheet), marker);
    }
    painter.restore();
}

SheetGraph::SheetGraph(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("sheetGraph")); }

void SheetGraph::setSummary(const ChildSummary& summary) {
    summary_ = summary;
    updateGeometry();
    update();
}

QSize SheetGraph::sizeHint() const { return layout().size.toSize() + QSize(1, 1); }

void SheetGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGraph(painter, QPointF(0, 0), summary_, font());
}

SeriesSwatch::SeriesSwatch(Sheet sheet, QWidget* parent) : QWidget(parent), sheet_(sheet) {}

QSize SeriesSwatch::sizeHint() const {
    const double line = QFontMetricsF(font()).lineSpacing();
    return QSize(int(std::ceil(line * 2)), int(std::ceil(line)));
}

void SeriesSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    painter.setPen(QPen(sheetColour(sheet_), 2));
    painter.drawLine(QPointF(area.left() + 1, area.center().y()), QPointF(area.right() - 1, area.center().y()));
    paintMarker(painter, area.center(), sheet_, std::max(6.0, area.height() * 0.55));
}

}  // namespace keisan::records
