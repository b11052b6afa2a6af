// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Facts.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <limits>
#include <tuple>

namespace keisan {
namespace {

std::optional<double> operand(const QString& text) {
    const std::optional<double> value = strictTextValue(text);
    // A number beyond a double's range reads as the largest double: no fact.
    if (!value || std::abs(*value) == std::numeric_limits<double>::max()) return std::nullopt;
    return value;
}

bool wholeIn(double value, int low, int high) { return value == std::floor(value) && value >= low && value <= high; }

int kindNumber(FactKind kind) { return static_cast<int>(kind); }

}  // namespace

size_t qHash(const Fact& fact, size_t seed) { return ::qHashMulti(seed, kindNumber(fact.kind), fact.left, fact.right); }

bool factBefore(const Fact& a, const Fact& b) {
    return std::tuple(kindNumber(a.kind), textValue(a.left), textValue(a.right), a.left, a.right) <
           std::tuple(kindNumber(b.kind), textValue(b.left), textValue(b.right), b.left, b.right);
}

QString kindSign(FactKind kind) {
    switch (kind) {
    case FactKind::Addition:
    case FactKind::OtherAddition: return QStringLiteral("+");
    case FactKind::Subtraction: return QStringLiteral("-");
    case FactKind::TimesTable:
    case FactKind::OtherMultiplication: break;
    }
    return QStringLiteral("×");
}

QString factText(const Fact& fact, bool spaced) {
    const QString sign = kindSign(fact.kind);
    return spaced ? fact.left + u' ' + sign + u' ' + fact.right : fact.left + sign + fact.right;
}

QString kindName(FactKind kind) {
    switch (kind) {
    case FactKind::TimesTable: return QStringLiteral("九九");
    case FactKind::Addition: return QStringLiteral("たし算");
    case FactKind::Subtraction: return QStringLiteral("ひき算");
    case FactKind::OtherMultiplication: return QStringLiteral("かけ算");
    case FactKind::OtherAddition: return QStringLiteral("大きい数のたし算");
    }
    return {};
}

Operation operationOf(FactKind kind) {
    switch (kind) {
    case FactKind::Addition:
    case FactKind::OtherAddition: return Operation::Add;
    case FactKind::Subtraction: return Operation::Subtract;
    case FactKind::TimesTable:
    case FactKind::OtherMultiplication: break;
    }
    return Operation::Multiply;
}

Sheet sheetOf(FactKind kind) {
    switch (kind) {
    case FactKind::TimesTable: return Sheet::TimesTable;
    case FactKind::Addition:
    case FactKind::OtherAddition: return Sheet::Addition;
    case FactKind::Subtraction: return Sheet::Subtraction;
    case FactKind::OtherMultiplication: return Sheet::Multiplication;
    }
    return Sheet::TimesTable;
}

int sheetRows(FactKind kind) { return kind == FactKind::TimesTable ? 9 : 6; }

std::optional<Fact> factOfRow(Sheet sheet, const QString& left, const QString& right) {
    if (sheet == Sheet::Division) return std::nullopt;
    const std::optional<double> a = operand(left);
    const std::optional<double> b = operand(right);
    if (!a || !b) return std::nullopt;
    Fact fact{.left = numberText(*a), .right = numberText(*b)};
    switch (sheet) {
    case Sheet::TimesTable:
    case Sheet::Multiplication:
        fact.kind = wholeIn(*a, 1, 9) && wholeIn(*b, 1, 9) ? FactKind::TimesTable : FactKind::OtherMultiplication;
        return fact;
    case Sheet::Addition:
        fact.kind = wholeIn(*a, 0, 9) && wholeIn(*b, 0, 9) ? FactKind::Addition : FactKind::OtherAddition;
        return fact;
    case Sheet::Subtraction:
        if (!wholeIn(*a, 0, 18) || !wholeIn(*b, 0, 9) || !wholeIn(*a - *b, 0, 9)) return std::nullopt;
        fact.kind = FactKind::Subtraction;
        return fact;
    case Sheet::Division: break;
    }
    return std::nullopt;
}

bool isAnswered(const SheetRow& row) {
    if (row.answer.trimmed().isEmpty() || !operand(row.left) || !operand(row.right)) return false;
    if (row.mark != rightMark() && row.mark != wrongMark()) return false;
    return row.correct != failedAnswerText();
}

std::optional<Attempt> attemptOf(Sheet sheet, const SheetRow& row, const QDateTime& gradedAt) {
    if (!isAnswered(row)) return std::nullopt;
    const std::optional<Fact> fact = factOfRow(sheet, row.left, row.right);
    if (!fact) return std::nullopt;
    return Attempt{.fact = *fact, .at = gradedAt, .right = row.mark == rightMark(), .milliseconds = row.milliseconds};
}

QList<Attempt> attemptsOf(const GradedSheet& sheet, const QDateTime& gradedAt) {
    QList<Attempt> attempts;
    if (sheet.grading != Grading::Attempt) return attempts;
    for (const SheetRow& row : sheet.rows) {
        if (std::optional<Attempt> attempt = attemptOf(sheet.sheet, row, gradedAt)) attempts.append(*attempt);
    }
    return attempts;
}

bool isFast(const RecentAttempt& attempt) {
    return attempt.right && attempt.milliseconds >= 0 && attempt.milliseconds <= kFluentMilliseconds;
}

bool isFluent(const QList<RecentAttempt>& recent) {
    QSet<qint64> days;
    for (qsizetype i = std::max<qsizetype>(0, recent.size() - kRecentAttempts); i < recent.size(); ++i) {
        if (isFast(recent[i])) days.insert(recent[i].day.toJulianDay());
    }
    return days.size() >= 2;
}

}  // namespace keisan
