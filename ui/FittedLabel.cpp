// SPDX-License-Identifier: GPL-3.0-or-later
#include "FittedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace keisan {
namespace {

// A text laid out: each line with the start of its baseline, and the box its outlines fill.
struct Placed {
    QStringList lines;
    QList<QPointF> origins;
    QRectF ink;
};

// The lines of text in font: the text itself, or, for a label that wraps, the lines
// that Qt's line breaking makes at width.
QStringList linesOf(const QFont& font, const QString& text, qreal width, bool wrap) {
    if (!wrap) return {text};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// Lays out text in font inside contents as QPainter aligns it, with one pixel between
// the ink and each side, so that a glyph never touches the frame. A glyph whose outline
// reaches past its advance (a bold "7" at the right) or past the line's height is moved
// in by that much. Lines of a wrapped caption stand closer together, down to their
// ink's height, before the text is drawn smaller.
Placed place(const QFont& font, const QString& text, const QRect& contents, Qt::Alignment align, bool wrap) {
    const QRectF area = QRectF(contents).adjusted(1, 0, -1, 0);
    const QFontMetricsF metrics(font);
    const QStringList lines = linesOf(font, text, area.width(), wrap);
    QList<QRectF> outlines;
    qreal inkTop = 0, inkBottom = 0;  // from the baseline
    for (const QString& line : lines) {
        outlines << metrics.tightBoundingRect(line);
        inkTop = std::min(inkTop, outlines.back().top());
        inkBottom = std::max(inkBottom, outlines.back().bottom());
    }
    qreal baseline = 0, pitch = metrics.height();
    if (lines.size() == 1) {
        qreal top = area.top();
        if (align & Qt::AlignBottom)
            top = area.bottom() - metrics.height();
        else if (align & Qt::AlignVCenter)
            top = area.top() + (area.height() - metrics.height()) / 2;
        baseline = top + metrics.ascent();
    } else {
        const qreal room = contents.height() - 2, ink = inkBottom - inkTop, gaps = qreal(lines.size() - 1);
        pitch = std::clamp((room - ink) / gaps, ink, qreal(metrics.lineSpacing()));
        baseline = contents.top() + 1 + (room - (gaps * pitch + ink)) / 2 - inkTop;
    }
    // Ink that reaches into the pixel row next to the frame (a tall glyph in a label of
    // its own height) is moved in by that much, as at the sides.
    const qreal top = contents.top() + 1, bottom = contents.top() + contents.height() - 1;
    const qreal lastBaseline = baseline + pitch * qreal(lines.size() - 1);
    if (lastBaseline + inkBottom > bottom) baseline -= lastBaseline + inkBottom - bottom;
    if (baseline + inkTop < top) baseline = top - inkTop;
    Placed placed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRectF& outline = outlines[i];
        const qreal advance = metrics.horizontalAdvance(lines[i]);
        qreal x = area.left();
        if (align & Qt::AlignRight)
            x = area.right() - advance;
        else if (align & Qt::AlignHCenter)
            x = area.left() + (area.width() - advance) / 2;
        if (x + outline.right() > area.right()) x = area.right() - outline.right();
        if (x + outline.left() < area.left()) x = area.left() - outline.left();
        const QPointF origin(x, baseline + pitch * qreal(i));
        placed.lines << lines[i];
        placed.origins << origin;
        placed.ink = placed.ink.isNull() ? outline.translated(origin) : placed.ink.united(outline.translated(origin));
    }
    return placed;
}

// Whole: the ink one pixel inside the contents on every side.
bool fits(const Placed& placed, const QRect& contents) {
    constexpr qreal slack = 0.01;  // rounding of the outlines' extents
    return QRectF(contents).adjusted(1 - slack, 1 - slack, slack - 1, slack - 1).contains(placed.ink);
}

}  // namespace

void FittedLabel::fit() {
    const QString shown = text();
    if (valid_ && fittedText_ == shown) return;
    fittedText_ = shown;
    valid_ = true;
    lines_.clear();
    const QRect contents = contentsRect();
    if (shown.isEmpty() || contents.width() < 3 || contents.height() < 3) return;
    QFont drawn = font();
    Placed placed = place(drawn, shown, contents, alignment(), wordWrap());
    if (!fits(placed, contents)) {
        // Smaller in steps of a quarter point from a first guess by the ink's size, down
        // to the smallest size a label can show.
        const qreal scale = std::min((contents.width() - 2) / placed.ink.width(),
                                     (contents.height() - 2) / std::max(placed.ink.height(), 1.0));
        for (qreal size = std::floor(std::min(1.0, scale) * drawn.pointSizeF() * 4) / 4; size > 1; size -= 0.25) {
            drawn.setPointSizeF(size);
            placed = place(drawn, shown, contents, alignment(), wordWrap());
            if (fits(placed, contents)) break;
        }
    }
    fitted_ = drawn;
    for (qsizetype i = 0; i < placed.lines.size(); ++i) lines_.append({placed.lines[i], placed.origins[i]});
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    fit();
    if (lines_.isEmpty()) return;
    painter.setFont(fitted_);
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    for (const Line& line : std::as_const(lines_)) painter.drawText(line.origin, line.text);
}

void FittedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) valid_ = false;
    QLabel::changeEvent(event);
}

void FittedLabel::resizeEvent(QResizeEvent* event) {
    valid_ = false;
    QLabel::resizeEvent(event);
}

}  // namespace keisan
