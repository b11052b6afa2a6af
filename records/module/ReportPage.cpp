// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPage.h"

#include "CalendarView.h"
#include "FactMapView.h"
#include "SheetGraph.h"
#include "ui/Look.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace keisan::records {

QString reportTitle(const ChildSummary& summary) {
    const QDate today = summary.today.isValid() ? summary.today : QDate::currentDate();
    return QStringLiteral("%1さんの記録　%2　これまで %3枚")
        .arg(summary.child, today.toString(QStringLiteral("yyyy年M月d日")))
        .arg(summary.sheetsEver);
}

QString weaknessText(const Weakness& weakness) {
    return QStringLiteral("%1回中 %2回まちがい").arg(weakness.attempts).arg(weakness.wrong);
}

namespace {

QFont pixelFont(int pixels, bool bold = false) {
    QFont font = japaneseFont({0, bold});
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

void paintReport(QPainter& painter, const QRectF& area, const ChildSummary& summary) {
    // Laid out at a size of its own, then scaled to the page as a whole.
    const QFont titleFont = pixelFont(24, true), headFont = pixelFont(16, true), font = pixelFont(13);
    const QPaintDevice* device = painter.device();
    const QFontMetricsF title(titleFont, device), head(headFont, device), text(font, device);
    const double gap = 16;
    painter.save();

    const FactMapLayout map = layOutFactMap(FactKind::TimesTable, font, device);
    const double width = 3 * map.size.width() + 2 * gap;
    // The calendar and the graphs side by side, in the largest type that fits them under the maps.
    QFont lowerFont = font;
    CalendarLayout calendar;
    GraphLayout graph;
    for (int pixels = 22; pixels >= 10; --pixels) {
        lowerFont = pixelFont(pixels);
        calendar = layOutCalendar(summary, lowerFont, device);
        graph = layOutGraph(summary, lowerFont, device);
        if (calendar.size.width() + 2 * gap + graph.size.width() <= width) break;
    }
    const QFontMetricsF lower(lowerFont, device);
    const double legendRow = text.lineSpacing() + 2 * cellPadding(font, device);
    const double legendHeight = 2 * legendRow + gap / 2;
    const double lowerHeight = std::max(calendar.size.height(), graph.size.height());
    const double height = title.lineSpacing() + gap + head.lineSpacing() + map.size.height() + gap / 2 + legendHeight +
                          gap + head.lineSpacing() + lowerHeight + gap + head.lineSpacing() + 6 * text.lineSpacing();
    // A little room round it all, for ink that reaches past a text's line.
    const double edge = 4;
    const double scale = std::min(area.width() / (width + 2 * edge), area.height() / (height + 2 * edge));
    painter.translate(area.left() + (area.width() - (width + 2 * edge) * scale) / 2, area.top());
    painter.scale(scale, scale);
    painter.translate(edge, edge);

    double y = 0;
    painter.setPen(QColor(0, 0, 0));
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, y, width, title.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, reportTitle(summary));
    y += title.lineSpacing() + gap;

    for (int kind = 0; kind < kMappedKindCount; ++kind) {
        const double x = kind * (map.size.width() + gap);
        painter.setFont(headFont);
        painter.drawText(QRectF(x, y, map.size.width(), head.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         kindName(FactKind(kind)));
        FactMap facts = summary.maps[size_t(kind)];
        facts.kind = FactKind(kind);
        paintFactMap(painter, QPointF(x, y + head.lineSpacing()), facts, font);
    }
    y += head.lineSpacing() + map.size.height() + gap / 2;

    // The legend: a swatch and its meaning, three to a row.
    const double swatchWidth = map.cells.first().rect.width();
    const double column = width / 3;
    for (int state = 0; state < kFactStateCount; ++state) {
        const QRectF swatch(state % 3 * column, y + state / 3 * (legendRow + gap / 2), swatchWidth, legendRow);
        StateLook look = lookOf(FactState(state));
        const QString mark = look.mark;
        look.mark.clear();
        paintCell(painter, swatch, look, mark, font);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(QRectF(swatch.right() + 6, swatch.top(), column - swatchWidth - 12, legendRow),
                         Qt::AlignLeft | Qt::AlignVCenter, look.legend);
    }
    y += legendHeight + gap;

    painter.setFont(headFont);
    painter.drawText(QRectF(0, y, calendar.size.width(), head.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("この5週間"));
    const double graphX = width - graph.size.width();
    painter.drawText(QRectF(graphX, y, graph.size.width(), head.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("この30日"));
    y += head.lineSpacing();
    paintCalendar(painter, QPointF(0, y), summary, lowerFont);
    paintGraph(painter, QPointF(graphX, y), summary, lowerFont);
    // Which window each line is, beside the graph's title.
    double legendX = graphX + head.horizontalAdvance(QStringLiteral("この30日")) + gap;
    painter.setFont(font);
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
        const double markerY = y - head.lineSpacing() / 2;
        paintMarker(painter, QPointF(legendX + 6, markerY), Sheet(sheet), 10);
        painter.setPen(QColor(0, 0, 0));
        const QString name = sheetName(Sheet(sheet));
        painter.drawText(QRectF(legendX + 14, markerY - text.lineSpacing() / 2, text.horizontalAdvance(name) + 2,
                                text.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
        legendX += 14 + text.horizontalAdvance(name) + gap / 2;
    }
    y += lowerHeight + gap;

    painter.setFont(headFont);
    painter.drawText(QRectF(0, y, width, head.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("この30日のまちがい"));
    y += head.lineSpacing();
    painter.setFont(lowerFont);
    if (summary.missedLately.isEmpty()) {
        painter.drawText(QRectF(0, y, width, lower.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("ありません"));
    }
    // Two columns of up to six.
    for (int i = 0; i < std::min<int>(12, int(summary.missedLately.size())); ++i) {
        const Weakness& weak = summary.missedLately[i];
        const QRectF line(i / 6 * width / 2, y + i % 6 * lower.lineSpacing(), width / 2, lower.lineSpacing());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1　%2").arg(factText(weak.fact), weaknessText(weak)));
    }
    painter.restore();
}

}  // namespace keisan::records
