// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"
#include "core/NumericText.h"

#include <QPushButton>
#include <QScopeGuard>

using namespace keisan;
using namespace keisan::test;

// What may take the input away from the reveal button while the child holds it.
enum class Taker { Preview, Menu, StudyTime, Minimised };
Q_DECLARE_METATYPE(Taker)

// One fixture for every drill window: opens it by its navigation buttons, clicks its
// buttons by what they do and reaches its boxes and labels by their design names.
class DrillTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        program = std::make_unique<Program>(Program::kNoHomePage, Program::Start::Active, Program::Paper::Printed);
    }
    void cleanup() { program.reset(); }

    void designState_data() { windows(); }
    void designState();
    void grading_data();
    void grading();
    void emptySheet_data() { windows(); }
    void emptySheet();
    void overflowFailsOnlyItsRow();
    void revealOnlyWhileTheMouseHolds_data() { windows(); }
    void revealOnlyWhileTheMouseHolds();
    void revealEndsWhenTheHoldEnds_data();
    void revealEndsWhenTheHoldEnds();
    void resetEmptiesEverythingElse_data() { windows(); }
    void resetEmptiesEverythingElse();
    void keypadFollowsTheMarker_data() { windows(); }
    void keypadFollowsTheMarker();
    void keypadKeepsCaretAndSelection();
    void onlyALeftClickMovesTheMarker();
    void longNumberShowsItsStart_data() { windows(); }
    void longNumberShowsItsStart();
    void anyTypedTextIsSafe_data() { windows(); }
    void anyTypedTextIsSafe();

private:
    static void windows() { sheetRows(drillSheets()); }
    QWidget* w() const { return program->sheet(); }
    QLineEdit* answer(int row) const { return program->answer(row); }
    QLabel* marker() const { return program->marker(); }
    QPushButton* key(const QString& caption) const { return program->key(caption); }
    void press(const QString& caption) const { QTest::mouseClick(key(caption), Qt::LeftButton); }
    void type(QLineEdit* box, const QString& text) const { Program::type(box, text); }
    bool division() const { return program->current() == Sheet::Division; }

    std::unique_ptr<Program> program;
};

void DrillTest::designState() {
    QFETCH(Sheet, window);
    program->goTo(window);
    const bool div = division();
    QCOMPARE(program->button(Role::Reveal)->isEnabled(), div);
    QLabel* marker = control<QLabel>(w(), QStringLiteral("Label7"));
    QCOMPARE(marker->text(), QStringLiteral("1"));
    QVERIFY(marker->isVisible());
    QCOMPARE(marker->palette().color(QPalette::WindowText), w()->palette().color(QPalette::Window));
    QCOMPARE(marker->palette().color(QPalette::Window), w()->palette().color(QPalette::Window));
    for (int i = 0; i < 6; ++i) {
        QVERIFY(program->left(i)->text().isEmpty());
        QVERIFY(answer(i)->text().isEmpty());
        QVERIFY(program->mark(i)->text().isEmpty());
        QVERIFY(!program->correct(i)->isVisible());
        QCOMPARE(program->correct(i)->font().pointSizeF(), 15.75);
        QCOMPARE(program->right(i)->font().pointSizeF(), div ? 18.0 : 15.75);
        QCOMPARE(program->left(i)->isEnabled(), !div);
        // Tab moves between answer boxes only.
        QCOMPARE(program->left(i)->focusPolicy() & Qt::TabFocus, 0);
        QVERIFY(answer(i)->focusPolicy() & Qt::TabFocus);
    }
    // The keys lie in front of the keypad frame, the navigation buttons in front of
    // theirs: a click where a key stands reaches the key.
    for (const QString& k : {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("C")}) {
        QPushButton* b = key(k);
        QVERIFY(b);
        QCOMPARE(w()->childAt(b->geometry().center()), b);
    }
    for (const ButtonRow& row : designOf(window).buttons) {
        if (row.role != Role::Navigate && row.role != Role::Quit) continue;
        QAbstractButton* b = program->named(QLatin1String(row.control.name));
        QCOMPARE(w()->childAt(b->geometry().center()), b);
    }
}

void DrillTest::grading_data() {
    QTest::addColumn<Sheet>("window");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("mark");
    // clang-format off
    QTest::newRow("3 - 5 wants -2") << Sheet::Subtraction << "3" << "5" << "-2" << "-2" << "○";
    QTest::newRow("3 - 5 is not 2") << Sheet::Subtraction << "3" << "5" << "2" << "-2" << "×";
    QTest::newRow("1.1 + 2.2 wants 3.3") << Sheet::Addition << "1.1" << "2.2" << "3.3" << "3.3" << "○";
    QTest::newRow("05 is not 5") << Sheet::Addition << "2" << "3" << "05" << "5" << "×";
    QTest::newRow("blank before") << Sheet::Addition << "2" << "3" << " 5" << "5" << "×";
    QTest::newRow("blank after") << Sheet::Addition << "2" << "3" << "5 " << "5" << "×";
    QTest::newRow("full-width five") << Sheet::Addition << "2" << "3" << "５" << "5" << "×";
    QTest::newRow("12abc x 3") << Sheet::Multiplication << "12abc" << "3" << "36" << "36" << "○";
    QTest::newRow("letters read 0") << Sheet::Multiplication << "abc" << "3" << "0" << "0" << "○";
    QTest::newRow("full-width operand") << Sheet::Subtraction << "１０" << "3" << "7" << "7" << "○";
    // clang-format on
}

void DrillTest::grading() {
    QFETCH(Sheet, window);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, typed);
    QFETCH(QString, correct);
    QFETCH(QString, mark);
    program->goTo(window);
    for (int i = 0; i < 6; ++i) {
        type(program->left(i), left);
        type(program->right(i), right);
    }
    type(answer(2), typed);
    QCOMPARE(answer(2)->text(), typed);
    QTest::mouseClick(program->button(Role::Grade), Qt::LeftButton);
    QCOMPARE(program->correct(2)->text(), correct);
    QCOMPARE(program->mark(2)->text(), mark);
    QVERIFY(program->button(Role::Reveal)->isEnabled());
    QCOMPARE(program->sound.count, 1);  // the other rows are wrong: one sound for all
}

void DrillTest::emptySheet() {
    QFETCH(Sheet, window);
    program->goTo(window);
    QTest::mouseClick(program->button(Role::Grade), Qt::LeftButton);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(program->mark(i)->text(), division() ? QStringLiteral("○") : QStringLiteral("×"));
        QCOMPARE(program->correct(i)->text(), division() ? QString() : QStringLiteral("0"));
    }
    QCOMPARE(program->sound.count, division() ? 0 : 1);
    QTest::mouseClick(program->button(Role::Grade), Qt::LeftButton);
    QCOMPARE(program->sound.count, division() ? 0 : 2);  // again for the same sheet

    // All right: no sound. Wrong in the division window: no sound either.
    for (int i = 0; i < 6; ++i) type(answer(i), division() ? QStringLiteral("1") : QStringLiteral("0"));
    QTest::mouseClick(program->button(Role::Grade), Qt::LeftButton);
    QCOMPARE(program->sound.count, division() ? 0 : 2);
    if (division()) QCOMPARE(program->mark(0)->text(), QStringLiteral("×"));
}

void DrillTest::overflowFailsOnlyItsRow() {
    program->goTo(Sheet::Addition);
    type(program->left(1), QStringLiteral("1e308"));
    type(program->right(1), QStringLiteral("1e308"));
    type(answer(1), failedAnswerText());
    for (int i = 0; i < 6; ++i) {
        if (i != 1) type(answer(i), QStringLiteral("0"));
    }
    QTest::mouseClick(program->button(Role::Grade), Qt::LeftButton);
    QCOMPARE(program->mark(1)->text(), QStringLiteral("×"));
    QVERIFY(!program->correct(1)->text().isEmpty());
    QVERIFY(!program->correct(1)->text().contains(QLatin1String("inf"), Qt::CaseInsensitive));
    for (int i = 0; i < 6; ++i) {
        if (i != 1) QCOMPARE(program->mark(i)->text(), QStringLiteral("○"));
    }
    QCOMPARE(program->sound.count, 1);
}

void DrillTest::revealOnlyWhileTheMouseHolds() {
    QFETCH(Sheet, window);
    program->goTo(window);
    QAbstractButton* reveal = program->button(Role::Reveal);
    QTest::mousePress(reveal, Qt::LeftButton);
    QCOMPARE(program->correct(0)->isVisible(), division());  // enabled from the start only there
    QTest::mouseRelease(reveal, Qt::LeftButton);
    QVERIFY(!program->correct(0)->isVisible());

    QTest::mouseClick(program->button(Role::Grade), Qt::LeftButton);
    QTest::mousePress(reveal, Qt::MiddleButton);
    for (int i = 0; i < 6; ++i) QVERIFY(program->correct(i)->isVisible());
    QTest::mouseRelease(reveal, Qt::MiddleButton);
    for (int i = 0; i < 6; ++i) QVERIFY(!program->correct(i)->isVisible());

    QTest::keyClick(reveal, Qt::Key_Space);
    QTest::keyPress(reveal, Qt::Key_Space);
    QVERIFY(!program->correct(0)->isVisible());
    QTest::keyRelease(reveal, Qt::Key_Space);
}

void DrillTest::revealEndsWhenTheHoldEnds_data() {
    QTest::addColumn<Sheet>("window");
    QTest::addColumn<Taker>("taker");
    // The times-table window's reveal button is the same; it is held to the same here.
    const std::pair<const char*, Taker> takers[] = {{"Ctrl+P's preview", Taker::Preview},
                                                    {"a right click's menu", Taker::Menu},
                                                    {"the study-time window", Taker::StudyTime},
                                                    {"minimised", Taker::Minimised}};
    for (const NamedSheet& s : kSheets)
        for (const auto& [takerName, taker] : takers) QTest::addRow("%s, %s", s.name, takerName) << s.sheet << taker;
}

// The answers show only while the button is really held. Through the X server: the
// child holds こたえあわせ; meanwhile something else takes the input (Ctrl+P opens the
// window-modal preview, a right click on the fill opens the print menu, the study-time
// window is activated, the window is minimised); the answers go at once, and stay
// gone after the release lands elsewhere and the other window goes (before, the
// release went to the preview and the answers stayed shown beside new problems).
void DrillTest::revealEndsWhenTheHoldEnds() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs input through an X server");
    QFETCH(Sheet, window);
    QFETCH(Taker, taker);
    // The print preview is the program's own, which takes the focus from the held button.
    if (taker == Taker::Preview)
        program = std::make_unique<Program>(Program::kNoHomePage, Program::Start::Active, Program::Paper::Printed);
    program->goTo(window);
    if (taker == Taker::StudyTime) program->windows.openStudyTime();
    QWidget* sheet = w();
    QVERIFY(activate(sheet));
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QList<QLabel*> answers;
    for (QLabel* label : sheet->findChildren<QLabel*>())
        if (label->objectName().startsWith(QLatin1String("Label4("))) answers << label;
    QCOMPARE(answers.size(), window == Sheet::TimesTable ? 9 : 6);
    const auto shown = [&answers] {
        return std::count_if(answers.begin(), answers.end(), [](QLabel* l) { return l->isVisible(); });
    };
    QVERIFY(realClick(program->button(Role::Grade)));
    QAbstractButton* reveal = program->button(Role::Reveal);
    QTRY_VERIFY(reveal->isEnabled());
    const auto down = [](int button) { return QStringList{QStringLiteral("mousedown"), QString::number(button)}; };
    const auto up = [](int button) { return QStringList{QStringLiteral("mouseup"), QString::number(button)}; };
    // A row that fails half-way lets go of the mouse all the same, for the next row.
    const auto letGo = qScopeGuard([&up] {
        for (int button : {3, 1}) xdotool(up(button));
    });

    QVERIFY(xdotool(moveTo(reveal->mapToGlobal(reveal->rect().center())) << down(1)));
    QTRY_COMPARE(shown(), answers.size());
    const QString sheetId = QString::number(sheet->winId());
    switch (taker) {
    case Taker::Preview:
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+p")}));
        QTRY_VERIFY(QApplication::activeModalWidget());
        QCOMPARE(shown(), 0);
        QTest::qWait(1000);
        QVERIFY(xdotool(up(1)));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        break;
    case Taker::Menu: {
        // Dragged off the button to the window's own fill, where a right click opens the
        // print menu.
        const QPoint fill(sheet->width() - 4, sheet->height() - 4);
        QVERIFY(!qobject_cast<QAbstractButton*>(sheet->childAt(fill)));
        QVERIFY(!qobject_cast<QLineEdit*>(sheet->childAt(fill)));
        QVERIFY(xdotool(moveTo(sheet->mapToGlobal(fill)) << down(3)));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(shown(), 0);
        QVERIFY(xdotool(up(3)));
        QVERIFY(xdotool(up(1)));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        break;
    }
    case Taker::StudyTime: {
        QWidget* studyTime = program->windows.studyTime();
        QVERIFY(xdotool({QStringLiteral("windowactivate"), QString::number(studyTime->winId())}));
        QTRY_COMPARE(QApplication::activeWindow(), studyTime);
        QCOMPARE(shown(), 0);
        QVERIFY(xdotool(up(1)));
        QVERIFY(xdotool({QStringLiteral("windowactivate"), sheetId}));
        break;
    }
    case Taker::Minimised:
        QVERIFY(xdotool({QStringLiteral("windowminimize"), sheetId}));
        QTRY_VERIFY(sheet->isMinimized());
        QCOMPARE(shown(), 0);
        QVERIFY(xdotool(up(1)));
        QVERIFY(xdotool({QStringLiteral("windowactivate"), sheetId}));
        break;
    }
    QTRY_COMPARE(QApplication::activeWindow(), sheet);
    QTest::qWait(100);
    QCOMPARE(shown(), 0);
    QVERIFY(!reveal->isDown());  // not left drawn pressed

    // The next hold shows them again, and its release hides them.
    QVERIFY(realClick(program->button(Role::Grade)));
    QVERIFY(xdotool(moveTo(reveal->mapToGlobal(reveal->rect().center())) << down(1)));
    QTRY_COMPARE(shown(), answers.size());
    QVERIFY(xdotool(up(1)));
    QTRY_COMPARE(shown(), 0);
}

void DrillTest::resetEmptiesEverythingElse() {
    QFETCH(Sheet, window);
    program->goTo(window);
    for (int i = 0; i < 6; ++i) {
        if (!division()) {
            type(program->left(i), QStringLiteral("4"));
            type(program->right(i), QStringLiteral("2"));
        }
        type(answer(i), QStringLiteral("1"));
    }
    QTest::mouseClick(answer(3), Qt::LeftButton);
    QTest::mouseClick(program->button(Role::Grade), Qt::LeftButton);
    QTest::mouseClick(program->button(Role::Reset), Qt::LeftButton);
    for (int i = 0; i < 6; ++i) {
        QVERIFY(program->left(i)->text().isEmpty());
        QVERIFY(program->right(i)->text().isEmpty());
        QVERIFY(answer(i)->text().isEmpty());
        QVERIFY(program->mark(i)->text().isEmpty());
        QVERIFY(program->correct(i)->text().isEmpty());
    }
    QVERIFY(program->button(Role::Reveal)->isEnabled());
    QCOMPARE(marker()->text(), QStringLiteral("4"));
    QTest::mousePress(program->button(Role::Reveal), Qt::LeftButton);
    QVERIFY(program->correct(0)->isVisible());  // six empty labels
    QTest::mouseRelease(program->button(Role::Reveal), Qt::LeftButton);
}

void DrillTest::keypadFollowsTheMarker() {
    QFETCH(Sheet, window);
    program->goTo(window);
    press(QStringLiteral("7"));
    QCOMPARE(answer(0)->text(), QStringLiteral("7"));
    QCOMPARE(QApplication::focusWidget(), answer(0));

    QTest::mouseClick(answer(3), Qt::LeftButton);
    QCOMPARE(marker()->text(), QStringLiteral("4"));
    press(QStringLiteral("1"));
    press(QStringLiteral("2"));
    QCOMPARE(answer(3)->text(), QStringLiteral("12"));

    // Tab and typing move the focus, not the marker.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), answer(4));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QCOMPARE(answer(4)->text(), QStringLiteral("5"));
    press(QStringLiteral("8"));
    QCOMPARE(answer(3)->text(), QStringLiteral("128"));
    QCOMPARE(answer(4)->text(), QStringLiteral("5"));
    QCOMPARE(QApplication::focusWidget(), answer(3));

    // Grading, reset and the aids leave the marker where it was.
    QTest::mouseClick(program->button(Role::Grade), Qt::LeftButton);
    QTest::mouseClick(division() ? program->button(Role::Level) : program->button(Role::Aid), Qt::LeftButton);
    QTest::mouseClick(program->button(Role::Reset), Qt::LeftButton);
    press(QStringLiteral("9"));
    QCOMPARE(answer(3)->text(), QStringLiteral("9"));
}

void DrillTest::keypadKeepsCaretAndSelection() {
    program->goTo(Sheet::Subtraction);
    QLineEdit* box = answer(1);
    type(box, QStringLiteral("25"));
    const auto keys = [](QKeySequence::StandardKey k) { QTest::keySequence(QApplication::focusWidget(), k); };
    keys(QKeySequence::SelectAll);
    press(QStringLiteral("3"));
    QCOMPARE(box->text(), QStringLiteral("3"));
    QCOMPARE(box->cursorPosition(), 1);
    QVERIFY(!box->hasSelectedText());

    type(box, QStringLiteral("25"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);  // the caret between the digits
    press(QStringLiteral("0"));
    QCOMPARE(box->text(), QStringLiteral("205"));
    press(QStringLiteral("4"));
    QCOMPARE(box->text(), QStringLiteral("2045"));

    // A selection made backwards survives the key taking the focus, too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
    press(QStringLiteral("6"));
    QCOMPARE(box->text(), QStringLiteral("265"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    press(QStringLiteral("C"));
    QCOMPARE(box->text(), QString());
    QCOMPARE(QApplication::focusWidget(), box);
}

void DrillTest::onlyALeftClickMovesTheMarker() {
    program->goTo(Sheet::Multiplication);
    QTest::mouseClick(answer(3), Qt::RightButton);
    QTest::mouseClick(answer(4), Qt::MiddleButton);
    QTest::mousePress(answer(5), Qt::LeftButton);  // pressed, not yet released
    QCOMPARE(marker()->text(), QStringLiteral("1"));
    QTest::mouseRelease(answer(5), Qt::LeftButton);
    QCOMPARE(marker()->text(), QStringLiteral("6"));
    press(QStringLiteral("5"));
    QCOMPARE(answer(5)->text(), QStringLiteral("5"));
}

// A number longer than its box reads from its first digit once the box has lost the
// focus, whoever wrote it: the keyboard, an aid, the keypad. Before, the box showed the
// end of it: 100000 read "00000". With the focus the box scrolls with the caret as ever,
// and the keypad still writes where the child left the caret.
void DrillTest::longNumberShowsItsStart() {
    QFETCH(Sheet, window);
    program->goTo(window);
    const QString longNumber = QStringLiteral("1234567890");
    type(answer(0), longNumber);
    QCOMPARE(answer(0)->cursorPosition(), longNumber.size());
    if (!division()) {
        type(program->left(0), QStringLiteral("100000"));
        type(program->right(0), longNumber);
    }
    QTest::mouseClick(answer(1), Qt::LeftButton);
    QCOMPARE(shownFrom(answer(0)), QStringLiteral("start"));
    if (!division()) {
        QCOMPARE(shownFrom(program->left(0)), QStringLiteral("start"));
        QCOMPARE(shownFrom(program->right(0)), QStringLiteral("start"));
        // An aid adds its steps to a long operand and writes it anew.
        const QStringList before{program->left(0)->text(), program->right(0)->text()};
        QTest::mouseClick(program->button(Role::Aid), Qt::LeftButton);
        int rewritten = 0;
        for (QLineEdit* box : {program->left(0), program->right(0)}) {
            if (before.contains(box->text())) continue;
            ++rewritten;
            QCOMPARE(shownFrom(box), QStringLiteral("start"));
        }
        QVERIFY(rewritten > 0);
    }

    // The caret between the third and fourth digit; the keypad writes there, and the
    // box, focused by the key, shows the caret; left for another box, its start again.
    type(answer(2), longNumber);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    press(QStringLiteral("0"));
    QCOMPARE(answer(2)->text(), QStringLiteral("12304567890"));
    QCOMPARE(QApplication::focusWidget(), answer(2));
    QCOMPARE(answer(2)->cursorPosition(), 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(shownFrom(answer(2)), QStringLiteral("start"));
    press(QStringLiteral("5"));  // the marker still names row 2: its kept caret
    QCOMPARE(answer(2)->text(), QStringLiteral("123054567890"));
    QCOMPARE(answer(2)->cursorPosition(), 5);
    // A selection made backwards, kept while a key has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::mouseClick(answer(5), Qt::LeftButton);
    QCOMPARE(shownFrom(answer(2)), QStringLiteral("start"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), answer(2));
    QCOMPARE(answer(2)->selectedText(), QStringLiteral("7890"));
    QCOMPARE(answer(2)->cursorPosition(), 8);
}

void DrillTest::anyTypedTextIsSafe() {
    QFETCH(Sheet, window);
    program->goTo(window);
    const QStringList texts{QStringLiteral("1e308"), QStringLiteral("-1e308"), QStringLiteral("1e999"),
                            QStringLiteral("-"),     QStringLiteral("."),      QStringLiteral("abc"),
                            QStringLiteral("１２"),  QStringLiteral("  "),     QString(200, u'9'),
                            QString(200, u'x')};
    QList<QPushButton*> buttons;
    for (QPushButton* b : w()->findChildren<QPushButton*>()) {
        const QString t = b->text();
        if (t != QStringLiteral("終わる") && t != QStringLiteral("ホームページ") && t != QStringLiteral("九九") &&
            !t.endsWith(QStringLiteral("に行く")))
            buttons << b;
    }
    for (const QString& text : texts) {
        for (int i = 0; i < 6; ++i) {
            if (!division()) {
                type(program->left(i), text);
                type(program->right(i), i % 2 ? text : QStringLiteral("1e308"));
            }
            type(answer(i), text);
        }
        for (QPushButton* b : buttons) QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(program->button(Role::Grade), Qt::LeftButton);
        for (int i = 0; i < 6; ++i) {
            for (const QString& shown :
                 {program->left(i)->text(), program->right(i)->text(), program->correct(i)->text()}) {
                QVERIFY2(!shown.contains(QLatin1String("inf"), Qt::CaseInsensitive), qPrintable(shown));
                QVERIFY2(!shown.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(shown));
            }
        }
    }
}

KEISAN_TEST_MAIN(DrillTest)
#include "tst_drill.moc"
