// SPDX-License-Identifier: GPL-3.0-or-later
#include "HundredGrid.h"

#include "WrittenOrder.h"

namespace keisan {

QString gridSizeName(GridSize size) {
    switch (size) {
    case GridSize::Ten: return QStringLiteral("十ます");
    case GridSize::TwentyFive: return QStringLiteral("25ます");
    case GridSize::Hundred: return QStringLiteral("百ます");
    }
    return {};
}

QString gridSizeName(int cells) {
    for (const GridSize size : {GridSize::Ten, GridSize::TwentyFive, GridSize::Hundred})
        if (gridCells(size) == cells) return gridSizeName(size);
    return QStringLiteral("%1ます").arg(cells);
}

int gridCells(GridSize size) {
    switch (size) {
    case GridSize::Ten: return 10;
    case GridSize::TwentyFive: return 25;
    case GridSize::Hundred: return 100;
    }
    return 0;
}

QDate gridEpoch() { return QDate(2024, 1, 1); }

qint64 gridFortnight(QDate day) {
    const qint64 days = gridEpoch().daysTo(day);
    return days >= 0 ? days / 14 : -((-days + 13) / 14);
}

Operation gridOperation(Sheet sheet) {
    switch (sheet) {
    case Sheet::Subtraction: return Operation::Subtract;
    case Sheet::Multiplication: return Operation::Multiply;
    default: return Operation::Add;
    }
}

QString HundredGrid::sign() const {
    switch (gridOperation(sheet)) {
    case Operation::Subtract: return QStringLiteral("-");
    case Operation::Multiply: return QStringLiteral("×");
    case Operation::Add: return QStringLiteral("+");
    }
    return {};
}

QString HundredGrid::problem(int cell) const {
    return QStringLiteral("%1 %2 %3").arg(topOf(cell)).arg(sign()).arg(sideOf(cell));
}

QString HundredGrid::answer(int cell) const {
    return answerText(gridOperation(sheet), QString::number(topOf(cell)), QString::number(sideOf(cell)));
}

QString HundredGrid::mark(int cell, const QString& typed) const { return markFor(answer(cell), typed); }

namespace {
QString numbers(const QList<int>& values) {
    QStringList texts;
    for (int v : values) texts << QString::number(v);
    return texts.join(u',');
}
}  // namespace

QString HundredGrid::set() const {
    return QStringLiteral("百ます %1 %2 top %3 side %4")
        .arg(sheetName(sheet))
        .arg(gridCells(size))
        .arg(numbers(top), numbers(side));
}

QString HundredGrid::setName() const { return sheetName(sheet) + u' ' + gridSizeName(size); }

HundredGrid hundredGrid(Sheet sheet, GridSize size, const QString& child, qint64 fortnight) {
    const QString key =
        QStringLiteral("百ます\n%1\n%2\n%3\n%4\n").arg(child, sheetName(sheet)).arg(gridCells(size)).arg(fortnight);
    QList<int> topItems, sideItems;
    const int topFirst = sheet == Sheet::Subtraction ? 10 : 0;
    for (int i = 0; i < 10; ++i) {
        topItems << topFirst + i;
        sideItems << i;
    }
    const int columns = size == GridSize::TwentyFive ? 5 : 10;
    const int rows = size == GridSize::Ten ? 1 : columns;
    return {.sheet = sheet,
            .size = size,
            .top = writtenOrdering(topItems, key + QStringLiteral("top")).first(columns),
            .side = writtenOrdering(sideItems, key + QStringLiteral("side")).first(rows)};
}

std::optional<QString> gridCellText(const QString& typed) {
    QString digits;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digits += c;
        else if (u >= 0xFF10 && u <= 0xFF19)
            digits += QChar(u'0' + (u - 0xFF10));
        else
            return std::nullopt;
    }
    if (digits.size() > kGridCellDigits) return std::nullopt;
    return digits;
}

}  // namespace keisan
