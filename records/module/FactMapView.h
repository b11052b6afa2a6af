// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fact maps: every fact of a kind as a cell that shows the fact and a mark, filled by
// how the child's last attempts at it went. Each state has a mark as well as a fill of
// its own lightness, so the map reads without telling colours apart. The layout and the
// painting are functions of the font, so the window and the printed report draw alike.

#include "records/Summary.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace keisan::records {

// Slow: right every time lately, the latest over kFluentMilliseconds (known, not yet
// fluent).
enum class FactState { Untried, Fluent, Right, Slow, Shaky, Wrong };
constexpr int kFactStateCount = 6;
FactState stateOf(const FactStats* stats);  // null: never tried

struct StateLook {
    QColor fill, text, border;
    Qt::PenStyle borderStyle = Qt::SolidLine;
    QString mark;    // drawn in the cell
    QString legend;  // what it means, for the legend
    // The mark on white, inside the fill.
    bool markOnWhite = false;
};
const StateLook& lookOf(FactState state);

struct FactCell {
    Fact fact;
    QRectF rect;
};
struct FactMapLayout {
    QList<FactCell> cells;  // row by row
    QSizeF size;
};
// The 九九 and addition by left operand (rows) and right operand; subtraction by the
// number taken away (rows), each row from (1 + n) − n to (9 + n) − n.
FactMapLayout layOutFactMap(FactKind kind, const QFont& font, const QPaintDevice* device = nullptr);
// Padding of every cell around its text, in pixels of the font's device.
double cellPadding(const QFont& font, const QPaintDevice* device = nullptr);
void paintFactMap(QPainter& painter, QPointF at, const FactMap& map, const QFont& font);

// What the tooltip of a cell says: the last attempts and the latest one's time.
QString factDetails(const Fact& fact, const FactStats* stats);

class FactMapView final : public QWidget {
    Q_OBJECT

public:
    explicit FactMapView(FactKind kind, QWidget* parent = nullptr);
    void setMap(const FactMap& map);
    const FactMap& map() const { return map_; }
    FactMapLayout layout() const { return layOutFactMap(map_.kind, font()); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;

private:
    FactMap map_;
};

// One state's swatch as the map draws it, for the legend.
class StateSwatch final : public QWidget {
    Q_OBJECT

public:
    explicit StateSwatch(FactState state, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    FactState state_;
};

// Paints one cell: its fill and border, the text on the first line, the mark below.
void paintCell(QPainter& painter, const QRectF& rect, const StateLook& look, const QString& text, const QFont& font);

}  // namespace keisan::records
