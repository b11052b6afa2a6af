// SPDX-License-Identifier: GPL-3.0-or-later
#include "PracticeGraph.h"

#include "FactMapView.h"
#include "ui/PracticeKeeper.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace keisan::records {
namespace {

// Okabe and Ito's colours, which colour-blind eyes tell apart; the lines differ in their
// dashes and widths besides.
const QColor kRunColour(0, 114, 178);
const QColor kBestColour(213, 94, 0);
const QColor kGoalColour(0, 158, 115);

using Key = PracticeKey;

// Run and Day share one pen; the switch names each PracticeKey without a default, so a compiler
// that checks enums can point out a key added later.
QPen keyPen(Key key) {
    switch (key) {
    case Key::Run:
    case Key::Day: return QPen(kRunColour, 1.5);
    case Key::Best: return QPen(kBestColour, 2, Qt::DashLine);
    case Key::Goal: return QPen(kGoalColour, 3);
    }
    return {};
}

// Keeps the order of the runs, which currentGridSeries needs to find the latest grid at the end. A
// run with negative milliseconds is left out here, before any best or axis is worked out from it.
QList<PracticeEntry> gridRuns(const QList<PracticeEntry>& runs, Sheet sheet, int cells) {
    QList<PracticeEntry> of;
    for (const PracticeEntry& run : runs)
        if (run.kind == PracticeKind::Grid && run.sheet == sheet && run.size == cells && run.milliseconds >= 0)
            of << run;
    return of;
}

// Both ends of the axis start at today and are only ever widened by the runs. An empty list so
// gives an axis of one day, and a run dated after today still falls inside it. The goal stays -1
// until the caller sets it.
PracticeSeries seriesOf(const QList<PracticeEntry>& runs, const QString& title, const QDate& today) {
    PracticeSeries series;
    series.title = title;
    series.first = series.last = today;
    for (const PracticeEntry& run : runs) {
        const QDate day = run.at.date();
        series.runs << PracticeDot{day, run.milliseconds};
        series.first = std::min(series.first, day);
        series.last = std::max(series.last, day);
    }
    series.best = bestOf(runs);
    return series;
}

QString dayText(const QDate& day) { return QStringLiteral("%1/%2").arg(day.month()).arg(day.day()); }

}  // namespace

PracticeSeries currentGridSeries(const QList<PracticeEntry>& runs, Sheet sheet, int cells, qint64 goal,
                                 const QDate& today) {
    // The latest runs of the latest grid, back to one of another grid: a grid that came
    // back months ago is another stretch of days.
    QList<PracticeEntry> grid = gridRuns(runs, sheet, cells);
    // Walks back from the end while the set is that of the last run. With sets A, A, B, B it goes
    // from 4 to 2 and keeps both B runs; with A, B, A only the last A is kept. For an empty list
    // the test of from fails first, so last() is not called on it.
    qsizetype from = grid.size();
    while (from > 0 && grid[from - 1].set == grid.last().set) --from;
    grid = grid.mid(from);
    const QString name = QStringLiteral("%1 %2").arg(sheetName(sheet), gridSizeName(cells));
    // The list is already cut to the latest stretch, so the best is that stretch's and not that of
    // an earlier grid.
    PracticeSeries series = seriesOf(grid, QStringLiteral("%1：いまのます（1日ごと）").arg(name), today);
    if (!grid.isEmpty()) {
        // A grid comes back for fourteen days: the axis shows them all from its first.
        series.first = grid.first().at.date();
        // Both ends count, so 13 days on makes fourteen: a grid begun on 1 April gets an axis to
        // 14 April, and a run on 20 April stretches it to the 20th. This replaces the ends
        // seriesOf took from today, which remain only when there are no runs.
        series.last = std::max(series.first.addDays(13), grid.last().at.date());
    }
    series.goal = goal;
    return series;
}

PracticeSeries allGridsSeries(const QList<PracticeEntry>& runs, Sheet sheet, int cells, qint64 goal,
                              const QDate& today) {
    const QString name = QStringLiteral("%1 %2").arg(sheetName(sheet), gridSizeName(cells));
    PracticeSeries series =
        seriesOf(gridRuns(runs, sheet, cells), QStringLiteral("%1：これまでのぜんぶのます").arg(name), today);
    series.goal = goal;
    return series;
}

// The set's own text is the name until a run brings a setName; a later run's name replaces an
// earlier one's, so the newest is shown. No goal is set, so neither its line nor its key appears.
PracticeSeries stackSeries(const QList<PracticeEntry>& runs, const QString& set, const QDate& today) {
    QList<PracticeEntry> stack;
    QString name = set;
    for (const PracticeEntry& run : runs) {
        if (run.kind != PracticeKind::Cards || run.set != set || run.milliseconds < 0) continue;
        stack << run;
        if (!run.setName.isEmpty()) name = run.setName;
    }
    return seriesOf(stack, QStringLiteral("%1：1回ごとの時間").arg(name), today);
}

// Works everything out from a corner at (0, 0), top to bottom, and shifts it by the margin at the
// end. The metrics come from the device when there is one, so that texts are measured as that
// device will draw them.
PracticeGraphLayout layOutPracticeGraph(const PracticeSeries& series, const QFont& font, const QPaintDevice* device) {
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const double pad = cellPadding(font, device);
    const double line = metrics.lineSpacing();
    PracticeGraphLayout layout;

    // The axis reaches three times the runs' median, so that one run a child wandered off
    // in does not flatten every other (it stands at the top), and always the goal.
    QList<qint64> times;
    for (const PracticeDot& dot : series.runs) times << dot.milliseconds;
    std::sort(times.begin(), times.end());
    // With an even number of runs the median is the upper of the middle two. Runs of 40, 50 and
    // 300 s have the median 50 s, so the axis needs to reach only 150 s.
    qint64 most = times.isEmpty() ? 0 : std::min(times.last(), 3 * times[times.size() / 2]);
    // The floor of one second keeps the top above zero, which the divisions by topMilliseconds
    // rely on. A best or goal of -1 simply loses against it.
    most = std::max({most, series.goal, series.best, qint64(1000)});
    static constexpr std::array<qint64, 12> kSteps{1, 2, 5, 10, 15, 20, 30, 60, 120, 300, 600, 1800};
    // Stays in force when even the largest step would need more than five, that is beyond 9000 s;
    // the axis then has more ticks.
    qint64 step = kSteps.back() * 1000;
    for (qint64 seconds : kSteps) {
        // The division rounds up, and the first step that covers the axis in five or fewer wins.
        // For 150 s, 20 s would need eight steps and 30 s needs five, so the ticks stand at 0, 30,
        // 60, 90, 120 and 150 s.
        if ((most + seconds * 1000 - 1) / (seconds * 1000) <= 5) {
            step = seconds * 1000;
            break;
        }
    }
    // Rounded up to a whole step so that the last tick lies exactly on the plot's top line: 47 s
    // with a step of 10 s gives 50 s.
    layout.topMilliseconds = (most + step - 1) / step * step;
    for (qint64 tick = 0; tick <= layout.topMilliseconds; tick += step) layout.ticks << tick;

    // The tick texts left of the plot; under them "日にち", clear of the first date.
    const double dateHalf = std::ceil(metrics.horizontalAdvance(QStringLiteral("2026年")) / 2 + pad / 2);
    // The first date is centred under its day and may reach left of the plot by half its width, so
    // that half is reserved beside the axis word. The longest tick text may widen the column
    // further.
    double axis = metrics.horizontalAdvance(QStringLiteral("日にち")) + dateHalf;
    for (qint64 tick : layout.ticks) axis = std::max(axis, metrics.horizontalAdvance(practiceTimeText(tick)));
    axis = std::ceil(axis + pad);
    // As wide as three weeks of the sheets' graph, whatever the days: two side by side
    // fit under the maps and the にがて.
    const double dayWidth0 =
        std::ceil(std::max(line * 0.8, (metrics.horizontalAdvance(QStringLiteral("12/31")) + pad) / 7));
    // The plot's width depends on the font alone; the number of days only divides it. Fourteen
    // days are each one and a half times dayWidth0 wide.
    const double plotWidth = 21 * dayWidth0;
    // Counts both ends, so a series that starts and ends on the same day has one column. The
    // minimum of one keeps the division below from meeting zero.
    const int days = int(std::max<qint64>(1, series.first.daysTo(series.last) + 1));
    layout.dayWidth = plotWidth / days;
    const double right = std::ceil(metrics.horizontalAdvance(QStringLiteral("2026年")) / 2);
    const double width = axis + plotWidth + right;

    double y = 0;
    layout.texts.append({QRectF(0, y, width, line), series.title, Qt::AlignLeft | Qt::AlignVCenter});
    y += line + pad / 2;
    layout.texts.append({QRectF(0, y, width, line), QStringLiteral("かかった時間"), Qt::AlignLeft | Qt::AlignVCenter});
    y += line;
    // The half line above the plot makes room for the top tick's text, which is centred on the
    // plot's top edge. Six lines of height for five steps leave 1.2 lines between ticks, enough to
    // keep their texts apart.
    layout.plot = QRectF(axis, y + line / 2, plotWidth, std::ceil(6 * line));
    const QRectF& plot = layout.plot;
    for (qint64 tick : layout.ticks) {
        // Zero is at the bottom and topMilliseconds at the top. paintPracticeGraph uses the same
        // formula for the lines across, so a change here must be made there too or texts and lines
        // part.
        const double at = plot.bottom() - double(tick) / layout.topMilliseconds * plot.height();
        layout.texts.append(
            {QRectF(0, at - line / 2, axis - pad, line), practiceTimeText(tick), Qt::AlignRight | Qt::AlignVCenter});
    }

    // The dates: days a few apart over two months or less, else the months (a year at
    // its first), as far apart as their texts need.
    const double dates = plot.bottom() + line / 2 + pad / 4;
    layout.texts.append(
        {QRectF(0, dates, axis - pad - dateHalf, line), QStringLiteral("日にち"), Qt::AlignRight | Qt::AlignVCenter});
    // The half day puts the text under the middle of the day's column, where dotPlace puts that
    // day's dots.
    const auto dateAt = [&](const QDate& day, const QString& text) {
        const double centre = plot.left() + (series.first.daysTo(day) + 0.5) * layout.dayWidth;
        const double half = std::ceil(metrics.horizontalAdvance(text) / 2 + pad / 2);
        layout.texts.append({QRectF(centre - half, dates, 2 * half, line), text, Qt::AlignCenter});
    };
    if (days <= 62) {
        const double room = metrics.horizontalAdvance(QStringLiteral("12/31")) + pad;
        int every = 1;
        // Takes the first interval whose columns are as wide as a date text. With 28 days a column
        // is three quarters of dayWidth0, so fourteen of them make 10.5 dayWidth0, while a text
        // needs at most seven.
        for (int candidate : {1, 2, 7, 14, 28, 56}) {
            every = candidate;
            if (candidate * layout.dayWidth >= room) break;
        }
        for (int day = 0; day < days; day += every)
            dateAt(series.first.addDays(day), dayText(series.first.addDays(day)));
    } else {
        const double room = metrics.horizontalAdvance(QStringLiteral("2026年")) + pad;
        int every = 12;
        for (int candidate : {1, 2, 3, 6, 12}) {
            if (candidate * 30 * layout.dayWidth >= room) {
                every = candidate;
                break;
            }
        }
        // Starts at the first of the series' first month, which may lie before the axis; such a
        // month is skipped below.
        for (QDate month(series.first.year(), series.first.month(), 1); month <= series.last;
             month = month.addMonths(1)) {
            // Counting from January keeps the marked months the same in each year: every third
            // month gives January, April, July and October, and January is always among them to
            // carry the year.
            if (month < series.first || (month.month() - 1) % every != 0) continue;
            dateAt(month, month.month() == 1 ? QStringLiteral("%1年").arg(month.year())
                                             : QStringLiteral("%1月").arg(month.month()));
        }
    }

    // The keys, on as many lines as the width takes.
    QList<std::pair<Key, QString>> keys{{Key::Run, QStringLiteral("1回ごと")},
                                        {Key::Day, QStringLiteral("その日のいちばん")}};
    if (series.best >= 0) keys.append({Key::Best, QStringLiteral("じこベスト %1").arg(practiceTimeText(series.best))});
    if (series.goal > 0) keys.append({Key::Goal, QStringLiteral("めあて %1").arg(practiceTimeText(series.goal))});
    const double sample = std::ceil(2 * line);
    double x = 0;
    double keyTop = dates + line + pad / 2;
    for (const auto& [key, text] : keys) {
        const double textWidth = std::ceil(metrics.horizontalAdvance(text) + 2);
        const double item = sample + pad / 2 + textWidth;
        // Only an item that is not the first on its line moves down, so one wider than the whole
        // graph leaves no empty line above it.
        if (x > 0 && x + item > width) {
            x = 0;
            keyTop += line;
        }
        layout.texts.append(
            {QRectF(x + sample + pad / 2, keyTop, textWidth, line), text, Qt::AlignLeft | Qt::AlignVCenter});
        layout.samples.append({QRectF(x, keyTop, sample, line), key});
        x += item + 2 * pad;
    }

    // Plot, texts and samples must all move together. The size takes the margin twice, for keyTop
    // itself is not shifted.
    const double margin = std::ceil(pad / 2);
    layout.plot.translate(margin, margin);
    for (PracticeText& text : layout.texts) text.rect.translate(margin, margin);
    for (PracticeKeySample& sample : layout.samples) sample.rect.translate(margin, margin);
    layout.size = QSizeF(width + 2 * margin, keyTop + line + 2 * margin);
    return layout;
}

QPointF dotPlace(const PracticeGraphLayout& layout, const PracticeSeries& series, const PracticeDot& dot) {
    // With a top of 150 s a run of 75 s stands half way up, and one of 300 s on the top line. The
    // lower bound of 1 avoids a division by zero for a layout that was never filled in.
    const double share = std::min(1.0, double(dot.milliseconds) / double(std::max<qint64>(1, layout.topMilliseconds)));
    return QPointF(layout.plot.left() + (series.first.daysTo(dot.day) + 0.5) * layout.dayWidth,
                   layout.plot.bottom() - share * layout.plot.height());
}

// Lays the graph out anew for the painter's own device, then draws from back to front: ground,
// tick lines, goal and best, the daily line, the dots, the keys and the texts. The painter's state
// is saved and put back for the caller.
void paintPracticeGraph(QPainter& painter, QPointF at, const PracticeSeries& series, const QFont& font) {
    const PracticeGraphLayout layout = layOutPracticeGraph(series, font, painter.device());
    const QRectF& plot = layout.plot;
    const double line = QFontMetricsF(font, painter.device()).lineSpacing();
    // A diameter, halved where the ellipses are drawn. It follows the width of a day so that
    // neighbouring days stay apart, within bounds that keep it visible and smaller than a line of
    // text.
    const double dot = std::clamp(layout.dayWidth * 0.7, 4.0, line * 0.55);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.translate(at);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(plot);
    painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
    for (qint64 tick : layout.ticks) {
        const double y = plot.bottom() - double(tick) / layout.topMilliseconds * plot.height();
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    const auto across = [&](qint64 milliseconds, Key key) {
        if (milliseconds <= 0) return;
        // Going through dotPlace keeps these lines at the same scale as the dots; only the height
        // is used, so any day would do.
        const double y = dotPlace(layout, series, {series.first, milliseconds}).y();
        painter.setPen(keyPen(key));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    };
    across(series.goal, Key::Goal);
    across(series.best, Key::Best);

    // Each day's fastest, joined; every run a dot.
    QPainterPath fastest;
    // An invalid date stands for no day yet, so the first run opens a day and an empty series adds
    // nothing to the path.
    QDate day;
    QPointF best;
    const auto flush = [&] {
        if (!day.isValid()) return;
        // The first point must be a moveTo; a lineTo on an empty path would draw from the origin.
        fastest.elementCount() == 0 ? fastest.moveTo(best) : fastest.lineTo(best);
    };
    for (const PracticeDot& run : series.runs) {
        const QPointF place = dotPlace(layout, series, run);
        // A day is closed as soon as another date follows, so the runs must come in order of date;
        // a day split in two would give the line two points for it.
        if (run.day != day) {
            flush();
            day = run.day;
            best = place;
        } else if (place.y() > best.y()) {
            // The y axis points down, so the larger y is the shorter time.
            best = place;
        }
    }
    // The loop closes a day only when the next one begins, so the last day is added here.
    flush();
    painter.setPen(keyPen(Key::Day));
    // The brush must still be NoBrush, or the area under the line would be filled. With a single
    // day the path is one moveTo and nothing is drawn.
    painter.drawPath(fastest);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(kRunColour);
    for (const PracticeDot& run : series.runs) painter.drawEllipse(dotPlace(layout, series, run), dot / 2, dot / 2);

    for (const PracticeKeySample& sample : layout.samples) {
        const QPointF centre = sample.rect.center();
        if (sample.key == Key::Run) {
            painter.setPen(QPen(QColor(0, 0, 0), 1));
            painter.setBrush(kRunColour);
            painter.drawEllipse(centre, dot / 2, dot / 2);
        } else {
            painter.setPen(keyPen(sample.key));
            painter.drawLine(QPointF(sample.rect.left() + 1, centre.y()), QPointF(sample.rect.right() - 1, centre.y()));
        }
    }
    painter.setPen(QColor(0, 0, 0));
    for (const PracticeText& text : layout.texts) painter.drawText(text.rect, int(text.alignment), text.text);
    if (series.runs.isEmpty()) painter.drawText(plot, Qt::AlignCenter, QStringLiteral("まだ、きろくがありません。"));
    painter.restore();
}

PracticeGraph::PracticeGraph(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("practiceGraph")); }

// The title and the keys can change the size the graph needs, so the layout is told as well as the
// painting.
void PracticeGraph::setSeries(const PracticeSeries& series) {
    series_ = series;
    setAccessibleName(series.title);
    updateGeometry();
    update();
}

// toSize rounds to the nearest pixel and may round down; the extra pixel keeps the edge from being
// cut off.
QSize PracticeGraph::sizeHint() const { return layout().size.toSize() + QSize(1, 1); }

void PracticeGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPracticeGraph(painter, QPointF(0, 0), series_, font());
}

}  // namespace keisan::records
