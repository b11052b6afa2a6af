// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridPages.h"

#include "ui/Look.h"
#include "ui/PrintArea.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace keisan::hundredgrid {
namespace {

// The heading, and the line with なまえ and the child's name below it; on a grid, also
// the date (月 and 日, the numbers where the day is known) and, where the heading line
// ends, the box the time is written in.
double drawHead(QPainter& painter, const QRectF& area, double mm, const QString& heading, const QString& child,
                QDate day, bool grid) {
    const QFont big = japaneseFont({22, true});
    const QFont line = japaneseFont({15});
    const double headingHeight = 14 * mm;
    painter.setFont(big);
    painter.drawText(QRectF(area.left(), area.top(), area.width() * (grid ? 0.6 : 1.0), headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, heading);
    painter.setFont(line);
    if (grid) {
        const QRectF box(area.right() - 62 * mm, area.top(), 62 * mm, headingHeight);
        painter.drawRect(box);
        painter.drawText(box.adjusted(3 * mm, 0, -3 * mm, 0), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("　　分　　秒"));
    }
    const double top = area.top() + headingHeight + 5 * mm, height = 10 * mm;
    const auto word = [&](double x, double w, const QString& text, Qt::Alignment align = Qt::AlignLeft) {
        painter.drawText(QRectF(area.left() + x, top, w, height), align | Qt::AlignBottom, text);
    };
    if (day.isValid()) {
        word(0, 17 * mm, QString::number(day.month()), Qt::AlignRight);
        word(28 * mm, 11 * mm, QString::number(day.day()), Qt::AlignRight);
    }
    if (grid) {
        word(18 * mm, 10 * mm, QStringLiteral("月"));
        word(40 * mm, 10 * mm, QStringLiteral("日"));
    }
    word(58 * mm, 22 * mm, QStringLiteral("なまえ"));
    painter.drawLine(QLineF(area.left() + 80 * mm, top + height, area.right(), top + height));
    if (!child.isEmpty()) word(82 * mm, area.width() - 82 * mm, child);
    return top + height + 8 * mm;
}

// The grid with its headers, filled with the answers or left to fill.
void drawGrid(QPainter& painter, const QRectF& area, double top, const HundredGrid& grid, bool answers) {
    const double pitch =
        std::min(area.width() / (grid.columns() + 1), (area.bottom() - top) / (grid.rows() + 1)) * 0.98;
    const double left = area.left() + (area.width() - pitch * (grid.columns() + 1)) / 2;
    QFont numbers = japaneseFont({std::clamp(pitch / painter.device()->logicalDpiY() * 72 * 0.5, 10.0, 28.0)});
    QFont bold = numbers;
    bold.setBold(true);
    const auto cell = [&](int row, int column) {
        return QRectF(left + pitch * column, top + pitch * row, pitch, pitch);
    };
    painter.setFont(bold);
    painter.fillRect(cell(0, 0), QColor(220, 220, 220));
    painter.drawRect(cell(0, 0));
    painter.drawText(cell(0, 0), Qt::AlignCenter, grid.sign());
    for (int c = 0; c < grid.columns(); ++c) {
        painter.fillRect(cell(0, c + 1), QColor(235, 235, 235));
        painter.drawRect(cell(0, c + 1));
        painter.drawText(cell(0, c + 1), Qt::AlignCenter, QString::number(grid.top[c]));
    }
    for (int r = 0; r < grid.rows(); ++r) {
        painter.fillRect(cell(r + 1, 0), QColor(235, 235, 235));
        painter.drawRect(cell(r + 1, 0));
        painter.drawText(cell(r + 1, 0), Qt::AlignCenter, QString::number(grid.side[r]));
    }
    painter.setFont(numbers);
    for (int i = 0; i < grid.cells(); ++i) {
        const QRectF place = cell(i / grid.columns() + 1, i % grid.columns() + 1);
        painter.drawRect(place);
        if (answers) painter.drawText(place, Qt::AlignCenter, grid.answer(i));
    }
    QPen thick = painter.pen();
    thick.setWidthF(pitch / 20);
    painter.setPen(thick);
    painter.drawRect(QRectF(left, top, pitch * (grid.columns() + 1), pitch * (grid.rows() + 1)));
    painter.drawLine(QLineF(left + pitch, top, left + pitch, top + pitch * (grid.rows() + 1)));
    painter.drawLine(QLineF(left, top + pitch, left + pitch * (grid.columns() + 1), top + pitch));
}

QString gridHeading(const HundredGrid& grid) { return QStringLiteral("百ます計算　") + grid.setName(); }

}  // namespace

bool paintGridPages(QPagedPaintDevice& device, const HundredGrid& grid, const QString& child, QDate day) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF area = printArea(device);
    const double mm = device.logicalDpiY() / 25.4;
    double top = drawHead(painter, area, mm, gridHeading(grid), child, day, true);
    drawGrid(painter, area, top, grid, false);
    if (!device.newPage()) return false;
    painter.setFont(japaneseFont({22, true}));
    const QRectF heading(area.left(), area.top(), area.width(), 14 * mm);
    painter.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter, gridHeading(grid));
    painter.drawText(heading, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("こたえ"));
    top = area.top() + 14 * mm + 8 * mm;
    drawGrid(painter, area, top, grid, true);
    return painter.end();
}

bool paintRecordSheet(QPagedPaintDevice& device, const HundredGrid& grid, const QString& child, QDate first,
                      const QList<PracticeEntry>& runs) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF area = printArea(device);
    const double mm = device.logicalDpiY() / 25.4;
    const double top =
        drawHead(painter, area, mm, QStringLiteral("百ます計算 きろく表　") + grid.setName(), child, QDate(), false);

    const QStringList titles{QStringLiteral("日にち"), QStringLiteral("じかん"), QStringLiteral("×の数"),
                             QStringLiteral("おうちの人のサイン")};
    const double widths[] = {0.25, 0.25, 0.15, 0.35};
    const double pitch = std::min(14 * mm, (area.bottom() - top) / 15);
    painter.setFont(japaneseFont({13, true}));
    const auto row = [&](int line, const QStringList& texts) {
        double x = area.left();
        for (int c = 0; c < 4; ++c) {
            const QRectF place(x, top + pitch * line, area.width() * widths[c], pitch);
            painter.drawRect(place);
            painter.drawText(place.adjusted(2 * mm, 0, -2 * mm, 0), Qt::AlignCenter, texts.value(c));
            x += place.width();
        }
    };
    row(0, titles);
    painter.setFont(japaneseFont({13}));
    for (int d = 0; d < 14; ++d) {
        const QDate day = first.addDays(d);
        QStringList texts{QStringLiteral("%1月%2日").arg(day.month()).arg(day.day())};
        const PracticeEntry* fastest = nullptr;
        for (const PracticeEntry& run : runs) {
            if (run.at.toLocalTime().date() != day || run.milliseconds < 0) continue;
            if (!fastest || run.milliseconds < fastest->milliseconds) fastest = &run;
        }
        if (fastest) texts << practiceTimeText(fastest->milliseconds) << QString::number(fastest->wrong);
        row(d + 1, texts);
    }
    return painter.end();
}

}  // namespace keisan::hundredgrid
