// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The times of practice against the clock as a graph over the days: each run a dot at
// its day, a line through each day's fastest, and the child's best and the goal as lines
// across. One graph for the grids (the current grid over its days, all grids over the
// months) and for the card stacks; laid out as a function of the font, as SheetGraph is.

#include "core/HundredGrid.h"
#include "core/Practice.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace keisan::records {

struct PracticeDot {
    QDate day;
    qint64 milliseconds = 0;
    friend bool operator==(const PracticeDot&, const PracticeDot&) = default;
};

// What one graph shows: its title, the days along the axis (both ends included), the runs
// and the two lines; -1 for a line not drawn.
struct PracticeSeries {
    QString title;
    QDate first, last;
    QList<PracticeDot> runs;  // oldest first
    qint64 best = -1;
    qint64 goal = -1;
};

// The grids of one operation and size, of a child's runs (oldest first). The current grid
// is the set of the latest run: its runs since one of another grid, over its fourteen days
// (further when it is done on after them), their best, and the goal. All the grids: every run from the first to today,
// the best of them all, and the goal.
PracticeSeries currentGridSeries(const QList<PracticeEntry>& runs, Sheet sheet, int cells, qint64 goal,
                                 const QDate& today);
PracticeSeries allGridsSeries(const QList<PracticeEntry>& runs, Sheet sheet, int cells, qint64 goal,
                              const QDate& today);
// A stack of cards (PracticeEntry::set): every run from the first to today, and the best.
PracticeSeries stackSeries(const QList<PracticeEntry>& runs, const QString& set, const QDate& today);

struct PracticeText {
    QRectF rect;
    QString text;
    Qt::Alignment alignment;
};
// The keys under a graph: a run's dot, the line through each day's fastest, the best and
// the goal.
enum class PracticeKey { Run, Day, Best, Goal };
struct PracticeKeySample {
    QRectF rect;
    PracticeKey key;
};
struct PracticeGraphLayout {
    QRectF plot;
    qint64 topMilliseconds = 0;  // what the plot's top line stands for
    QList<qint64> ticks;         // the times with a line across, 0 first
    QList<PracticeText> texts;
    QList<PracticeKeySample> samples;  // each beside its text, under the dates
    QSizeF size;
    double dayWidth = 0;
};
PracticeGraphLayout layOutPracticeGraph(const PracticeSeries& series, const QFont& font,
                                        const QPaintDevice* device = nullptr);
// Where a run stands in the plot (a time beyond the top at the top).
QPointF dotPlace(const PracticeGraphLayout& layout, const PracticeSeries& series, const PracticeDot& dot);
void paintPracticeGraph(QPainter& painter, QPointF at, const PracticeSeries& series, const QFont& font);

class PracticeGraph final : public QWidget {
    Q_OBJECT

public:
    explicit PracticeGraph(QWidget* parent = nullptr);
    void setSeries(const PracticeSeries& series);
    const PracticeSeries& series() const { return series_; }
    PracticeGraphLayout layout() const { return layOutPracticeGraph(series_, font()); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PracticeSeries series_;
};

}  // namespace keisan::records
