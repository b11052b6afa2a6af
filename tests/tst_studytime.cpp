// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFixture.h"
#include "core/TimeOfDay.h"
#include "timer/StudyTimeWindow.h"

#include <QTimer>

using namespace keisan;
using namespace keisan::test;

class StudyTimeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designStateUntilTheFirstTick();
    void countsFromTheTwoTexts();
    void timeButtonOpensOneWindowKeepingItsStart();
    void hiddenWindowKeepsTicking();
    void closingOnlyHides();
};

void StudyTimeTest::designStateUntilTheFirstTick() {
    ManualClock clock;
    clock.time = QTime(8, 5, 9);
    timer::StudyTimeWindow w(clock);
    QCOMPARE(w.windowTitle(), QStringLiteral("じかんだよーん！"));
    QCOMPARE(control<QLabel>(&w, QStringLiteral("Label1"))->text(), QStringLiteral("8:05:09"));
    QCOMPARE(control<QLabel>(&w, QStringLiteral("Label2"))->text(), QStringLiteral("Label2"));
    QCOMPARE(control<QLabel>(&w, QStringLiteral("Label3"))->text(), QStringLiteral("Label3"));
    QCOMPARE(w.geometry(), twipsRect(360, 2250, 4095, 2835));
    auto* timer = control<QTimer>(&w, QStringLiteral("Timer1"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // The first tick, a second later, writes the time now and the time since.
    clock.advance(1);
    QTRY_COMPARE(control<QLabel>(&w, QStringLiteral("Label2"))->text(), QStringLiteral("8:05:10"));
    QCOMPARE(control<QLabel>(&w, QStringLiteral("Label3"))->text(), QStringLiteral("0:00:01"));
}

void StudyTimeTest::countsFromTheTwoTexts() {
    ManualClock clock;
    clock.time = QTime(23, 59, 30);
    timer::StudyTimeWindow w(clock);
    clock.advance(65);  // across midnight
    QTRY_COMPARE(control<QLabel>(&w, QStringLiteral("Label2"))->text(), QStringLiteral("0:00:35"));
    QCOMPARE(control<QLabel>(&w, QStringLiteral("Label3"))->text(), QStringLiteral("0:01:05"));
    clock.advance(3600);
    QTRY_COMPARE(control<QLabel>(&w, QStringLiteral("Label3"))->text(), QStringLiteral("1:01:05"));
}

void StudyTimeTest::timeButtonOpensOneWindowKeepingItsStart() {
    ProgramFixture program;
    program.click("Command16");
    QWidget* first = program.windows.studyTime();
    QVERIFY(first && first->isVisible());
    const QString start = control<QLabel>(first, QStringLiteral("Label1"))->text();
    QCOMPARE(start, QStringLiteral("9:30:00"));

    program.clock.advance(600);
    program.click("Command16");
    QCOMPARE(program.windows.studyTime(), first);
    QCOMPARE(control<QLabel>(first, QStringLiteral("Label1"))->text(), start);

    program.click("Command3");  // to the multiplication window and back
    program.click("Command17");
    program.click("Command16");
    QCOMPARE(program.windows.studyTime(), first);
    QCOMPARE(control<QLabel>(first, QStringLiteral("Label1"))->text(), start);
}

void StudyTimeTest::hiddenWindowKeepsTicking() {
    ProgramFixture program;
    program.click("Command16");
    QWidget* w = program.windows.studyTime();
    QTest::mouseClick(control<QAbstractButton>(w, QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(control<QTimer>(w, QStringLiteral("Timer1"))->isActive());
    program.clock.advance(600);
    QTRY_COMPARE(control<QLabel>(w, QStringLiteral("Label3"))->text(), QStringLiteral("0:10:00"));
    program.click("Command16");
    QVERIFY(w->isVisible());
    QCOMPARE(control<QLabel>(w, QStringLiteral("Label1"))->text(), QStringLiteral("9:30:00"));
}

void StudyTimeTest::closingOnlyHides() {
    ProgramFixture program;
    QSignalSpy ended(&program.windows, &WindowSet::ended);
    program.click("Command16");
    QWidget* w = program.windows.studyTime();
    QVERIFY(!w->close());
    QVERIFY(!w->isVisible());
    QCOMPARE(program.windows.studyTime(), w);
    QCOMPARE(ended.count(), 0);
}

KEISAN_TEST_MAIN(StudyTimeTest)
#include "tst_studytime.moc"
