// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' record reached as a parent reaches it, on a real X server with xdotool's
// input: the sheet windows' menu entry and shortcut open "おうちの人へ", recording turned
// on there keeps the next graded sheet for the window to show, and a sheet graded just
// before the program is killed is in the record when it starts again.
#include "TestSupport.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

using namespace keisan;
using namespace keisan::test;

namespace {

// A point of the window's own fill, where no control stands.
QPoint fillPoint(const QWidget* window) {
    for (int y = window->height() - 4; y > 0; y -= 6)
        for (int x = 4; x < window->width(); x += 6)
            if (!window->childAt(x, y)) return {x, y};
    return {};
}

QWidget* parentsWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("おうちの人へ")) return w;
    return nullptr;
}

// A record file under the folder with recording on, as a parent leaves it.
bool recordWithRecordingOn(const QString& file) {
    records::Recorder recorder(file);
    if (!recorder.loadNow()) return false;
    recorder.store()->setRecording(true);
    return recorder.store()->recording();
}

}  // namespace

class RecordingTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuEntryAndShortcutOpenTheWindow_data() { sheetRows(); }
    void menuEntryAndShortcutOpenTheWindow();
    void recordingTurnedOnKeepsTheGradedSheet();
    void printedSheetCarriesTheChild();
    void sheetGradedBeforeAKillIsFound();

private:
    std::unique_ptr<QTemporaryDir> data;
    std::unique_ptr<Program> program;
};

void RecordingTest::initTestCase() {
    if (!onX()) QSKIP("real input needs an X server (run under tests/under-x-server)");
}

void RecordingTest::init() {
    data = std::make_unique<QTemporaryDir>();
    QVERIFY(data->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(data->path()));
}

void RecordingTest::cleanup() {
    // The module keeps one parents' window, over the store of the program that opened it.
    delete parentsWindow();
    program.reset();
    Program::settle();
}

void RecordingTest::menuEntryAndShortcutOpenTheWindow() {
    QFETCH(Sheet, window);
    program = std::make_unique<Program>(Program::kNoHomePage, Program::Start::Active, Program::Paper::Recorded,
                                        Program::Record::Program);
    program->goTo(window);
    QWidget* w = program->sheet();
    QVERIFY(activate(w));
    QVERIFY(!parentsWindow());

    QVERIFY(pressAt(w, fillPoint(w), Qt::RightButton));
    QMenu* menu = nullptr;
    QVERIFY(QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("おうちの人へ...")) entry = a;
    QVERIFY(entry);
    // A click that continues the one that opened the menu is not taken.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    QVERIFY(pressAt(menu, menu->actionGeometry(entry).center()));
    QTRY_VERIFY(parentsWindow());
    QWidget* parents = parentsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(parents));
    // Nothing of the record is written by opening the window.
    QVERIFY(!QFileInfo::exists(records::recordFilePath()));
    parents->close();
    QTRY_VERIFY(!parentsWindow());

    QVERIFY(activate(w));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    QTRY_VERIFY(parentsWindow());
}

void RecordingTest::recordingTurnedOnKeepsTheGradedSheet() {
    program = std::make_unique<Program>(Program::kNoHomePage, Program::Start::Active, Program::Paper::Recorded,
                                        Program::Record::Program);
    program->goTo(Sheet::Addition);
    QWidget* w = program->sheet();
    QVERIFY(activate(w));
    // Graded while recording is off: nothing kept, no file made.
    Program::type(program->left(0), QStringLiteral("3"));
    Program::type(program->right(0), QStringLiteral("4"));
    Program::type(program->answer(0), QStringLiteral("7"));
    QVERIFY(realClick(program->button(Role::Grade)));
    QTRY_COMPARE(program->mark(0)->text(), QStringLiteral("○"));
    QVERIFY(!QFileInfo::exists(records::recordFilePath()));

    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    QTRY_VERIFY(parentsWindow());
    QWidget* parents = parentsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(parents));
    auto* on = parents->findChild<QCheckBox*>();
    QVERIFY(on && on->text() == QStringLiteral("記録をつける") && !on->isChecked());
    // On its box, at the start of the row the layout gives it.
    QVERIFY(xdotool(moveTo(on->mapToGlobal(QPoint(on->height() / 2, on->height() / 2)))
                    << QStringLiteral("click") << QStringLiteral("1")));
    QTRY_VERIFY(on->isChecked());
    QVERIFY(QFileInfo::exists(records::recordFilePath()));

    // The same sheet changed and graded again, then a sheet with a wrong row.
    QVERIFY(activate(w));
    Program::type(program->left(1), QStringLiteral("5"));
    Program::type(program->right(1), QStringLiteral("5"));
    Program::type(program->answer(1), QStringLiteral("9"));
    QVERIFY(realClick(program->button(Role::Grade)));
    QTRY_COMPARE(program->mark(1)->text(), QStringLiteral("×"));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    QTRY_VERIFY(parentsWindow() && parentsWindow()->isActiveWindow());

    records::RecordStore* store = program->programRecorder->store();
    QVERIFY(store);
    const records::ChildSummary summary = store->summary(store->currentChild(), QDate::currentDate());
    QCOMPARE(summary.sheetsEver, 1);
    QCOMPARE(summary.lastFiveWeeks.size(), 35);
    QCOMPARE(summary.lastFiveWeeks.last().sheets, 1);
    QCOMPARE(summary.lastFiveWeeks.last().right, 1);
    // 3 + 4 right on the addition map.
    const records::FactMap& sums = summary.maps[size_t(FactKind::Addition)];
    const auto sum = [](const char* left, const char* right) {
        return Fact{FactKind::Addition, QString::fromLatin1(left), QString::fromLatin1(right)};
    };
    QCOMPARE(sums.facts.value(sum("3", "4")).attempts, 1);
    QCOMPARE(sums.facts.value(sum("3", "4")).wrong, 0);
    QCOMPARE(sums.facts.value(sum("5", "5")).wrong, 1);
    QVERIFY(!sums.facts.contains(sum("2", "2")));
}

// The name line of a printed sheet: the child recorded now, or nothing to write on by hand.
void RecordingTest::printedSheetCarriesTheChild() {
    program = std::make_unique<Program>(Program::kNoHomePage, Program::Start::Active, Program::Paper::Recorded,
                                        Program::Record::Collected);
    for (const QString& child : {QStringLiteral("はなこ"), QString()}) {
        program->recorder.child = child;
        QVERIFY(activate(program->sheet()));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+p")}));
        QTRY_VERIFY(!program->printer.prints.isEmpty());
        QCOMPARE(program->printer.prints.takeLast().sheet.child, child);
    }
}

void RecordingTest::sheetGradedBeforeAKillIsFound() {
    const QString file = records::recordFilePath();
    QVERIFY(recordWithRecordingOn(file));
    // Where the times table's first answer box and さいてんする stand in its window.
    QPoint box, grade;
    {
        Program shown(Program::kNoHomePage, Program::Start::Built);
        QWidget* w = shown.sheet();
        box = shown.answer(0)->mapTo(w, shown.answer(0)->rect().center());
        grade = shown.button(Role::Grade)->mapTo(w, shown.button(Role::Grade)->rect().center());
    }
    Program::settle();

    QProcess keisan;
    keisan.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/keisan"));
    keisan.start();
    QVERIFY(keisan.waitForStarted());
    const auto end = qScopeGuard([&keisan] {
        if (keisan.state() != QProcess::NotRunning) {
            keisan.kill();
            keisan.waitForFinished();
        }
    });
    QString id;
    const auto windowId = [&keisan, &id] {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                      QString::number(keisan.processId()), QStringLiteral("--name"), QStringLiteral(".")});
        search.waitForFinished(5000);
        id = QString::fromLatin1(search.readAllStandardOutput()).split(u'\n').value(0).trimmed();
        return !id.isEmpty();
    };
    (void)QTest::qWaitFor(windowId, 20000);
    QVERIFY2(!id.isEmpty(), "no window of the program");
    QTest::qWait(1000);  // the module loads after the first paint
    const auto at = [&id](QPoint p) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(p.x()),
                           QString::number(p.y())};
    };
    QVERIFY(xdotool(at(box) << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("type")
                            << QStringLiteral("6")));
    const qint64 before = QFileInfo(file + QStringLiteral("-wal")).size();
    QVERIFY(xdotool(at(grade) << QStringLiteral("click") << QStringLiteral("1")));
    // Killed as soon as the sheet reaches the file, just after the marks were drawn.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(file + QStringLiteral("-wal")).size() > before; }, 10000));
    ::kill(pid_t(keisan.processId()), SIGKILL);
    QVERIFY(keisan.waitForFinished(10000));
    QCOMPARE(keisan.exitStatus(), QProcess::CrashExit);

    records::Recorder again(file);
    QVERIFY(again.loadNow());
    const records::ChildSummary summary = again.store()->summary(again.store()->currentChild(), QDate::currentDate());
    QCOMPARE(summary.sheetsEver, 1);
    QCOMPARE(summary.lastFiveWeeks.last().sheets, 1);
}

KEISAN_TEST_MAIN(RecordingTest)
#include "tst_recording.moc"
