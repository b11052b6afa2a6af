// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sheets of the last thirty days as two graphs over the days, one line per window:
// the time a row took and the score (the share of rows marked "○"). Each window has a
// marker shape as well as a colour of its own.

#include "records/Summary.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace keisan::records {

QColor sheetColour(Sheet sheet);
void paintMarker(QPainter& painter, QPointF centre, Sheet sheet, double size);

// A window's day in the graph: its sheets of that day taken together.
struct GraphPoint {
    int day = 0;  // 0 for 29 days ago, 29 for today
    Sheet sheet = Sheet::TimesTable;
    double secondsPerRow = -1;  // -1 when no sheet of the day says
    double score = 0;           // 0 to 1
};
QList<GraphPoint> graphPoints(const ChildSummary& summary);

struct GraphText {
    QRectF rect;
    QString text;
    Qt::Alignment alignment;
};
struct GraphLayout {
    QRectF timePlot, scorePlot;
    double topSeconds = 10;  // what the time plot's top line stands for
    QList<GraphText> texts;
    QSizeF size;
    double dayWidth = 0;
};
GraphLayout layOutGraph(const ChildSummary& summary, const QFont& font, const QPaintDevice* device = nullptr);
void paintGraph(QPainter& painter, QPointF at, const ChildSummary& summary, const QFont& font);

class SheetGraph final : public QWidget {
    Q_OBJECT

public:
    explicit SheetGraph(QWidget* parent = nullptr);
    void setSummary(const ChildSummary& summary);
    GraphLayout layout() const { return layOutGraph(summary_, font()); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ChildSummary summary_;
};

// A window's marker and line, for the legend.
class SeriesSwatch final : public QWidget {
    Q_OBJECT

public:
    explicit SeriesSwatch(Sheet sheet, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Sheet sheet_;
};

}  // namespace keisan::records
