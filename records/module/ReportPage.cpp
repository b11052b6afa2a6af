// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPage.h"

#include "FactMapView.h"
#include "ReviewPanel.h"
#include "SheetGraph.h"
#include "records/RecordBook.h"
#include "ui/Look.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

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

QList<review::FactState> reportSchedule(const RecordBook& book, const QString& child, const QDate& today) {
    if (std::optional<QList<review::FactState>> kept = book.schedule(child, today)) return *kept;
    return review::scheduleOn(book.attempts(child), today);
}

namespace {

// The report's units are tenths of a millimetre on the 180 mm of its design width.
constexpr double kWidth = 1800;
constexpr double kUnitsPerPoint = 254.0 / 72;

QFont pointFont(double points, bool bold = false) {
    QFont font = japaneseFont({0, bold});
    font.setPixelSize(int(std::lround(points * kUnitsPerPoint)));
    return font;
}

// A text's width with room either side for ink that reaches past its advance.
double inkWidth(const QFontMetricsF& metrics, const QString& text) {
    return std::max(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).width()) + 4;
}

// The text on one line in the font or, when it is wider than the rect, in the largest
// size of the face that holds it.
void drawWhole(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text, QFont font) {
    while (font.pixelSize() > 6 && inkWidth(QFontMetricsF(font, painter.device()), text) > rect.width())
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.drawText(rect, int(alignment | Qt::AlignVCenter), text);
}

QString percent(int right, int rows) { return QStringLiteral("%1%").arg(100 * right / rows); }

// What the map's heading says of the kind: its facts answered so far, and the share "○".
QString mapAccuracy(const FactMap& map) {
    int attempts = 0, wrong = 0;
    for (const FactStats& stats : map.facts) {
        attempts += stats.attempts;
        wrong += stats.wrong;
    }
    if (attempts == 0) return QString();
    return QStringLiteral("これまで %L1問　○ %2").arg(attempts).arg(percent(attempts - wrong, attempts));
}

// A window's sheets of the last thirty days, as the graph takes them.
struct WindowMonth {
    int sheets = 0, rows = 0, right = 0, timedRows = 0;
    double seconds = 0;
};
std::array<WindowMonth, kSheetCount> windowMonths(const ChildSummary& summary, const QDate& today) {
    std::array<WindowMonth, kSheetCount> months{};
    for (const SheetPoint& point : summary.lastThirtyDays) {
        const qint64 back = point.gradedAt.date().daysTo(today);
        if (back < 0 || back > 29 || point.rows <= 0) continue;
        WindowMonth& month = months[size_t(point.sheet)];
        ++month.sheets;
        month.rows += point.rows;
        month.right += point.right;
        if (point.secondsPerRow >= 0) {
            month.seconds += point.secondsPerRow * point.rows;
            month.timedRows += point.rows;
        }
    }
    return months;
}

// The legend's name of a state and its explanation, a line to each phrase.
QStringList legendLines(const QString& legend) {
    const qsizetype colon = legend.indexOf(u'：');
    QStringList lines{legend.left(colon)};
    if (colon < 0) return lines;
    QString rest = legend.mid(colon + 1);
    for (qsizetype comma; (comma = rest.indexOf(u'、')) >= 0; rest = rest.mid(comma + 1)) lines << rest.left(comma + 1);
    return lines << rest;
}

// One line of the にがて list.
struct DueLine {
    enum Type { Heading, Due, More, Said } type;
    QString text;
    review::FactState state{};
};

// The facts due today, by kind, in at most `room` lines: each kind's heading and its
// most pressing facts (as many as its sheet holds), then how many more. When they are too
// many, each kind lists fewer, and the last kinds are only counted.
QList<DueLine> dueLines(const QList<review::FactState>& states, const QDate& today, int room) {
    std::array<QList<review::FactState>, kFactKindCount> due;
    std::array<int, kFactKindCount> listed{};
    int kinds = 0;
    for (int k = 0; k < kFactKindCount; ++k) {
        due[size_t(k)] = review::dueOn(states, today, FactKind(k));
        if (!due[size_t(k)].isEmpty()) kinds = k + 1;
    }
    const auto build = [&](int shownKinds) {
        QList<DueLine> lines;
        int unlisted = 0;
        for (int k = 0; k < kFactKindCount; ++k) {
            const QList<review::FactState>& facts = due[size_t(k)];
            if (facts.isEmpty()) continue;
            if (k >= shownKinds) {
                unlisted += int(facts.size());
                continue;
            }
            lines.append({DueLine::Heading, QStringLiteral("%1（%2問）").arg(kindName(FactKind(k))).arg(facts.size())});
            for (int i = 0; i < listed[size_t(k)]; ++i) lines.append({DueLine::Due, factText(facts[i].fact), facts[i]});
            if (listed[size_t(k)] < facts.size())
                lines.append({DueLine::More, QStringLiteral("ほかに%1問").arg(facts.size() - listed[size_t(k)])});
        }
        if (unlisted > 0) lines.append({DueLine::More, QStringLiteral("ほかの計算で%1問").arg(unlisted)});
        return lines;
    };
    for (int shownKinds = kinds; shownKinds > 0; --shownKinds) {
        for (int k = 0; k < kFactKindCount; ++k)
            listed[size_t(k)] = std::min<int>(int(due[size_t(k)].size()), sheetRows(FactKind(k)));
        for (;;) {
            const QList<DueLine> lines = build(shownKinds);
            if (lines.size() <= room) return lines;
            int* most = std::max_element(listed.begin(), listed.begin() + shownKinds);
            if (*most <= 1) break;
            --*most;
        }
    }
    if (kinds > 0) return build(0);

    // Nothing due: what the window says then.
    const bool doneToday = std::any_of(states.begin(), states.end(), [&today](const review::FactState& s) {
        return s.inSchedule() && s.lastPractised == today && s.misses > 0;
    });
    QList<DueLine> lines{{DueLine::Said, doneToday ? QStringLiteral("きょうのぶんは、おわりました。")
                                                   : QStringLiteral("きょうくりかえす問題はありません。")}};
    const review::Upcoming next = review::nextDue(states, today);
    if (next.day.isValid())
        lines.append({DueLine::Said, QStringLiteral("つぎは%1月%2日（%3日あと）に%4問")
                                         .arg(next.day.month())
                                         .arg(next.day.day())
                                         .arg(today.daysTo(next.day))
                                         .arg(next.facts.size())});
    return lines;
}

}  // namespace

void paintReport(QPainter& painter, const QRectF& area, const ChildSummary& summary,
                 const QList<review::FactState>& schedule) {
    const QDate today = summary.today.isValid() ? summary.today : QDate::currentDate();
    const QFont titleFont = pointFont(13, true), headFont = pointFont(9, true), font = pointFont(8),
                boldFont = pointFont(8, true);
    const QPaintDevice* device = painter.device();
    const QFontMetricsF title(titleFont, device), head(headFont, device), text(font, device), bold(boldFont, device);
    const double line = text.lineSpacing(), headLine = head.lineSpacing();
    // A little room round it all, for ink that reaches past a text's line.
    const double edge = 5, width = kWidth - 2 * edge;
    const double gap = 40, column = 30;
    const double mapsTop = title.lineSpacing() + 20;

    // Below the maps: the にがて of the day, the facts most often wrong, and the legend.
    const int listRows = 12;
    const QList<DueLine> due = dueLines(review::restOfDay(schedule, today), today, listRows);
    const int wrongShown = std::min<int>(listRows, int(summary.missedLately.size()));
    QList<QStringList> legend;
    double legendWidth = 0;
    for (int state = 0; state < kFactStateCount; ++state) {
        legend << legendLines(lookOf(FactState(state)).legend);
        legendWidth = std::max(legendWidth, inkWidth(bold, legend.last().first()));
        for (const QString& more : legend.last().mid(1)) legendWidth = std::max(legendWidth, inkWidth(text, more));
    }
    // A legend's swatch is a map cell of one line.
    const auto swatchHeight = [device](const QFont& mapFont) {
        return std::ceil(QFontMetricsF(mapFont, device).lineSpacing() + 2 * cellPadding(mapFont, device));
    };
    const auto lowerHeight = [&](const QFont& mapFont) {
        double legendHeight = headLine;
        for (const QStringList& lines : legend)
            legendHeight += std::max(swatchHeight(mapFont), lines.size() * line) + gap / 2;
        return std::max(legendHeight, headLine + std::max({1, int(due.size()), wrongShown}) * line);
    };

    // The maps in the largest type up to 8.5 points (cells of about 9 mm) that leaves the
    // rest, and the foot its least room, on the page; two side by side, subtraction below.
    const double leastFoot = 220;
    const double pageWidthHeight = area.height() * kWidth / area.width() - 2 * edge;
    QFont mapFont = font;
    FactMapLayout map;
    double lowerTop = 0;
    for (int pixels = int(std::lround(8.5 * kUnitsPerPoint)); pixels >= int(std::ceil(7 * kUnitsPerPoint)); --pixels) {
        mapFont.setPixelSize(pixels);
        map = layOutFactMap(FactKind::TimesTable, mapFont, device);
        lowerTop = mapsTop + 2 * (headLine + map.size.height() + gap);
        if (2 * map.size.width() + gap <= width && lowerTop + lowerHeight(mapFont) + gap + leastFoot <= pageWidthHeight)
            break;
    }
    const double mapBand = headLine + map.size.height();
    const double footTop = lowerTop + lowerHeight(mapFont) + gap;
    const double scale = std::min(area.width() / kWidth, area.height() / (footTop + leastFoot + 2 * edge));
    const double pageHeight = area.height() / scale - 2 * edge;

    painter.save();
    painter.translate(area.left() + (area.width() - kWidth * scale) / 2, area.top());
    painter.scale(scale, scale);
    painter.translate(edge, edge);
    const QColor ink(0, 0, 0);
    painter.setPen(ink);
    drawWhole(painter, QRectF(0, 0, width, title.lineSpacing()), Qt::AlignLeft, reportTitle(summary), titleFont);

    const double mapX[] = {0, map.size.width() + gap, 0};
    const double mapY[] = {mapsTop, mapsTop, mapsTop + mapBand + gap};
    for (int kind = 0; kind < kMappedKindCount; ++kind) {
        FactMap facts = summary.maps[size_t(kind)];
        facts.kind = FactKind(kind);
        const double x = mapX[kind], y = mapY[kind];
        const QString name = kindName(FactKind(kind));
        const double nameWidth = inkWidth(head, name);
        painter.setPen(ink);
        drawWhole(painter, QRectF(x, y, nameWidth, headLine), Qt::AlignLeft, name, headFont);
        drawWhole(painter, QRectF(x + nameWidth + column, y, map.size.width() - nameWidth - column, headLine),
                  Qt::AlignRight, mapAccuracy(facts), font);
        paintFactMap(painter, QPointF(x, y + headLine), facts, mapFont);
    }

    // Beside the subtraction map: the graphs of the last thirty days, in the largest type
    // up to 9 points that fits, over each window's sheets, score and time.
    {
        const double x = map.size.width() + gap, y = mapY[2], areaWidth = width - x;
        const int tableRows = 4;
        const double tableHeight = tableRows * line;
        const double graphRoom = mapBand - headLine - tableHeight - gap / 2;
        QFont graphFont = font;
        GraphLayout graph;
        for (int pixels = int(std::lround(9 * kUnitsPerPoint)); pixels >= 12; --pixels) {
            graphFont.setPixelSize(pixels);
            graph = layOutGraph(summary, graphFont, device);
            if (graph.size.width() <= areaWidth && graph.size.height() <= graphRoom) break;
        }
        painter.setPen(ink);
        drawWhole(painter, QRectF(x, y, areaWidth, headLine), Qt::AlignLeft, QStringLiteral("この30日"), headFont);
        paintGraph(painter, QPointF(x, y + headLine), summary, graphFont);

        // Each window's sheets, the share of rows "○" and the time a row took.
        const double tableTop = y + headLine + graph.size.height() + gap / 2;
        const QString labels[] = {QString(), QStringLiteral("シート"), QStringLiteral("○の行"),
                                  QStringLiteral("1行の時間")};
        double labelWidth = 0;
        for (const QString& label : labels) labelWidth = std::max(labelWidth, std::ceil(inkWidth(text, label)));
        const double cellWidth = (areaWidth - labelWidth) / kSheetCount;
        for (int row = 1; row < tableRows; ++row)
            drawWhole(painter, QRectF(x, tableTop + row * line, labelWidth, line), Qt::AlignLeft, labels[row], font);
        painter.setPen(QPen(QColor(160, 160, 160), 1));
        painter.drawLine(QPointF(x, tableTop + line), QPointF(width, tableTop + line));
        const std::array<WindowMonth, kSheetCount> months = windowMonths(summary, today);
        const Sheet order[] = {Sheet::TimesTable, Sheet::Addition, Sheet::Subtraction, Sheet::Multiplication,
                               Sheet::Division};
        const double marker = std::round(line * 0.4);
        for (int i = 0; i < kSheetCount; ++i) {
            const Sheet sheet = order[i];
            const WindowMonth& month = months[size_t(sheet)];
            const double cellX = x + labelWidth + i * cellWidth;
            const QString name = sheetName(sheet);
            const double nameWidth = std::min(cellWidth - marker - 10, inkWidth(bold, name));
            const double markerX = cellX + (cellWidth - marker - 10 - nameWidth) / 2;
            paintMarker(painter, QPointF(markerX + marker / 2, tableTop + line / 2), sheet, marker);
            painter.setPen(ink);
            drawWhole(painter, QRectF(markerX + marker + 10, tableTop, nameWidth, line), Qt::AlignLeft, name, boldFont);
            const QString none = QStringLiteral("—");
            const QString values[] = {
                QStringLiteral("%1枚").arg(month.sheets),
                month.rows ? percent(month.right, month.rows) : none,
                month.timedRows ? QStringLiteral("%1秒").arg(QString::number(month.seconds / month.timedRows, 'f', 1))
                                : none,
            };
            for (int row = 1; row < tableRows; ++row)
                drawWhole(painter, QRectF(cellX, tableTop + row * line, cellWidth, line), Qt::AlignHCenter,
                          values[row - 1], font);
        }
    }

    // The にがて of the day, the facts most often wrong, and what the maps' cells mean.
    {
        const double legendX = width - legendWidth - map.cells.first().rect.width() - 15;
        const double listWidth = (legendX - 2 * gap) / 2, wrongX = listWidth + gap;
        painter.setPen(ink);
        drawWhole(painter, QRectF(0, lowerTop, listWidth, headLine), Qt::AlignLeft,
                  QStringLiteral("にがて（くりかえす問題）"), headFont);
        const double factWidth = std::ceil(inkWidth(bold, QStringLiteral("18 - 9")));
        const double boxWidth = std::ceil(inkWidth(text, QStringLiteral("はこ5")));
        for (int i = 0; i < due.size(); ++i) {
            const DueLine& entry = due[i];
            const QRectF at(0, lowerTop + headLine + i * line, listWidth, line);
            switch (entry.type) {
            case DueLine::Heading: drawWhole(painter, at, Qt::AlignLeft, entry.text, boldFont); break;
            case DueLine::Due:
                drawWhole(painter, at.adjusted(line, 0, 0, 0), Qt::AlignLeft, entry.text, boldFont);
                drawWhole(painter, at.adjusted(line + factWidth + column, 0, 0, 0), Qt::AlignLeft, boxText(entry.state),
                          font);
                drawWhole(painter, at.adjusted(line + factWidth + boxWidth + 2 * column, 0, 0, 0), Qt::AlignLeft,
                          lastMissText(entry.state, today), font);
                break;
            case DueLine::More: drawWhole(painter, at.adjusted(line, 0, 0, 0), Qt::AlignLeft, entry.text, font); break;
            case DueLine::Said: drawWhole(painter, at, Qt::AlignLeft, entry.text, font); break;
            }
        }

        drawWhole(painter, QRectF(wrongX, lowerTop, listWidth, headLine), Qt::AlignLeft,
                  QStringLiteral("この30日のまちがい"), headFont);
        if (summary.missedLately.isEmpty())
            drawWhole(painter, QRectF(wrongX, lowerTop + headLine, listWidth, line), Qt::AlignLeft,
                      QStringLiteral("ありません"), font);
        for (int i = 0; i < wrongShown; ++i) {
            const Weakness& weak = summary.missedLately[i];
            drawWhole(painter, QRectF(wrongX, lowerTop + headLine + i * line, listWidth, line), Qt::AlignLeft,
                      QStringLiteral("%1　%2").arg(factText(weak.fact), weaknessText(weak)), font);
        }

        drawWhole(painter, QRectF(legendX, lowerTop, width - legendX, headLine), Qt::AlignLeft,
                  QStringLiteral("マスの見かた"), headFont);
        const double swatchWidth = map.cells.first().rect.width();
        const double swatch = swatchHeight(mapFont);
        const double textX = legendX + swatchWidth + 15;
        double y = lowerTop + headLine;
        for (int state = 0; state < kFactStateCount; ++state) {
            StateLook look = lookOf(FactState(state));
            const QString mark = look.mark;
            look.mark.clear();
            paintCell(painter, QRectF(legendX, y, swatchWidth, swatch), look, mark, mapFont);
            painter.setPen(ink);
            const QStringList& lines = legend[state];
            for (int i = 0; i < lines.size(); ++i)
                drawWhole(painter, QRectF(textX, y + i * line, width - textX, line), Qt::AlignLeft, lines[i],
                          i == 0 ? boldFont : font);
            y += std::max(swatch, lines.size() * line) + gap / 2;
        }
    }

    // At the foot, a box for a comment and a line for a parent's signature.
    {
        const double footHeight = pageHeight - footTop;
        const double signWidth = std::round(width * 0.3);
        const QRectF comment(1, footTop, width - signWidth - gap - 2, footHeight - 1);
        painter.setPen(QPen(QColor(90, 90, 90), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(comment);
        painter.setPen(ink);
        drawWhole(painter, QRectF(comment.left() + 20, comment.top() + 10, comment.width() - 40, line), Qt::AlignLeft,
                  QStringLiteral("ひとこと"), boldFont);
        const QRectF sign(width - signWidth, footTop, signWidth, footHeight);
        drawWhole(painter, QRectF(sign.left(), sign.top() + 10, sign.width(), line), Qt::AlignLeft,
                  QStringLiteral("おうちの人のサイン"), boldFont);
        painter.setPen(QPen(ink, 2));
        painter.drawLine(QPointF(sign.left(), sign.bottom() - 20), QPointF(sign.right() - 1, sign.bottom() - 20));
    }
    painter.restore();
}

}  // namespace keisan::records
