// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stacks of the 九九カード window, the orders they are dealt in, and the rule of
// れんしゅう. Pure rules on Qt Core: the window deals from them, the checks of the 検定表
// (core/CardCheck.h) use the same stacks, and every card is a fact of core/Facts.h.
//
// The stacks, each card "left sign right":
//   a 段 d (1–9)      d × 1 … d × 9 (9 cards)
//   九九              1 × 1 … 9 × 9, by 段 then multiplier (81)
//   たし算 10まで       a + b, a and b 1–9, a + b ≤ 10 (45)
//   くりあがり          a + b, a and b 1–9, a + b ≥ 11 (36)
//   ひき算 10まで       a - b, a 2–10, b 1 to a - 1: differences 1–9 (45)
//   くりさがり          a - b, a 11–18, b 1–9, a - b ≤ 9: the ones of a less than b (36)
// In order, the addition stacks go by the left number then the right, the subtraction
// stacks by the minuend then the subtrahend.
//
// The orders: あがり (in order; a 段 × 1 to × 9), さがり (a 段 × 9 to × 1; the larger
// stacks have none) and バラ, writtenOrdering (core/WrittenOrder.h) of the cards'
// places in order keyed by "<child> LF <stack's set> LF <day, yyyy-MM-dd>": the same all
// day for the same child and stack, another the next day, never a random source.

#include "core/Practice.h"
#include "core/Sheet.h"

#include <QDate>
#include <QList>
#include <QString>

namespace keisan {

enum class StackKind { Dan, Kuku, AddWithin10, AddCarry, SubWithin10, SubBorrow };
enum class CardOrder { Agari, Sagari, Bara };

struct CardStack {
    StackKind kind = StackKind::Dan;
    int dan = 1;  // for StackKind::Dan
    friend bool operator==(const CardStack&, const CardStack&) = default;
};

struct Card {
    int left = 0;
    int right = 0;
    Sheet sheet = Sheet::TimesTable;
    int answer() const;
    // "7 × 8", "8 + 7", "13 - 6", as the sheets write them.
    QString text() const;
    friend bool operator==(const Card&, const Card&) = default;
};

// Every stack, in the order a child is offered them: 1の段 … 9の段, then the larger.
QList<CardStack> allStacks();
// "7の段", "九九ぜんぶ", "たし算 10まで", "くりあがり", "ひき算 10まで", "くりさがり".
QString stackName(CardStack stack);
// The sheet its cards drill: TimesTable for the 九九, Addition, Subtraction.
Sheet stackSheet(CardStack stack);
// The orders a stack is dealt in: あがり, さがり, バラ for a 段; あがり (in order) and
// バラ for the others.
QList<CardOrder> ordersOf(CardStack stack);
// "あがり", "さがり", "バラ"; a larger stack's あがり is "じゅんばん".
QString orderName(CardStack stack, CardOrder order);

// The stack's cards in order.
QList<Card> stackCards(CardStack stack);
// Dealt for the child on the day.
QList<Card> dealtCards(CardStack stack, CardOrder order, const QString& child, const QDate& day);

// What a stack in an order is called in the record: a text that stays the same
// ("cards:dan7:sagari") and its name for a parent ("7の段 さがり").
QString stackSet(CardStack stack, CardOrder order);
QString stackSetName(CardStack stack, CardOrder order);

// The 検定表's cell a stack in an order checks: a 段 in its order, or とおし for the whole
// 九九 in order; none for the other stacks.
bool checkCellOf(CardStack stack, CardOrder order, CheckCell* cell);

// れんしゅう: the cards in their dealt order; a card answered wrong goes to the end and
// comes again; the stack ends when every card was answered right once.
class PracticeDeck final {
public:
    explicit PracticeDeck(QList<Card> cards) : queue_(std::move(cards)) {}
    bool finished() const { return next_ >= queue_.size(); }
    Card current() const { return queue_.value(next_); }
    // How many cards are still to be answered right, this one among them.
    int left() const { return static_cast<int>(queue_.size() - next_); }
    // The current card answered; the next becomes current.
    void answered(bool right);

private:
    QList<Card> queue_;
    qsizetype next_ = 0;
};

}  // namespace keisan
