// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include <QProcess>
#include "core/TimeOfDay.h"
#include "studytime/StudyTimeWindow.h"

#include <QScreen>
#include <QTimer>

using namespace keisan;
using namespace keisan::test;

// Holds the study-time window to a clock that moves only when a test moves it, while the window's
// own one-second timer runs in real time. The first two tests build the window alone; the others
// open it with a sheet's じかん button and expect one window with one start text through repeated
// presses, changes of sheet, hiding, closing and minimising. Texts that depend on a tick are
// polled with QTRY_COMPARE, which runs the event loop until the timer has fired.
class StudyTimeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designStateUntilTheFirstTick();
    void countsFromTheTwoTexts();
    void timeButtonOpensOneWindowKeepingItsStart();
    void hiddenWindowKeepsTicking();
    void closingOnlyHides();
    void minimisedWindowComesBack_data();
    void minimisedWindowComesBack();
};

void StudyTimeTest::designStateUntilTheFirstTick() {
    ManualClock clock;
    clock.time = QTime(8, 5, 9);
    // The window goes on reading this clock after it is built, so the clock is declared first and
    // therefore destroyed last.
    studytime::StudyTimeWindow w(clock);
    QCOMPARE(w.windowTitle(), QStringLiteral("じかんだよーん！"));
    QCOMPARE(control<QLabel>(&w, QStringLiteral("Label1"))->text(), QStringLiteral("8:05:09"));
    // No event loop has run yet, so no tick has replaced the two design captions.
    QCOMPARE(control<QLabel>(&w, QStringLiteral("Label2"))->text(), QStringLiteral("Label2"));
    QCOMPARE(control<QLabel>(&w, QStringLiteral("Label3"))->text(), QStringLiteral("Label3"));
    QCOMPARE(w.geometry(), twipsRect(360, 2250, 4095, 2835));
    auto* timer = control<QTimer>(&w, QStringLiteral("Timer1"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // The first tick, a second later, writes the time now and the time since.
    clock.advance(1);
    QTRY_COMPARE(control<QLabel>(&w, QStringLiteral("Label2"))->text(), QStringLiteral("8:05:10"));
    // A plain compare is enough here: the tick that changed Label2 has written Label3 too.
    QCOMPARE(control<QLabel>(&w, QStringLiteral("Label3"))->text(), QStringLiteral("0:00:01"));
}

void StudyTimeTest::countsFromTheTwoTexts() {
    ManualClock clock;
    clock.time = QTime(23, 59, 30);
    studytime::StudyTimeWindow w(clock);
    clock.advance(65);  // across midnight
    // The time now is smaller than the start: 35 s less 86370 s is -86335 s, and one day (86400 s)
    // more gives the 65 s expected below.
    QTRY_COMPARE(studyNow(&w)->text(), QStringLiteral("0:00:35"));
    QCOMPARE(studied(&w)->text(), QStringLiteral("0:01:05"));
    clock.advance(3600);
    QTRY_COMPARE(studied(&w)->text(), QStringLiteral("1:01:05"));
}

void StudyTimeTest::timeButtonOpensOneWindowKeepingItsStart() {
    Program program;
    program.click(Role::Time);
    QWidget* first = program.windows.studyTime();
    QVERIFY(first && first->isVisible());
    const QString start = studyStart(first)->text();
    QCOMPARE(start, QStringLiteral("9:30:00"));

    // Ten minutes on, a window built anew or started again would show 9:40:00 as its start.
    program.clock.advance(600);
    program.click(Role::Time);
    QCOMPARE(program.windows.studyTime(), first);
    QCOMPARE(studyStart(first)->text(), start);

    program.goTo(Sheet::Multiplication);  // and back
    program.goTo(Sheet::TimesTable);
    program.click(Role::Time);
    QCOMPARE(program.windows.studyTime(), first);
    QCOMPARE(studyStart(first)->text(), start);
}

void StudyTimeTest::hiddenWindowKeepsTicking() {
    Program program;
    program.click(Role::Time);
    QWidget* w = program.windows.studyTime();
    QTest::mouseClick(studyHide(w), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(control<QTimer>(w, QStringLiteral("Timer1"))->isActive());
    // Compared while the window is still hidden: a timer that stopped with hiding would leave the
    // old text.
    program.clock.advance(600);
    QTRY_COMPARE(studied(w)->text(), QStringLiteral("0:10:00"));
    program.click(Role::Time);
    QVERIFY(w->isVisible());
    QCOMPARE(studyStart(w)->text(), QStringLiteral("9:30:00"));
}

void StudyTimeTest::closingOnlyHides() {
    Program program;
    QSignalSpy ended(&program.windows, &WindowSet::ended);
    program.click(Role::Time);
    QWidget* w = program.windows.studyTime();
    // close() returns false when the widget refuses its close event, yet the window must be gone
    // from the screen.
    QVERIFY(!w->close());
    QVERIFY(!w->isVisible());
    QCOMPARE(program.windows.studyTime(), w);
    QCOMPARE(ended.count(), 0);
}

void StudyTimeTest::minimisedWindowComesBack_data() {
    QTest::addColumn<bool>("toAddition");  // else じかん
    QTest::newRow("じかん") << false;
    QTest::newRow("たし算に行く") << true;
}

// A window manager that ignores the frame hints (openbox) lets the child minimise the
// study-time window; with no taskbar, only the program can bring it back: un-minimised,
// mapped, on top of the others, on the screen.
void StudyTimeTest::minimisedWindowComesBack() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a window manager");
    QFETCH(bool, toAddition);
    Program program;
    program.goTo(Sheet::Subtraction);
    QVERIFY(QTest::qWaitForWindowExposed(program.sheet()));
    QVERIFY(realClick(program.button(Role::Time)));
    QWidget* w = program.windows.studyTime();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString id = QStringLiteral("0x%1").arg(w->winId(), 0, 16);
    // Asks the X server, not Qt, for the window's state. If xwininfo fails the text is empty,
    // which matches neither state waited for below.
    const auto mapState = [&id] {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        info.waitForFinished();
        return QString::fromUtf8(info.readAllStandardOutput())
            .section(QLatin1String("Map State: "), 1)
            .section(u'\n', 0, 0);
    };
    QVERIFY(xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), id}));
    // Without this wait the checks below could pass on a window that never was minimised.
    QTRY_COMPARE(mapState(), QStringLiteral("IsUnMapped"));

    QVERIFY(realClick(toAddition ? program.navigation(Sheet::Addition) : program.button(Role::Time)));
    QTRY_COMPARE(mapState(), QStringLiteral("IsViewable"));
    QTRY_VERIFY(!w->isMinimized());
    // In front of every window but the addition window that it came with, which its
    // opening shows after it.
    const QString addition =
        toAddition ? QStringLiteral(", 0x%1").arg(program.sheet()->winId(), 0, 16) : QStringLiteral("none");
    // This property lists windows from bottom to top, so the last id is the topmost window. The
    // addition window's entry is cut out first; in the じかん row "none" removes nothing.
    QTRY_VERIFY(xProperty(nullptr, "_NET_CLIENT_LIST_STACKING").remove(addition).endsWith(id));
    const QPoint inside = w->mapToGlobal(QPoint(3, 3));
    // One pixel just inside the window's corner, read from the screen, shows that the window is
    // really drawn there and not covered.
    QTRY_COMPARE(
        QGuiApplication::primaryScreen()->grabWindow(0, inside.x(), inside.y(), 1, 1).toImage().pixelColor(0, 0),
        QColor(255, 128, 128));
    QCOMPARE(studyStart(w)->text(), QStringLiteral("9:30:00"));
}

KEISAN_TEST_MAIN(StudyTimeTest)
#include "tst_studytime.moc"
