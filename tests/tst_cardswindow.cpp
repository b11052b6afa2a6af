// SPDX-License-Identifier: GPL-3.0-or-later
// The 九九カード window driven as a child and a parent drive it: choices picked in their
// lists, はじめる clicked, answers typed into the focused box (or committed full-width by an
// input method), ○ and × pressed; the card read as the accessibility tree gives it. What
// a finished stack hands the keeper, the stamps of the 検定表 and the pages printed.
#include "TestSupport.h"
#include "cards/CardsWindow.h"
#include "core/CardCheck.h"
#include "core/KukuReadings.h"
#include "support/PdfText.h"
#include "ui/CheckTablePainter.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>

using namespace keisan;
using namespace keisan::test;

namespace {

// A keeper that collects the runs and sets the goals a test wants.
class TestKeeper final : public PracticeKeeper {
public:
    QString practisingChild() const override { return QStringLiteral("はなこ"); }
    void kept(const PracticeRun& run) override { runs_ << run; }
    qint64 bestTime(const QString&) const override { return -1; }
    QList<PracticeEntry> runs(const QString&) const override { return {}; }
    QList<CheckStamp> checkStamps() const override { return stamps; }
    PracticeGoals goals() const override { return goalsSet; }
    QList<PracticeRun> runs_;
    QList<CheckStamp> stamps;
    PracticeGoals goalsSet;
};

// The card as the accessibility tree reads it.
QString cardRead(const QWidget* window) {
    auto* card = window->findChild<QLabel*>(QStringLiteral("card"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(card);
    return face ? face->text(QAccessible::Name) : QString();
}

// Picks an item of a list by a click into the list that opens.
void pick(QWidget* window, const char* name, const QString& item) {
    auto* box = window->findChild<QComboBox*>(QString::fromLatin1(name));
    QVERIFY(box);
    const int index = box->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    if (box->currentIndex() == index) return;
    QVERIFY(press(box));
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QRect rect = view->visualRect(box->model()->index(index, 0));
    // Not so soon that the list takes the click for the rest of the one that opened it.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QVERIFY(pressAt(view->viewport(), rect.center()));
    QTRY_COMPARE(box->currentIndex(), index);
    QTRY_VERIFY(!view->isVisible());
}

QPushButton* buttonNamed(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Types an answer into the box that has the focus and turns to the next card.
void answer(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->objectName() == QLatin1String("answer"));
    if (onX()) {
        // Through the X server, so that the keys carry its times.
        QVERIFY(xdotool({"type", "--delay", "20", text}));
        QVERIFY(xdotool({"key", "Return"}));
        QTRY_VERIFY(qobject_cast<QLineEdit*>(focus)->text().isEmpty());
        return;
    }
    QTest::keyClicks(focus, text);
    QTest::keyClick(focus, Qt::Key_Return);
}

// The product of the card shown.
QString productOf(const QString& card) {
    const QStringList parts = card.split(u' ');
    if (parts.size() != 3) return {};
    const int a = parts[0].toInt(), b = parts[2].toInt();
    return QString::number(parts[1] == u"+" ? a + b : parts[1] == u"-" ? a - b : a * b);
}

}  // namespace

class CardsWindowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        keeper = std::make_unique<TestKeeper>();
        window = std::make_unique<cards::CardsWindow>(*keeper, printer);
        QVERIFY(activate(window.get()));
    }
    void cleanup() { window.reset(); }

    void orders_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("cards");
        QStringList up, down;
        for (int i = 1; i <= 9; ++i)
            up << QStringLiteral("6 × %1").arg(i), down.prepend(QStringLiteral("6 × %1").arg(i));
        QTest::newRow("あがり") << "あがり" << up;
        QTest::newRow("さがり") << "さがり" << down;
        QStringList bara;
        for (const Card& card : dealtCards({StackKind::Dan, 6}, CardOrder::Bara, "はなこ", QDate::currentDate()))
            bara << card.text();
        QTest::newRow("バラ") << "バラ" << bara;
    }
    // The cards come in the order chosen, each read through the accessibility tree; the
    // keeper gets a stack's run with every answer and its own time.
    void orders() {
        QFETCH(QString, order);
        pick(window.get(), "stackChoice", "6の段");
        pick(window.get(), "orderChoice", order);
        QVERIFY(press(buttonNamed(window.get(), "startButton")));
        QStringList read;
        for (int i = 0; i < 9; ++i) {
            read << cardRead(window.get());
            answer(productOf(read.last()));
        }
        QTEST(read, "cards");
        QCOMPARE(keeper->runs_.size(), 1);
        const PracticeRun& run = keeper->runs_[0];
        QCOMPARE(run.kind, PracticeKind::Cards);
        QCOMPARE(run.sheet, Sheet::TimesTable);
        QCOMPARE(run.answers.size(), 9);
        QCOMPARE(run.wrong, 0);
        QVERIFY(!run.check);
        qint64 sum = 0;
        for (const SheetRow& row : run.answers) sum += row.milliseconds;
        QCOMPARE(sum, run.milliseconds);
    }

    // れんしゅう: a wrong answer shows the right one for a moment and the card comes back at
    // the end; a full-width answer committed by an input method counts.
    void practiceBringsAWrongCardBack() {
        pick(window.get(), "stackChoice", "3の段");
        QVERIFY(press(buttonNamed(window.get(), "startButton")));
        QCOMPARE(cardRead(window.get()), QStringLiteral("3 × 1"));
        answer("4");
        auto* message = window->findChild<QLabel*>(QStringLiteral("message"));
        QCOMPARE(message->text(), QStringLiteral("3 × 1 = 3"));
        QTRY_VERIFY_WITH_TIMEOUT(message->text().isEmpty(), 3000);
        QCOMPARE(cardRead(window.get()), QStringLiteral("3 × 2"));
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("answer"));
        Program::commit(box, QStringLiteral("６"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (int i = 3; i <= 9; ++i) answer(QString::number(3 * i));
        QCOMPARE(cardRead(window.get()), QStringLiteral("3 × 1"));
        answer("3");
        QCOMPARE(keeper->runs_.size(), 1);
        const PracticeRun& run = keeper->runs_[0];
        QCOMPARE(run.answers.size(), 10);
        QCOMPARE(run.wrong, 1);
        QCOMPARE(run.answers[0].mark, QStringLiteral("×"));
        QCOMPARE(run.answers[1].answer, QStringLiteral("６"));
        QCOMPARE(run.answers[1].mark, QStringLiteral("○"));
    }

    // けんてい: all nine right in time passes the cell and stamps it; a wrong card ends the
    // check with how far it got.
    void checkPassesAndStamps() {
        pick(window.get(), "stackChoice", "7の段");
        pick(window.get(), "orderChoice", "さがり");
        pick(window.get(), "modeChoice", "けんてい");
        QVERIFY(press(buttonNamed(window.get(), "startButton")));
        for (int i = 9; i >= 1; --i) answer(QString::number(7 * i));
        QCOMPARE(keeper->runs_.size(), 1);
        QCOMPARE(keeper->runs_[0].check, (CheckCell{7, CheckOrder::Sagari}));
        QVERIFY(keeper->runs_[0].passed);
        QVERIFY(stampOf(window->stamps(), {7, CheckOrder::Sagari}));
        QCOMPARE(window->stamps().first().passedOn, QDate::currentDate());

        QVERIFY(press(buttonNamed(window.get(), "startButton")));
        for (int i = 9; i >= 3; --i) answer(QString::number(7 * i));
        answer("15");
        QCOMPARE(keeper->runs_.size(), 2);
        QVERIFY(!keeper->runs_[1].passed);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("message"))->text(),
                 QStringLiteral("7の段 さがり：8まいめでまちがえました。もういちど！"));
    }

    // A check answered all right but slower than the limit fails it.
    void slowCheckFails() {
        keeper->goalsSet.danSeconds = 10;
        pick(window.get(), "stackChoice", "2の段");
        pick(window.get(), "modeChoice", "けんてい");
        QVERIFY(press(buttonNamed(window.get(), "startButton")));
        for (int i = 1; i <= 9; ++i) {
            QTest::qWait(1150);
            answer(QString::number(2 * i));
        }
        QCOMPARE(keeper->runs_.size(), 1);
        QVERIFY(keeper->runs_[0].milliseconds > 10000);
        QVERIFY(!keeper->runs_[0].passed);
        QVERIFY(!stampOf(window->stamps(), {2, CheckOrder::Agari}));
    }

    // おうちの人がきく: the card shows its reading; ○ by key and by click passes the cell.
    void oralCheckPasses() {
        pick(window.get(), "stackChoice", "8の段");
        pick(window.get(), "modeChoice", "おうちの人がきく");
        QVERIFY(press(buttonNamed(window.get(), "startButton")));
        auto* reading = window->findChild<QLabel*>(QStringLiteral("reading"));
        for (int i = 1; i <= 9; ++i) {
            QCOMPARE(cardRead(window.get()), QStringLiteral("8 × %1").arg(i));
            QCOMPARE(reading->text(), kukuReading(8, i));
            if (i == 5)
                QVERIFY(press(buttonNamed(window.get(), "rightButton")));
            else if (onX())
                QVERIFY(xdotool({"key", "j"}));
            else
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_J);
            if (i < 9) QTRY_COMPARE(cardRead(window.get()), QStringLiteral("8 × %1").arg(i + 1));
        }
        QTRY_COMPARE(keeper->runs_.size(), 1);
        QVERIFY(keeper->runs_[0].oral);
        QVERIFY(keeper->runs_[0].passed);
        QVERIFY(stampOf(window->stamps(), {8, CheckOrder::Agari}));
    }

    // The printed 検定表 names the child and dates its stamps; with every cell passed a 合格証
    // follows with the とおし time.
    void printedTable() {
        QDate day(2027, 1, 5);
        for (const CheckCell cell : allCheckCells())
            keeper->stamps << CheckStamp{cell, day, cell.order == CheckOrder::Tooshi ? 95000 : 20000};
        QVERIFY(press(buttonNamed(window.get(), "printButton")));
        QCOMPARE(printer.pagePrints.size(), 1);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("check.pdf"));
        {
            QPdfWriter pdf(file);
            QVERIFY(printer.pagePrints[0].paint(pdf));
        }
        const QString table = pageText(file, 1);
        QVERIFY2(table.contains(QStringLiteral("はなこさんの 九九けんてい")), qPrintable(table));
        QVERIFY(table.contains(QStringLiteral("7の段")));
        QVERIFY(table.contains(QStringLiteral("1/5")));
        const QString certificate = pageText(file, 2);
        QVERIFY2(certificate.contains(QStringLiteral("ごうかくしょう")), qPrintable(certificate));
        QVERIFY(certificate.contains(QStringLiteral("はなこ")));
        QVERIFY(certificate.contains(QStringLiteral("1分35秒")));
        QVERIFY(certificate.contains(QStringLiteral("2027年1月5日")));
        // Every word of the 合格証 inside its frames.
        const QString boxes = poppler(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("2"),
                                       QStringLiteral("-l"), QStringLiteral("2"), file, QStringLiteral("-")});
        const QRegularExpressionMatch page =
            QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(boxes);
        QVERIFY2(page.hasMatch(), qPrintable(boxes));
        const double width = page.captured(1).toDouble(), height = page.captured(2).toDouble();
        const QRectF inside(width * 0.09, width * 0.09, width * 0.82, height - width * 0.18);
        int words = 0;
        auto word =
            QRegularExpression(
                QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"))
                .globalMatch(boxes);
        while (word.hasNext()) {
            const QRegularExpressionMatch w = word.next();
            const QRectF box(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                             QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()));
            QVERIFY2(inside.contains(box), qPrintable(w.captured(5)));
            ++words;
        }
        QVERIFY(words > 5);
    }

    // The menu of a sheet window opens the window.
    void openedFromTheProgram() {
        Program program;
        program.windows.openPractice(PracticeWindow::Cards);
        QWidget* cards = program.windows.practice(PracticeWindow::Cards);
        QVERIFY(cards && cards->isVisible());
        QCOMPARE(cards->windowTitle(), QStringLiteral("九九カード"));
        // Centred like the sheet windows, and on a screen of 1024 × 600 or more (the
        // offscreen platform's is smaller) its frame on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(cards));
        const QRect screen = cards->screen()->availableGeometry();
        const auto centred = [&] {
            const QPoint off = cards->geometry().center() - screen.center();
            return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
        };
        QTRY_VERIFY(centred());
        if (screen.width() >= 1024 && screen.height() >= 600) QVERIFY(screen.contains(cards->frameGeometry()));
    }

private:
    RecordingPrinter printer;
    std::unique_ptr<TestKeeper> keeper;
    std::unique_ptr<cards::CardsWindow> window;
};

KEISAN_TEST_MAIN(CardsWindowTest)
#include "tst_cardswindow.moc"
