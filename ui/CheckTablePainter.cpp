// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckTablePainter.h"

#include "Look.h"
#include "PrintArea.h"
#include "core/CardCheck.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace keisan {
namespace {

const QColor kInk(40, 40, 40);
const QColor kStampRed(220, 30, 40);
const QColor kHeadingFill(255, 240, 200);

constexpr int kRows = 11;        // the title, the heading and nine 段; とおし below
constexpr double kTooshi = 1.2;  // the とおし row is a little taller

double rowHeight(const QRectF& area) { return area.height() / (kRows + kTooshi); }
double firstColumn(const QRectF& area) { return area.width() * 0.22; }

QFont fontOfHeight(double pixels, bool bold = false) {
    QFont font = japaneseFont({10, bold, false});
    font.setPixelSize(std::max(1, qRound(pixels)));
    return font;
}

QString dayText(const QDate& day) { return QStringLiteral("%1/%2").arg(day.month()).arg(day.day()); }

}  // namespace

const CheckStamp* stampOf(const QList<CheckStamp>& stamps, CheckCell cell) {
    for (const CheckStamp& stamp : stamps)
        if (stamp.cell == cell) return &stamp;
    return nullptr;
}

bool everyCellPassed(const QList<CheckStamp>& stamps) {
    const QList<CheckCell> cells = allCheckCells();
    return std::all_of(cells.begin(), cells.end(), [&](CheckCell cell) { return stampOf(stamps, cell) != nullptr; });
}

QRectF checkCellRect(const QRectF& area, CheckCell cell) {
    const double row = rowHeight(area);
    const double left = area.left() + firstColumn(area);
    const double column = (area.width() - firstColumn(area)) / 3;
    if (cell.order == CheckOrder::Tooshi) return {left, area.top() + row * kRows, column * 3, row * kTooshi};
    const int at = cell.order == CheckOrder::Agari ? 0 : cell.order == CheckOrder::Sagari ? 1 : 2;
    return {left + column * at, area.top() + row * (cell.dan + 1), column, row};
}

void paintHanamaru(QPainter& painter, const QRectF& square) {
    painter.save();
    const QPointF centre = square.center();
    const double radius = std::min(square.width(), square.height()) / 2;
    QPen pen(kStampRed, std::max(1.0, radius / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A spiral of two and a half turns from the middle, then the petals around it.
    QPainterPath spiral;
    const double inner = radius * 0.62;
    for (int step = 0; step <= 90; ++step) {
        const double turn = step / 90.0;
        const double angle = turn * 2.5 * 2 * M_PI;
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * inner * (0.12 + 0.88 * turn);
        step == 0 ? spiral.moveTo(point) : spiral.lineTo(point);
    }
    painter.drawPath(spiral);
    QPainterPath petals;
    constexpr int kPetals = 8;
    for (int step = 0; step <= kPetals * 24; ++step) {
        const double angle = step * 2 * M_PI / (kPetals * 24);
        const double reach = inner + (radius - inner) * std::abs(std::sin(angle * kPetals / 2));
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * reach;
        step == 0 ? petals.moveTo(point) : petals.lineTo(point);
    }
    painter.drawPath(petals);
    painter.restore();
}

void paintCheckTable(QPainter& painter, const QRectF& area, const QList<CheckStamp>& stamps, const QString& child) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double row = rowHeight(area);
    const double first = firstColumn(area);
    const double column = (area.width() - first) / 3;

    painter.setPen(kInk);
    painter.setFont(fontOfHeight(row * 0.55, true));
    const QString title =
        child.isEmpty() ? QStringLiteral("九九けんてい") : QStringLiteral("%1さんの 九九けんてい").arg(child);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), row), Qt::AlignCenter, title);

    const QRectF heading(area.left(), area.top() + row, area.width(), row);
    painter.fillRect(heading, kHeadingFill);
    painter.setFont(fontOfHeight(row * 0.45, true));
    const QStringList orders{QStringLiteral("あがり"), QStringLiteral("さがり"), QStringLiteral("バラ")};
    for (int i = 0; i < 3; ++i)
        painter.drawText(QRectF(area.left() + first + column * i, heading.top(), column, row), Qt::AlignCenter,
                         orders[i]);
    for (int dan = 1; dan <= 9; ++dan)
        painter.drawText(QRectF(area.left(), area.top() + row * (dan + 1), first, row), Qt::AlignCenter,
                         QStringLiteral("%1の段").arg(dan));
    const QRectF tooshiRow(area.left(), area.top() + row * kRows, first, row * kTooshi);
    painter.fillRect(tooshiRow, kHeadingFill);
    painter.drawText(tooshiRow, Qt::AlignCenter, QStringLiteral("とおし"));

    // The lines of the table.
    QPen line(kInk, std::max(1.0, row / 30));
    painter.setPen(line);
    const double top = area.top() + row;
    const double bottom = area.top() + row * (kRows + kTooshi);
    for (int i = 1; i <= kRows; ++i)
        painter.drawLine(QPointF(area.left(), area.top() + row * i), QPointF(area.right(), area.top() + row * i));
    painter.drawLine(QPointF(area.left(), bottom), QPointF(area.right(), bottom));
    painter.drawLine(QPointF(area.left(), top), QPointF(area.left(), bottom));
    painter.drawLine(QPointF(area.right(), top), QPointF(area.right(), bottom));
    for (int i = 0; i < 3; ++i) {
        const double x = area.left() + first + column * i;
        painter.drawLine(QPointF(x, top), QPointF(x, i == 0 ? bottom : area.top() + row * kRows));
    }

    for (const CheckCell cell : allCheckCells()) {
        const CheckStamp* stamp = stampOf(stamps, cell);
        if (!stamp) continue;
        const QRectF rect = checkCellRect(area, cell);
        const double side = rect.height() * 0.9;
        const QRectF square(rect.center().x() - side / 2 - (cell.order == CheckOrder::Tooshi ? side : side * 0.35),
                            rect.center().y() - side / 2, side, side);
        paintHanamaru(painter, square);
        painter.setPen(kStampRed);
        painter.setFont(fontOfHeight(rect.height() * 0.36));
        QString text = dayText(stamp->passedOn);
        if (cell.order == CheckOrder::Tooshi && stamp->milliseconds >= 0)
            text += QStringLiteral("  ") + practiceTimeText(stamp->milliseconds);
        painter.drawText(QRectF(square.right() + side * 0.1, rect.top(), rect.right() - square.right(), rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter.restore();
}

void paintCertificate(QPainter& painter, const QRectF& area, const QString& child, const QDate& day,
                      qint64 tooshiMilliseconds) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = std::min(area.width(), area.height()) / 20;
    // A double frame in gold and red, flowers in the corners.
    painter.setBrush(QColor(255, 252, 235));
    painter.setPen(QPen(QColor(200, 150, 30), unit * 0.5));
    painter.drawRoundedRect(area.adjusted(unit, unit, -unit, -unit), unit, unit);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kStampRed, unit * 0.15));
    painter.drawRoundedRect(area.adjusted(unit * 1.8, unit * 1.8, -unit * 1.8, -unit * 1.8), unit, unit);
    for (const QPointF corner :
         {area.topLeft() + QPointF(unit * 3.5, unit * 3.5), area.topRight() + QPointF(-unit * 3.5, unit * 3.5),
          area.bottomLeft() + QPointF(unit * 3.5, -unit * 3.5), area.bottomRight() + QPointF(-unit * 3.5, -unit * 3.5)})
        paintHanamaru(painter, QRectF(corner - QPointF(unit * 1.2, unit * 1.2), QSizeF(unit * 2.4, unit * 2.4)));

    const double width = area.width();
    // Each line within the inner frame, with room beside it: a line too long for its size
    // is drawn smaller.
    const double room = width - unit * 6;
    // The lines spread down a tall page and closer on a wide one.
    const double down = area.height() / unit / 23;
    // Draws a line centred (moved by `shift`), and gives its width.
    auto line = [&](const QString& text, double atUnits, double sizeUnits, bool bold, const QColor& colour,
                    double besides = 0, double shift = 0) {
        painter.setPen(colour);
        QFont font = fontOfHeight(unit * sizeUnits, bold);
        double wide = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
        if (wide > room - besides) {
            font = fontOfHeight(unit * sizeUnits * (room - besides) / wide, bold);
            wide = room - besides;
        }
        painter.setFont(font);
        painter.drawText(QRectF(area.left() + shift, area.top() + unit * atUnits * down, width, unit * sizeUnits * 1.5),
                         Qt::AlignCenter, text);
        return wide;
    };
    line(QStringLiteral("ごうかくしょう"), 4, 2.6, true, kStampRed);
    // The name with a はなまる after it, the two centred together.
    const double flower = unit * 3.4;
    const double name = line(child.isEmpty() ? QStringLiteral("さん") : QStringLiteral("%1 さん").arg(child), 8.2, 1.6,
                             true, kInk, flower, -flower / 2);
    line(QStringLiteral("あなたは 九九けんていの"), 11, 1.0, false, kInk);
    line(QStringLiteral("1の段から 9の段まで"), 12.5, 1.0, false, kInk);
    line(QStringLiteral("あがり・さがり・バラと とおしに"), 14, 1.0, false, kInk);
    line(QStringLiteral("ごうかくしました。"), 15.5, 1.0, false, kInk);
    if (tooshiMilliseconds >= 0)
        line(QStringLiteral("とおし %1").arg(practiceTimeText(tooshiMilliseconds)), 17.3, 1.0, true, kInk);
    line(QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day()), 19, 0.9, false, kInk);
    paintHanamaru(painter, QRectF(area.center().x() - flower / 2 + name / 2 + unit * 0.4,
                                  area.top() + unit * (8.2 * down - 0.3), unit * 3, unit * 3));
    painter.restore();
}

bool paintCheckPages(QPagedPaintDevice& device, const QList<CheckStamp>& stamps, const QString& child) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF page = printArea(device);
    paintCheckTable(painter, page, stamps, child);
    if (everyCellPassed(stamps)) {
        QDate last;
        for (const CheckStamp& stamp : stamps)
            if (!last.isValid() || stamp.passedOn > last) last = stamp.passedOn;
        const CheckStamp* tooshi = stampOf(stamps, {0, CheckOrder::Tooshi});
        device.newPage();
        paintCertificate(painter, page, child, last, tooshi ? tooshi->milliseconds : -1);
    }
    return painter.end();
}

}  // namespace keisan
