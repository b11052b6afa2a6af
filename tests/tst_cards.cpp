// SPDX-License-Identifier: GPL-3.0-or-later
// The 九九カード's rules, without an application object: the stacks and their orders, the
// deck of れんしゅう, the check of a 検定表 cell, and the 81 readings against what pages on
// the 九九 write of them.
#include "core/CardCheck.h"
#include "core/CardStacks.h"
#include "core/Facts.h"
#include "core/KukuReadings.h"

#include <QSet>
#include <QTest>

using namespace keisan;

Q_DECLARE_METATYPE(CardStack)
Q_DECLARE_METATYPE(CardOrder)

namespace {

QStringList texts(const QList<Card>& cards) {
    QStringList out;
    for (const Card& card : cards) out << card.text();
    return out;
}

// The readings as pages on the 九九 write them, copied from them as they stand (the fact,
// then the reading). Each page names some of the 81; every one it names is here.
struct Quoted {
    int left, right;
    const char* reading;
};
// "九九" (文ちゃんの掲示板), https://www.bbs.bun-chan.net/dna_res.cgi?file=112&res=291: the
// 1の段 and the 2の段 in full (its 1 × 8, "いんしちがはち", is a slip of the page for
// いんはちがはち and is left out).
// "九九/大きい順に" (桐生市医師会), http://kiryu.gunma.med.or.jp/2637: 2 × 1 to 2 × 6, 1 × 1, 9 × 9.
// "何となく好きな掛け算九九", https://ameblo.jp/plusad/entry-11948994557.html: 7 × 1 to 7 × 3,
// 7 × 6, 7 × 7, 3 × 6, 2 × 9, 9 × 9.
// "九九の謎", https://babangita.hatenablog.com/entry/2022/11/04/193244: 2 × 2, 3 × 3 (in katakana
// there).
// "九九" (ニコニコ大百科), https://dic.nicovideo.jp/a/%E4%B9%9D%E4%B9%9D: 8 × 8.
// "掛け算九九の読み方", https://lily-juku.com/2021/01/30/kuku/: 5 × 8, 6 × 7.
// "九九", http://kotobakai.seesaa.net/article/8173856.html: 5 × 9 (ごっく), 6 × 7, 6 × 8.
// "九九のいいかたについて" (OKWAVE), https://d3vj4k4n1zwj.cloudfront.net/qa/q3968081.html:
// 1 × 1, 1 × 2, 2 × 2, 2 × 3, 2 × 4, 2 × 5, 3 × 5, 3 × 2.
constexpr Quoted kQuoted[] = {
    {1, 1, "いんいちがいち"},     {1, 2, "いんにがに"},         {1, 3, "いんさんがさん"},
    {1, 4, "いんしがし"},         {1, 5, "いんごがご"},         {1, 6, "いんろくがろく"},
    {1, 7, "いんしちがしち"},     {1, 9, "いんくがく"},         {2, 1, "にいちがに"},
    {2, 2, "ににんがし"},         {2, 3, "にさんがろく"},       {2, 4, "にしがはち"},
    {2, 5, "にごじゅう"},         {2, 6, "にろくじゅうに"},     {2, 7, "にしちじゅうし"},
    {2, 8, "にはちじゅうろく"},   {2, 9, "にくじゅうはち"},     {9, 9, "くくはちじゅういち"},
    {7, 1, "しちいちがしち"},     {7, 2, "しちにじゅうし"},     {7, 3, "しちさんにじゅういち"},
    {7, 6, "しちろくしじゅうに"}, {7, 7, "しちしちしじゅうく"}, {3, 6, "さぶろくじゅうはち"},
    {3, 3, "さざんがく"},         {8, 8, "はっぱろくじゅうし"}, {5, 8, "ごはしじゅう"},
    {6, 7, "ろくしちしじゅうに"}, {5, 9, "ごっくしじゅうご"},   {6, 8, "ろくはしじゅうはち"},
    {3, 5, "さんごじゅうご"},     {3, 2, "さんにがろく"},
};

// The numbers as those pages say them in the 九九: 4 し, 7 しち, 9 く.
const char* const kDigit[] = {"", "いち", "に", "さん", "し", "ご", "ろく", "しち", "はち", "く"};
QString productReading(int n) {
    QString out;
    if (n >= 10) out += QString::fromUtf8(n >= 20 ? kDigit[n / 10] : "") + QStringLiteral("じゅう");
    return out + QString::fromUtf8(kDigit[n % 10]);
}

}  // namespace

class CardsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stacks_data() {
        QTest::addColumn<CardStack>("stack");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("7の段") << CardStack{StackKind::Dan, 7} << 9 << "7 × 1"
                               << "7 × 9";
        QTest::newRow("九九") << CardStack{StackKind::Kuku, 0} << 81 << "1 × 1"
                              << "9 × 9";
        QTest::newRow("たし算 10まで") << CardStack{StackKind::AddWithin10, 0} << 45 << "1 + 1"
                                       << "9 + 1";
        QTest::newRow("くりあがり") << CardStack{StackKind::AddCarry, 0} << 36 << "2 + 9"
                                    << "9 + 9";
        QTest::newRow("ひき算 10まで") << CardStack{StackKind::SubWithin10, 0} << 45 << "2 - 1"
                                       << "10 - 9";
        QTest::newRow("くりさがり") << CardStack{StackKind::SubBorrow, 0} << 36 << "11 - 2"
                                    << "18 - 9";
    }
    // Each stack holds its facts once each, every one a fact of its kind's map.
    void stacks() {
        QFETCH(CardStack, stack);
        QFETCH(int, size);
        const QList<Card> cards = stackCards(stack);
        QCOMPARE(cards.size(), size);
        QTEST(cards.first().text(), "first");
        QTEST(cards.last().text(), "last");
        QSet<QString> seen;
        for (const Card& card : cards) {
            seen.insert(card.text());
            const auto fact = factOfRow(stackSheet(stack), QString::number(card.left), QString::number(card.right));
            QVERIFY2(fact && hasMap(fact->kind), qPrintable(card.text()));
            if (stack.kind == StackKind::AddCarry) QVERIFY(card.answer() >= 11);
            if (stack.kind == StackKind::SubBorrow) QVERIFY(card.left % 10 < card.right && card.answer() <= 9);
            if (stack.kind == StackKind::SubWithin10) QVERIFY(card.left <= 10 && card.answer() >= 1);
        }
        QCOMPARE(seen.size(), size);
    }

    void orders_data() {
        QTest::addColumn<CardOrder>("order");
        QTest::addColumn<QString>("cards");
        QTest::newRow("あがり") << CardOrder::Agari << "7 × 1,7 × 2,7 × 3,7 × 4,7 × 5,7 × 6,7 × 7,7 × 8,7 × 9";
        QTest::newRow("さがり") << CardOrder::Sagari << "7 × 9,7 × 8,7 × 7,7 × 6,7 × 5,7 × 4,7 × 3,7 × 2,7 × 1";
    }
    void orders() {
        QFETCH(CardOrder, order);
        QFETCH(QString, cards);
        const QDate day(2027, 1, 5);
        QCOMPARE(texts(dealtCards({StackKind::Dan, 7}, order, QStringLiteral("はなこ"), day)).join(u','), cards);
    }
    // バラ holds the same cards, mixed, the same all day and another the next day or for
    // another child.
    void baraIsTheDaysOwn() {
        const CardStack dan{StackKind::Dan, 7};
        const QDate day(2027, 1, 5);
        const QStringList today = texts(dealtCards(dan, CardOrder::Bara, QStringLiteral("はなこ"), day));
        QCOMPARE(texts(dealtCards(dan, CardOrder::Bara, QStringLiteral("はなこ"), day)), today);
        QStringList sorted = today;
        sorted.sort();
        QStringList inOrder = texts(stackCards(dan));
        inOrder.sort();
        QCOMPARE(sorted, inOrder);
        QVERIFY(today != texts(stackCards(dan)));
        QVERIFY(texts(dealtCards(dan, CardOrder::Bara, QStringLiteral("はなこ"), day.addDays(1))) != today);
        QVERIFY(texts(dealtCards(dan, CardOrder::Bara, QStringLiteral("たろう"), day)) != today);
        const QList<Card> all = dealtCards({StackKind::Kuku, 0}, CardOrder::Bara, QStringLiteral("はなこ"), day);
        QCOMPARE(all.size(), 81);
    }

    // A wrong card comes back at the end; the stack ends when every card was right once.
    void practiceDeck() {
        PracticeDeck deck(stackCards({StackKind::Dan, 2}).mid(0, 3));
        QStringList shown;
        const QList<bool> answers{true, false, true, false, true};
        for (const bool right : answers) {
            QVERIFY(!deck.finished());
            shown << deck.current().text();
            deck.answered(right);
        }
        QVERIFY(deck.finished());
        QCOMPARE(shown, (QStringList{"2 × 1", "2 × 2", "2 × 3", "2 × 2", "2 × 2"}));
    }

    void check_data() {
        QTest::addColumn<int>("wrongAt");
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("all right in time") << 0 << qint64(29999) << true << "7の段 さがり：ごうかく！ はなまる！";
        QTest::newRow("wrong at the 8th")
            << 8 << qint64(12000) << false << "7の段 さがり：8まいめでまちがえました。もういちど！";
        QTest::newRow("all right, slow") << 0 << qint64(30001) << false
                                         << "7の段 さがり：9まい ぜんぶ できました。30秒より はやく、もういちど！";
    }
    void check() {
        QFETCH(int, wrongAt);
        QFETCH(qint64, milliseconds);
        const CheckOutcome outcome = checkOutcome({7, CheckOrder::Sagari}, 9, wrongAt, milliseconds, 30);
        QTEST(outcome.passed, "passed");
        QTEST(outcome.sentence, "sentence");
    }
    // Which stacks check which cell, and their limits from the goals.
    void checkCells() {
        CheckCell cell;
        QVERIFY(checkCellOf({StackKind::Dan, 7}, CardOrder::Bara, &cell));
        QCOMPARE(cell, (CheckCell{7, CheckOrder::Bara}));
        QVERIFY(checkCellOf({StackKind::Kuku, 0}, CardOrder::Agari, &cell));
        QCOMPARE(cell, (CheckCell{0, CheckOrder::Tooshi}));
        QVERIFY(!checkCellOf({StackKind::Kuku, 0}, CardOrder::Bara, &cell));
        QVERIFY(!checkCellOf({StackKind::AddCarry, 0}, CardOrder::Agari, &cell));
        PracticeGoals goals;
        goals.danSeconds = 45;
        QCOMPARE(checkLimitSeconds({3, CheckOrder::Agari}, goals), 45);
        QCOMPARE(checkLimitSeconds({0, CheckOrder::Tooshi}, goals), 100);
        QCOMPARE(allCheckCells().size(), 28);
    }

    // Every reading the pages give is the table's, written without its space; and all 81
    // follow what the pages say of them: が exactly where the product has one digit, the
    // product said with し, しち and く.
    void readings() {
        for (const Quoted& quoted : kQuoted)
            QCOMPARE(kukuReading(quoted.left, quoted.right).remove(u' '), QString::fromUtf8(quoted.reading));
        QSet<QString> all;
        for (int left = 1; left <= 9; ++left)
            for (int right = 1; right <= 9; ++right) {
                const QString reading = kukuReading(left, right);
                const QStringList parts = reading.split(u' ');
                QCOMPARE(parts.size(), 2);
                const int product = left * right;
                QCOMPARE(parts[0].endsWith(u'が'), product < 10);
                QCOMPARE(parts[1], productReading(product));
                all.insert(reading);
            }
        QCOMPARE(all.size(), 81);
        QCOMPARE(kukuReading(7, 8), QStringLiteral("しちは ごじゅうろく"));
        QCOMPARE(kukuReading(4, 6), QStringLiteral("しろく にじゅうし"));
        QVERIFY(kukuReading(0, 3).isEmpty());
    }
};

QTEST_APPLESS_MAIN(CardsTest)
#include "tst_cards.moc"
