// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardStacks.h"

#include "core/WrittenOrder.h"

#include <algorithm>

namespace keisan {

int Card::answer() const {
    switch (sheet) {
    case Sheet::Addition: return left + right;
    case Sheet::Subtraction: return left - right;
    default: return left * right;
    }
}

QString Card::text() const {
    const QString sign = sheet == Sheet::Addition      ? QStringLiteral("+")
                         : sheet == Sheet::Subtraction ? QStringLiteral("-")
                                                       : QStringLiteral("×");
    return QStringLiteral("%1 %2 %3").arg(left).arg(sign).arg(right);
}

QList<CardStack> allStacks() {
    QList<CardStack> stacks;
    for (int dan = 1; dan <= 9; ++dan) stacks.append({StackKind::Dan, dan});
    for (StackKind kind :
         {StackKind::Kuku, StackKind::AddWithin10, StackKind::AddCarry, StackKind::SubWithin10, StackKind::SubBorrow})
        stacks.append({kind, 0});
    return stacks;
}

QString stackName(CardStack stack) {
    switch (stack.kind) {
    case StackKind::Dan: return QStringLiteral("%1の段").arg(stack.dan);
    case StackKind::Kuku: return QStringLiteral("九九ぜんぶ");
    case StackKind::AddWithin10: return QStringLiteral("たし算 10まで");
    case StackKind::AddCarry: return QStringLiteral("くりあがり");
    case StackKind::SubWithin10: return QStringLiteral("ひき算 10まで");
    case StackKind::SubBorrow: return QStringLiteral("くりさがり");
    }
    return {};
}

Sheet stackSheet(CardStack stack) {
    switch (stack.kind) {
    case StackKind::AddWithin10:
    case StackKind::AddCarry: return Sheet::Addition;
    case StackKind::SubWithin10:
    case StackKind::SubBorrow: return Sheet::Subtraction;
    default: return Sheet::TimesTable;
    }
}

QList<CardOrder> ordersOf(CardStack stack) {
    if (stack.kind == StackKind::Dan) return {CardOrder::Agari, CardOrder::Sagari, CardOrder::Bara};
    return {CardOrder::Agari, CardOrder::Bara};
}

QString orderName(CardStack stack, CardOrder order) {
    switch (order) {
    case CardOrder::Agari:
        return stack.kind == StackKind::Dan ? QStringLiteral("あがり") : QStringLiteral("じゅんばん");
    case CardOrder::Sagari: return QStringLiteral("さがり");
    case CardOrder::Bara: return QStringLiteral("バラ");
    }
    return {};
}

QList<Card> stackCards(CardStack stack) {
    QList<Card> cards;
    const Sheet sheet = stackSheet(stack);
    switch (stack.kind) {
    case StackKind::Dan:
        for (int right = 1; right <= 9; ++right) cards.append({stack.dan, right, sheet});
        break;
    case StackKind::Kuku:
        for (int left = 1; left <= 9; ++left)
            for (int right = 1; right <= 9; ++right) cards.append({left, right, sheet});
        break;
    case StackKind::AddWithin10:
    case StackKind::AddCarry:
        for (int left = 1; left <= 9; ++left)
            for (int right = 1; right <= 9; ++right)
                if ((left + right <= 10) == (stack.kind == StackKind::AddWithin10)) cards.append({left, right, sheet});
        break;
    case StackKind::SubWithin10:
        for (int left = 2; left <= 10; ++left)
            for (int right = 1; right < left; ++right) cards.append({left, right, sheet});
        break;
    case StackKind::SubBorrow:
        for (int left = 11; left <= 18; ++left)
            for (int right = 1; right <= 9; ++right)
                if (left - right <= 9) cards.append({left, right, sheet});
        break;
    }
    return cards;
}

QList<Card> dealtCards(CardStack stack, CardOrder order, const QString& child, const QDate& day) {
    QList<Card> cards = stackCards(stack);
    if (order == CardOrder::Sagari && stack.kind == StackKind::Dan) std::reverse(cards.begin(), cards.end());
    if (order == CardOrder::Bara) {
        QList<int> places;
        for (int i = 0; i < cards.size(); ++i) places.append(i);
        const QString key = child + u'\n' + stackSet(stack, CardOrder::Agari) + u'\n' + day.toString(Qt::ISODate);
        QList<Card> dealt;
        for (const int place : writtenOrdering(places, key)) dealt.append(cards[place]);
        cards = dealt;
    }
    return cards;
}

QString stackSet(CardStack stack, CardOrder order) {
    static const char* const kinds[] = {"dan", "kuku", "add10", "carry", "sub10", "borrow"};
    static const char* const orders[] = {"agari", "sagari", "bara"};
    QString kind = QString::fromLatin1(kinds[static_cast<int>(stack.kind)]);
    if (stack.kind == StackKind::Dan) kind += QString::number(stack.dan);
    return QStringLiteral("cards:%1:%2").arg(kind, QString::fromLatin1(orders[static_cast<int>(order)]));
}

QString stackSetName(CardStack stack, CardOrder order) { return stackName(stack) + u' ' + orderName(stack, order); }

bool checkCellOf(CardStack stack, CardOrder order, CheckCell* cell) {
    if (stack.kind == StackKind::Dan) {
        static const CheckOrder orders[] = {CheckOrder::Agari, CheckOrder::Sagari, CheckOrder::Bara};
        *cell = {stack.dan, orders[static_cast<int>(order)]};
        return true;
    }
    if (stack.kind == StackKind::Kuku && order == CardOrder::Agari) {
        *cell = {0, CheckOrder::Tooshi};
        return true;
    }
    return false;
}

void PracticeDeck::answered(bool right) {
    if (finished()) return;
    if (!right) queue_.append(queue_[next_]);
    ++next_;
}

}  // namespace keisan
