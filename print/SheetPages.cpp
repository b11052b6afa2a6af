// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetPages.h"

#include "ui/Look.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace keisan::print {
namespace {

// A number smaller than this on one line is hard to read: such a number is broken over
// lines instead, in the largest size its place holds.
constexpr double kLeastLinePoints = 10;

// The columns of a row, left to right, and the gap between them, in device pixels.
struct Columns {
    double left, sign, right, equals, answer;
    double gap;
};

double widest(const QFontMetricsF& metrics, const QStringList& texts, const QString& least) {
    double w = metrics.horizontalAdvance(least);
    for (const QString& t : texts) w = std::max(w, metrics.horizontalAdvance(t));
    return w;
}

// The widths that share the room: as they are when they fit it, else the widest ones
// cut down to one width, so that the narrow ones keep theirs.
void share(std::array<double*, 3> widths, double room) {
    std::sort(widths.begin(), widths.end(), [](const double* a, const double* b) { return *a < *b; });
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const double each = room / double(widths.size() - i);
        if (*widths[i] > each) {
            for (std::size_t j = i; j < widths.size(); ++j) *widths[j] = each;
            return;
        }
        room -= *widths[i];
    }
}

// Each column as wide as its widest text at the numbers' size, the operands' and the
// answers' together no wider than the page leaves them.
Columns columnsFor(const PrintedSheet& sheet, const QFont& numbers, const QPaintDevice& device, double mm,
                   double width) {
    const QFontMetricsF metrics(numbers, &device);
    QStringList lefts, rights, answers;
    for (const PrintedSheet::Row& row : sheet.rows) {
        lefts << row.left;
        rights << row.right;
        answers << row.answer;
    }
    const double pad = 2 * mm;
    Columns c{.left = widest(metrics, lefts, QStringLiteral("000")) + 2 * pad,
              .sign = metrics.horizontalAdvance(sheet.sign) + 2 * pad,
              .right = widest(metrics, rights, QStringLiteral("000")) + 2 * pad,
              .equals = metrics.horizontalAdvance(QStringLiteral("=")) + 2 * pad,
              .answer = widest(metrics, answers, QStringLiteral("0000")) + 2 * pad,
              .gap = 2 * mm};
    share({&c.left, &c.right, &c.answer}, width - c.sign - c.equals - 4 * c.gap);
    return c;
}

// A number inside its place, whole: in the sheet's size where it fits, else alone in a
// smaller one on one line, else broken over lines, as large as the place lets it be.
PageText fitted(const QRectF& place, const QString& text, QFont font, const QPaintDevice& device, double mm) {
    const QRectF inner = place.adjusted(2 * mm, 2 * mm, -2 * mm, -2 * mm);
    const auto fits = [&](const QFont& f, int flags) {
        const QRectF ink =
            QFontMetricsF(f, &device).boundingRect(QRectF(inner.topLeft(), QSizeF(inner.width(), 1e9)), flags, text);
        return ink.width() <= inner.width() && ink.height() <= inner.height();
    };
    const int line = Qt::AlignRight | Qt::AlignVCenter;
    if (fits(font, line)) return {inner, text, font, line};

    const double size = font.pointSizeF();
    const double advance = QFontMetricsF(font, &device).horizontalAdvance(text);
    for (double points = std::min(size, size * inner.width() / advance); points >= kLeastLinePoints; points *= 0.97) {
        font.setPointSizeF(points);
        if (fits(font, line)) return {inner, text, font, line};
    }

    const int lines = line | Qt::TextWrapAnywhere;
    double small = 0.5, large = size;
    for (int step = 0; step < 24; ++step) {
        font.setPointSizeF((small + large) / 2);
        (fits(font, lines) ? small : large) = font.pointSizeF();
    }
    font.setPointSizeF(small);
    return {inner, text, font, lines};
}

}  // namespace

std::array<Page, 2> layOut(const PrintedSheet& sheet, const QSizeF& area, const QPaintDevice& device) {
    const double mm = device.logicalDpiY() / 25.4;
    const double width = area.width();
    const QFont heading = japaneseFont({24, true});
    const QFont line = japaneseFont({16});
    const QFont score = japaneseFont({18, true});
    const QFont numbers = japaneseFont({kNumberPoints});
    QFont answers = numbers;
    answers.setBold(true);
    const Columns columns = columnsFor(sheet, numbers, device, mm, width);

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
    // The date written before 月 and 日 when the sheet has one.
    if (sheet.day.isValid()) {
        const auto number = [&](double x, double w, int n) {
            pages[0].texts << PageText{QRectF(x, lineTop, w, lineHeight), QString::number(n), line,
                                       Qt::AlignRight | Qt::AlignBottom};
        };
        number(0, 17 * mm, sheet.day.month());
        number(28 * mm, 11 * mm, sheet.day.day());
    }
    pages[0].lines << QLineF(80 * mm, lineTop + lineHeight, width, lineTop + lineHeight);
    // The child's name on the line, in the line's size where it fits, else smaller.
    if (!sheet.child.isEmpty()) {
        const QRectF place(82 * mm, lineTop, width - 82 * mm, lineHeight - 1 * mm);
        QFont name = line;
        const double advance = QFontMetricsF(name, &device).horizontalAdvance(sheet.child);
        if (advance > place.width()) name.setPointSizeF(name.pointSizeF() * place.width() / advance);
        pages[0].texts << PageText{place, sheet.child, name, Qt::AlignLeft | Qt::AlignBottom};
    }

    // The rows, spread over the rest of the page.
    const double rowsTop = lineTop + lineHeight + 10 * mm;
    const int count = std::max<int>(1, int(sheet.rows.size()));
    const double pitch = std::min(30 * mm, (area.height() - rowsTop) / count);
    const double height = std::min(pitch * 0.8, QFontMetricsF(numbers, &device).height() + 4 * mm);
    // A number's text may take the row's whole height when it is broken over lines.
    const double room = std::max(height, pitch * 0.9);
    const auto number = [&](const QRectF& cell, const QString& text, const QFont& font) {
        return fitted(QRectF(cell.left(), cell.center().y() - room / 2, cell.width(), room), text, font, device, mm);
    };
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
                    page.texts << number(rect, text, numbers);
            }
            page.texts << PageText{sign, sheet.sign, numbers, Qt::AlignCenter};
            page.texts << PageText{equals, QStringLiteral("="), numbers, Qt::AlignCenter};
        }
        pages[0].boxes << answer;
        if (row.answer.isEmpty())
            pages[1].boxes << answer;
        else
            pages[1].texts << number(answer, row.answer, answers);
    }
    return pages;
}

bool paintSheet(QPagedPaintDevice& device, const PrintedSheet& sheet) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF area = printArea(device);
    const std::array<Page, 2> pages = layOut(sheet, area.size(), device);
    const double mm = device.logicalDpiY() / 25.4;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage()) return false;
        painter.resetTransform();
        painter.translate(area.topLeft());
        painter.setPen(QPen(Qt::black, 0.3 * mm));
        painter.setBrush(Qt::NoBrush);
        for (const QRectF& box : pages[i].boxes) painter.drawRect(box);
        for (const QLineF& l : pages[i].lines) painter.drawLine(l);
        for (const PageText& t : pages[i].texts) {
            painter.setFont(t.font);
            painter.drawText(t.rect, t.flags, t.text);
        }
    }
    return painter.end();
}

}  // namespace keisan::print
