// SPDX-License-Identifier: GPL-3.0-or-later
#include "FactMapView.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>

namespace keisan::records {

FactState stateOf(const FactStats* stats) {
    if (!stats || stats->lastAttempts.isEmpty()) return FactState::Untried;
    if (!stats->lastAttempts.last()) return FactState::Wrong;
    if (stats->lastAttempts.contains(false)) return FactState::Shaky;
    if (isFluent(stats->recent)) return FactState::Fluent;
    if (!stats->recent.isEmpty() && stats->recent.last().right &&
        stats->recent.last().milliseconds > kFluentMilliseconds)
        return FactState::Slow;
    return FactState::Right;
}

const StateLook& lookOf(FactState state) {
    // Blue for right and orange for wrong, which colour-blind eyes tell apart too, at
    // lightnesses far from each other (grey levels 255, 205, 160, 111, 59: each step
    // seen without colour), each with its own mark; never tried is white with a dashed
    // border and no mark. Slow is right's blue with its mark on white: half filled.
    static const std::array<StateLook, kFactStateCount> looks{{
        {QColor(255, 255, 255), QColor(96, 96, 96), QColor(140, 140, 140), Qt::DashLine, QString(),
         QStringLiteral("まだやっていない")},
        {QColor(25, 60, 140), QColor(255, 255, 255), QColor(15, 35, 90), Qt::SolidLine, QStringLiteral("◎"),
         QStringLiteral("すらすら：さいきん全部○、%1秒までの○が%2日以上").arg(kFluentMilliseconds / 1000).arg(2)},
        {QColor(130, 165, 215), QColor(0, 0, 0), QColor(70, 100, 150), Qt::SolidLine, QStringLiteral("○"),
         QStringLiteral("できた：さいきん全部○")},
        {QColor(130, 165, 215), QColor(0, 0, 0), QColor(70, 100, 150), Qt::SolidLine, QStringLiteral("○…"),
         QStringLiteral("ゆっくり：さいきん全部○、さいごは%1秒をこえた").arg(kFluentMilliseconds / 1000), true},
        {QColor(245, 205, 100), QColor(0, 0, 0), QColor(160, 125, 30), Qt::SolidLine, QStringLiteral("△"),
         QStringLiteral("もう少し：さいごは○、その前に×も")},
        {QColor(200, 85, 15), QColor(0, 0, 0), QColor(120, 45, 5), Qt::SolidLine, QStringLiteral("×"),
         QStringLiteral("まちがえた：さいごが×")},
    }};
    return looks[size_t(state)];
}

namespace {

Fact factAt(FactKind kind, int row, int column) {
    if (kind == FactKind::Subtraction) return {kind, QString::number(column + row), QString::number(row)};
    return {kind, QString::number(row), QString::number(column)};
}

// A text's width, with a pixel either side for glyphs whose ink reaches past their advance.
double inkWidth(const QFontMetricsF& metrics, const QString& text) {
    return std::max(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).width()) + 2;
}

// The widest text a cell of any map holds, so that all maps have cells of one size.
// Measuring it shapes some 650 texts; every map, swatch and paint asks again, so each
// font at each resolution is measured once.
double widestText(const QFont& font, const QFontMetricsF& metrics) {
    thread_local QHash<QString, double> measured;
    const QString key = font.key() + u'@' + QString::number(metrics.fontDpi());
    if (const auto found = measured.constFind(key); found != measured.constEnd()) return *found;
    double widest = 0;
    for (int kind = 0; kind < kMappedKindCount; ++kind)
        for (int row = 1; row <= 9; ++row)
            for (int column = 1; column <= 9; ++column)
                widest = std::max(widest, inkWidth(metrics, factText(factAt(FactKind(kind), row, column), false)));
    for (int state = 0; state < kFactStateCount; ++state)
        widest = std::max(widest, inkWidth(metrics, lookOf(FactState(state)).mark));
    measured.insert(key, widest);
    return widest;
}

}  // namespace

double cellPadding(const QFont& font, const QPaintDevice* device) {
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    return std::max(4.0, std::round(metrics.height() * 0.25));
}

FactMapLayout layOutFactMap(FactKind kind, const QFont& font, const QPaintDevice* device) {
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const double pad = cellPadding(font, device);
    const double width = std::ceil(widestText(font, metrics) + 2 * pad);
    const double height = std::ceil(2 * metrics.lineSpacing() + 2 * pad);
    const double gap = std::max(2.0, std::round(pad / 2));
    FactMapLayout layout;
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 9; ++column) {
            layout.cells.append({factAt(kind, row, column),
                                 QRectF((column - 1) * (width + gap), (row - 1) * (height + gap), width, height)});
        }
    }
    layout.size = QSizeF(9 * width + 8 * gap, 9 * height + 8 * gap);
    return layout;
}

void paintCell(QPainter& painter, const QRectF& rect, const StateLook& look, const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font, painter.device());
    const double pad = cellPadding(font, painter.device());
    painter.save();
    painter.setFont(font);
    QPen border(look.border, 1, look.borderStyle);
    border.setCosmetic(true);
    painter.setPen(border);
    painter.setBrush(look.fill);
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF first(rect.left() + pad, rect.top() + pad, rect.width() - 2 * pad, metrics.lineSpacing());
    if (look.markOnWhite) {
        // The mark's line, or a swatch's only line; inside the padding, so that the
        // cell's edge keeps its fill.
        const QRectF inner = rect.adjusted(pad + 1, pad + 1, -pad - 1, -pad - 1);
        const bool twoLines = rect.height() >= 2 * metrics.lineSpacing() + 2 * pad - 0.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255));
        painter.drawRect(twoLines ? inner.intersected(first.translated(0, metrics.lineSpacing())) : inner);
    }
    painter.setPen(look.text);
    painter.drawText(first, Qt::AlignCenter, text);
    if (!look.mark.isEmpty()) painter.drawText(first.translated(0, metrics.lineSpacing()), Qt::AlignCenter, look.mark);
    painter.restore();
}

void paintFactMap(QPainter& painter, QPointF at, const FactMap& map, const QFont& font) {
    const FactMapLayout layout = layOutFactMap(map.kind, font, painter.device());
    for (const FactCell& cell : layout.cells) {
        const auto found = map.facts.constFind(cell.fact);
        const FactStats* stats = found == map.facts.constEnd() ? nullptr : &*found;
        paintCell(painter, cell.rect.translated(at), lookOf(stateOf(stats)), factText(cell.fact, false), font);
    }
}

QString factDetails(const Fact& key, const FactStats* stats) {
    const QString fact = factText(key);
    if (!stats || stats->lastAttempts.isEmpty()) return fact + QStringLiteral("：まだやっていません");
    QString marks;
    for (bool right : stats->lastAttempts) marks += right ? QStringLiteral("○") : QStringLiteral("×");
    QString text = QStringLiteral("%1：さいきん %2（古い順）、これまで %3回中 %4回まちがい")
                       .arg(fact, marks)
                       .arg(stats->attempts)
                       .arg(stats->wrong);
    if (!stats->recent.isEmpty() && stats->recent.last().milliseconds >= 0)
        text +=
            QStringLiteral("、さいごは %1秒").arg(QString::number(stats->recent.last().milliseconds / 1000.0, 'f', 1));
    return text;
}

FactMapView::FactMapView(FactKind kind, QWidget* parent) : QWidget(parent) {
    map_.kind = kind;
    setObjectName(QStringLiteral("factMap%1").arg(int(kind)));
    setAccessibleName(kindName(kind));
}

void FactMapView::setMap(const FactMap& map) {
    const FactKind kind = map_.kind;
    map_ = map;
    map_.kind = kind;
    update();
}

QSize FactMapView::sizeHint() const { return layout().size.toSize() + QSize(1, 1); }

void FactMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFactMap(painter, QPointF(0, 0), map_, font());
}

bool FactMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const FactCell& cell : layout().cells) {
            if (!cell.rect.contains(help->pos())) continue;
            const auto found = map_.facts.constFind(cell.fact);
            QToolTip::showText(help->globalPos(),
                               factDetails(cell.fact, found == map_.facts.constEnd() ? nullptr : &*found), this,
                               cell.rect.toRect());
            return true;
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

StateSwatch::StateSwatch(FactState state, QWidget* parent) : QWidget(parent), state_(state) {}

QSize StateSwatch::sizeHint() const {
    const QRectF cell = layOutFactMap(FactKind::TimesTable, font()).cells.first().rect;
    return QSizeF(cell.width(), std::ceil(QFontMetricsF(font()).lineSpacing() + 2 * cellPadding(font()))).toSize();
}

// The mark alone, on the cell's fill.
void StateSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    StateLook look = lookOf(state_);
    const QString mark = look.mark;
    look.mark.clear();
    paintCell(painter, QRectF(QPointF(0, 0), QSizeF(sizeHint())), look, mark, font());
}

}  // namespace keisan::records
