// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetPages.h"

#include "ui/Look.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace keisan::print {
namespace {

// The columns of a row, left to right, and the row's height, in device pixels.
struct Columns {
    double left, sign, right, equals, answer;
    double gap;
};

double widest(const QFontMetricsF& metrics, const QStringList& texts, const QString& least) {
    double w = metrics.horizontalAdvance(least);
    for (const QString& t : texts) w = std::max(w, metrics.horizontalAdvance(t));
    return w;
}

Columns columnsFor(const PrintedSheet& sheet, const QFont& numbers, const QPaintDevice& device, double mm) {
    const QFontMetricsF metrics(numbers, &device);
    QStringList lefts, rights, answers;
    for (const PrintedSheet::Row& row : sheet.rows) {
        lefts << row.left;
        rights << row.right;
        answers << row.answer;
    }
    const double pad = 2 * mm;
    return {.left = widest(metrics, lefts, QStringLiteral("000")) + 2 * pad,
            .sign = metrics.horizontalAdvance(sheet.sign) + 2 * pad,
            .right = widest(metrics, rights, QStringLiteral("000")) + 2 * pad,
            .equals = metrics.horizontalAdvance(QStringLiteral("=")) + 2 * pad,
            .answer = widest(metrics, answers, QStringLiteral("0000")) + 2 * pad,
            .gap = 2 * mm};
}

double widthOf(const Columns& c) { return c.left + c.sign + c.right + c.equals + c.answer + 4 * c.gap; }

}  // namespace

std::array<Page, 2> layOut(const PrintedSheet& sheet, const QSizeF& area, const QPaintDevice& device) {
    const double mm = device.logicalDpiY() / 25.4;
    const double width = area.width();
    const QFont heading = japaneseFont({24, true});
    const QFont line = japaneseFont({16});
    const QFont score = japaneseFont({18, true});

    // The numbers at their size, or smaller where the sheet's longest texts would not
    // fit the page's width.
    QFont numbers = japaneseFont({kNumberPoints});
    Columns columns = columnsFor(sheet, numbers, device, mm);
    for (int tries = 0; tries < 4 && widthOf(columns) > width; ++tries) {
        numbers.setPointSizeF(std::max(6.0, numbers.pointSizeF() * width / widthOf(columns) - 0.25));
        columns = columnsFor(sheet, numbers, device, mm);
    }
    QFont answers = numbers;
    answers.setBold(true);

    std::array<Page, 2> pages;
    const double headingHeight = 14 * mm;
    for (Page& page : pages) {
        page.texts << PageText{QRectF(0, 0, width * 0.6, headingHeight), sheet.heading, heading,
                               Qt::AlignLeft | Qt::AlignVCenter};
    }
    pages[1].texts << PageText{QRectF(width * 0.6, 0, width * 0.4, headingHeight), QStringLiteral("こたえ"), heading,
                               Qt::AlignRight | Qt::AlignVCenter};

    // Page 1: the score box at the top right, the date and name line below the heading.
    const QRectF scoreBox(width - 50 * mm, 0, 50 * mm, headingHeight);
    pages[0].boxes << scoreBox;
    pages[0].texts << PageText{scoreBox.adjusted(0, 0, -3 * mm, 0), QStringLiteral("/ %1").arg(sheet.rows.size()),
                               score, Qt::AlignRight | Qt::AlignVCenter};
    const double lineTop = headingHeight + 6 * mm, lineHeight = 10 * mm;
    const auto word = [&](double x, double w, const char* text) {
        pages[0].texts << PageText{QRectF(x, lineTop, w, lineHeight), QString::fromUtf8(text), line,
                                   Qt::AlignLeft | Qt::AlignBottom};
    };
    word(18 * mm, 10 * mm, "月");
    word(40 * mm, 10 * mm, "日");
    word(58 * mm, 22 * mm, "なまえ");
    pages[0].lines << QLineF(80 * mm, lineTop + lineHeight, width, lineTop + lineHeight);

    // The rows, spread over the rest of the page.
    const double rowsTop = lineTop + lineHeight + 10 * mm;
    const int count = std::max<int>(1, int(sheet.rows.size()));
    const double pitch = std::min(30 * mm, (area.height() - rowsTop) / count);
    const double height = std::min(pitch * 0.8, QFontMetricsF(numbers, &device).height() + 4 * mm);
    for (int i = 0; i < sheet.rows.size(); ++i) {
        const PrintedSheet::Row& row = sheet.rows[int(i)];
        const double top = rowsTop + pitch * i;
        double x = 0;
        const auto cell = [&](double w) {
            const QRectF r(x, top, w, height);
            x += w + columns.gap;
            return r;
        };
        const QRectF left = cell(columns.left), sign = cell(columns.sign), right = cell(columns.right),
                     equals = cell(columns.equals), answer = cell(columns.answer);
        for (Page& page : pages) {
            // An operand the sheet leaves empty is a box to write it in.
            for (const auto& [rect, text] : {std::pair{left, row.left}, std::pair{right, row.right}}) {
                if (text.isEmpty())
                    page.boxes << rect;
                else
                    page.texts << PageText{rect.adjusted(0, 0, -2 * mm, 0), text, numbers,
                                           Qt::AlignRight | Qt::AlignVCenter};
            }
            page.texts << PageText{sign, sheet.sign, numbers, Qt::AlignCenter};
            page.texts << PageText{equals, QStringLiteral("="), numbers, Qt::AlignCenter};
        }
        pages[0].boxes << answer;
        if (row.answer.isEmpty())
            pages[1].boxes << answer;
        else
            pages[1].texts << PageText{answer.adjusted(0, 0, -2 * mm, 0), row.answer, answers,
                                       Qt::AlignRight | Qt::AlignVCenter};
    }
    return pages;
}

bool paintSheet(QPagedPaintDevice& device, const PrintedSheet& sheet) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QSizeF area = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
    const std::array<Page, 2> pages = layOut(sheet, area, device);
    const double mm = device.logicalDpiY() / 25.4;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage()) return false;
        painter.setPen(QPen(Qt::black, 0.3 * mm));
        painter.setBrush(Qt::NoBrush);
        for (const QRectF& box : pages[i].boxes) painter.drawRect(box);
        for (const QLineF& l : pages[i].lines) painter.drawLine(l);
        for (const PageText& t : pages[i].texts) {
            painter.setFont(t.font);
            painter.drawText(t.rect, int(t.align), t.text);
        }
    }
    return painter.end();
}

}  // namespace keisan::print
