// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' record reached as a parent reaches it, on a real X server with xdotool's
// input: the sheet windows' menu entry and shortcut open "おうちの人へ", whose report goes
// to the sheet windows' printer, recording turned on there keeps the next graded sheet for
// the window to show, a sheet graded just before the program is killed is in the record
// when it starts again, and with two children or more the program asks at start who is
// practising and records for that child.
#include "TestSupport.h"
#include "support/ParentsDriver.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <csignal>
#include <memory>

using namespace keisan;
using namespace keisan::test;

namespace {

// The program built beside the test, started as a desktop starts it; killed at the end of
// the test if it still runs.
struct RunningProgram {
    QProcess process;
    RunningProgram() {
        process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/keisan"));
        process.start();
    }
    ~RunningProgram() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished();
    }
};

// A record file under the folder with recording on, as a parent leaves it: for こども,
// and the other children named, the current one named last.
bool recordWithRecordingOn(const QString& file, const QStringList& others = {}, const QString& current = {}) {
    records::Recorder recorder(file);
    if (!recorder.loadNow()) return false;
    recorder.store()->setRecording(true);
    for (const QString& child : others)
        if (!recorder.store()->addChild(child)) return false;
    if (!current.isEmpty()) recorder.store()->setCurrentChild(current);
    return recorder.store()->recording() && recorder.store()->children().size() == others.size() + 1;
}

const QString kChooserTitle = QStringLiteral("だれがするの？");

QDialog* chooser() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == kChooserTitle) return qobject_cast<QDialog*>(w);
    return nullptr;
}

QPushButton* nameButton(const QWidget* chooser, const QString& child) {
    for (auto* button : chooser->findChildren<QPushButton*>())
        if (button->property("child").toString() == child) return button;
    return nullptr;
}

// xdotool's answer, one line an entry.
QStringList xdotoolSays(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(5000);
    return QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The program's visible windows, or those of them with that title.
QStringList windowsOf(const QProcess& program, const QString& title = {}) {
    QStringList found;
    for (const QString& id :
         xdotoolSays({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                      QString::number(program.processId()), QStringLiteral("--name"), QStringLiteral(".")}))
        if (title.isEmpty() || xdotoolSays({QStringLiteral("getwindowname"), id}).value(0) == title) found << id;
    return found;
}

QString activeWindow() { return xdotoolSays({QStringLiteral("getactivewindow")}).value(0); }

QStringList clickIn(const QString& window, QPoint at) {
    return {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
            QString::number(at.y())};
}

// Where the times table's first answer box and さいてんする stand in its window.
struct GradePoints {
    QPoint box, grade;
};
GradePoints gradePoints() {
    GradePoints points;
    {
        Program shown(Program::kNoHomePage, Program::Start::Built);
        QWidget* w = shown.sheet();
        points.box = shown.answer(0)->mapTo(w, shown.answer(0)->rect().center());
        points.grade = shown.button(Role::Grade)->mapTo(w, shown.button(Role::Grade)->rect().center());
    }
    Program::settle();
    return points;
}

// The real program started, its window found, and `sheets` sheets graded in it with
// xdotool's input: each time a digit more in the first answer box, and さいてんする.
// Returns once the last sheet has reached the log (or, when the file cannot take it,
// once the last click is made).
enum class Log { Reached, NotReached };
bool gradeInTheProgram(RunningProgram& program, const GradePoints& points, int sheets = 1, Log log = Log::Reached) {
    QProcess& keisan = program.process;
    if (!keisan.waitForStarted()) return false;
    QString id;
    (void)QTest::qWaitFor([&] { return !(id = windowsOf(keisan).value(0)).isEmpty(); }, 20000);
    if (id.isEmpty()) {
        qWarning("no window of the program");
        return false;
    }
    QTest::qWait(1000);  // the module loads after the first paint
    const QString wal = records::recordFilePath() + QStringLiteral("-wal");
    for (int n = 0; n < sheets; ++n) {
        if (!xdotool(clickIn(id, points.box) << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("type")
                                             << QString::number(n % 10)))
            return false;
        const auto written = [&wal] { return std::pair(QFileInfo(wal).size(), QFileInfo(wal).lastModified()); };
        const auto before = written();
        if (!xdotool(clickIn(id, points.grade) << QStringLiteral("click") << QStringLiteral("1"))) return false;
        if (log == Log::NotReached) continue;
        if (!QTest::qWaitFor([&] { return written() != before; }, 10000)) {
            qWarning("sheet %d did not reach the log", n + 1);
            return false;
        }
    }
    return true;
}

int sheetsEver(const QString& file) {
    records::Recorder again(file);
    if (!again.loadNow()) return -1;
    return again.store()->summary(again.store()->currentChild(), QDate::currentDate()).sheetsEver;
}

bool ownMounts = false;

// The window closed as its frame's close button or Alt+F4 closes it: the window
// manager asks it to close.
bool closeWindow(const QString& id) {
    return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}) &&
           xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
}

// Every sheet kept, corrections among them.
qsizetype sheetsKept(const QString& file) {
    records::Recorder again(file);
    if (!again.loadNow()) return -1;
    return again.store()->sheets(again.store()->currentChild(), 100).size();
}

// The log beside the file: 0 when it is empty or gone.
qint64 logSize(const QString& file) { return QFileInfo(file + QStringLiteral("-wal")).size(); }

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
    void reportPrintsThroughTheSheetWindowsPrinter();
    void sheetGradedBeforeAKillIsFound();
    void endingSignalEndsAsQuitDoes_data();
    void endingSignalEndsAsQuitDoes();
    void logDoesNotGrowRunAfterRun();
    void sheetsWaitingAtALogoutAreKept();
    void aFullDiskAtTheEndAsksToWait();
    void chooserTakesOneClickOfABurst();
    void chooserAtStartPicksTheChild_data();
    void chooserAtStartPicksTheChild();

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
    delete shownParentsWindow();
    delete chooser();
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
    QVERIFY(!shownParentsWindow());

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
    QTRY_VERIFY(shownParentsWindow());
    QWidget* parents = shownParentsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(parents));
    // Nothing of the record is written by opening the window.
    QVERIFY(!QFileInfo::exists(records::recordFilePath()));
    parents->close();
    QTRY_VERIFY(!shownParentsWindow());

    QVERIFY(activate(w));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    QTRY_VERIFY(shownParentsWindow());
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
    QTRY_VERIFY(shownParentsWindow());
    QWidget* parents = shownParentsWindow();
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
    QTRY_VERIFY(shownParentsWindow() && shownParentsWindow()->isActiveWindow());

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
        program->child.name = child;
        QVERIFY(activate(program->sheet()));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+p")}));
        QTRY_VERIFY(!program->printer.prints.isEmpty());
        QCOMPARE(program->printer.prints.takeLast().sheet.child, child);
    }
}

// "印刷..." of the parents' window hands its report to the printer the sheet windows are
// given: the child and the day in its title, the print preview asked for, one page painted.
void RecordingTest::reportPrintsThroughTheSheetWindowsPrinter() {
    QVERIFY(recordWithRecordingOn(records::recordFilePath()));
    program = std::make_unique<Program>(Program::kNoHomePage, Program::Start::Active, Program::Paper::Recorded,
                                        Program::Record::Program);
    QVERIFY(activate(program->sheet()));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    QTRY_VERIFY(shownParentsWindow());
    QWidget* parents = shownParentsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(parents));
    auto* print = parents->findChild<QPushButton*>(QStringLiteral("printReport"));
    QVERIFY(print && print->isEnabled());
    QVERIFY(realClick(print));
    QTRY_COMPARE(program->printer.pagePrints.size(), 1);
    const RecordingPrinter::PagesPrint report = program->printer.pagePrints.first();
    QCOMPARE(report.window, parents);
    QCOMPARE(report.title, QStringLiteral("おうちの人へ こども %1").arg(QDate::currentDate().toString(u"yyyy-MM-dd")));
    QCOMPARE(report.request, PrintRequest::Preview);
    QBuffer pdf;
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    {
        QPdfWriter writer(&pdf);
        QVERIFY(report.paint(writer));
    }
    QCOMPARE(QString::fromLatin1(pdf.data()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
    QVERIFY(program->printer.prints.isEmpty());
}

void RecordingTest::sheetGradedBeforeAKillIsFound() {
    const QString file = records::recordFilePath();
    QVERIFY(recordWithRecordingOn(file));
    const GradePoints points = gradePoints();
    RunningProgram program;
    QVERIFY(gradeInTheProgram(program, points));
    // Killed as soon as the sheet reaches the file, just after the marks were drawn.
    ::kill(pid_t(program.process.processId()), SIGKILL);
    QVERIFY(program.process.waitForFinished(10000));
    QCOMPARE(program.process.exitStatus(), QProcess::CrashExit);
    QVERIFY(logSize(file) > 0);

    // The next run copies the log it finds into the file, with no sheet graded; killed
    // too, it leaves a file that holds the sheet without its log.
    const QDateTime copied = QFileInfo(file).lastModified();
    {
        RunningProgram again;
        QVERIFY(again.process.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(file).lastModified() != copied; }, 20000));
        QTest::qWait(500);
    }
    const QString alone = data->filePath(QStringLiteral("alone.sqlite"));
    QVERIFY(QFile::copy(file, alone));
    QCOMPARE(sheetsEver(alone), 1);
    QCOMPARE(sheetsEver(file), 1);
}

void RecordingTest::endingSignalEndsAsQuitDoes_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A logout, Ctrl+C or a closed terminal: the program ends as 終わる ends it, status 0, the
// sheet graded just before in the file and the log emptied into it.
void RecordingTest::endingSignalEndsAsQuitDoes() {
    QFETCH(int, signal);
    const QString file = records::recordFilePath();
    QVERIFY(recordWithRecordingOn(file));
    const GradePoints points = gradePoints();
    RunningProgram program;
    QVERIFY(gradeInTheProgram(program, points));
    ::kill(pid_t(program.process.processId()), signal);
    QVERIFY(program.process.waitForFinished(10000));
    QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process.exitCode(), 0);
    QCOMPARE(logSize(file), 0);
    QCOMPARE(sheetsEver(file), 1);
}

// Run after run ended by a logout, the log stays the size one run leaves.
void RecordingTest::logDoesNotGrowRunAfterRun() {
    const QString file = records::recordFilePath();
    QVERIFY(recordWithRecordingOn(file));
    const GradePoints points = gradePoints();
    constexpr int kRuns = 8;
    qint64 afterOne = -1;
    for (int run = 1; run <= kRuns; ++run) {
        RunningProgram program;
        QVERIFY(gradeInTheProgram(program, points, 3));
        ::kill(pid_t(program.process.processId()), SIGTERM);
        QVERIFY(program.process.waitForFinished(10000));
        if (run == 1) afterOne = logSize(file);
        QVERIFY2(
            logSize(file) <= afterOne,
            qPrintable(QStringLiteral("run %1: %2 bytes, %3 after one").arg(run).arg(logSize(file)).arg(afterOne)));
    }
    QCOMPARE(sheetsEver(file), kRuns);
}

// A logout while another program holds the record: the program ends at once, status 0,
// leaving the sheets it could not write beside the record; the next run writes them.
void RecordingTest::sheetsWaitingAtALogoutAreKept() {
    const QString file = records::recordFilePath();
    QVERIFY(recordWithRecordingOn(file));
    const GradePoints points = gradePoints();
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QStringLiteral("sqlite3"), {file});
    QVERIFY(holder.waitForStarted());
    holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
    QByteArray said;
    while (!said.contains("held") && holder.waitForReadyRead(10000)) said += holder.readAll();
    QVERIFY(said.contains("held"));
    {
        RunningProgram program;
        QVERIFY(gradeInTheProgram(program, points, 3, Log::NotReached));
        QTest::qWait(300);
        ::kill(pid_t(program.process.processId()), SIGTERM);
        QVERIFY(program.process.waitForFinished(10000));
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
    }
    QVERIFY(QFileInfo::exists(file + QStringLiteral("-waiting")));
    holder.write("COMMIT;\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished());
    {
        RunningProgram again;
        QVERIFY(again.process.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return !QFileInfo::exists(file + QStringLiteral("-waiting")); }, 20000));
    }
    // The first grading of the sheet, and two corrections.
    QCOMPARE(sheetsEver(file), 1);
    QCOMPARE(sheetsKept(file), 3);
}

// Closing the window while the disk is full and sheets wait that can be kept nowhere:
// the program says so and offers to wait; waited for, and with room again, the sheets
// are written, and the window then closes without a word.
void RecordingTest::aFullDiskAtTheEndAsksToWait() {
    if (!ownMounts) QSKIP("needs root, for a filesystem of its own");
    const QByteArray folder = QFile::encodeName(data->path());
    QVERIFY(::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=600k,mode=0755") == 0);
    const auto unmount = qScopeGuard([&folder] { ::umount2(folder.constData(), MNT_DETACH); });
    const QString file = records::recordFilePath();
    QVERIFY(recordWithRecordingOn(file));
    const GradePoints points = gradePoints();
    const QString filler = data->filePath(QStringLiteral("filler"));
    {
        QFile fill(filler);
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {}
    }
    RunningProgram program;
    QVERIFY(gradeInTheProgram(program, points, 3, Log::NotReached));
    QProcess& keisan = program.process;
    const QString sheet = windowsOf(keisan).value(0);
    const QString question = QStringLiteral("けいさん");
    QVERIFY(closeWindow(sheet));
    QVERIFY(QTest::qWaitFor([&] { return !windowsOf(keisan, question).isEmpty(); }, 10000));
    QCOMPARE(keisan.state(), QProcess::Running);
    // Enter takes 待つ, the button with the focus.
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QVERIFY(QTest::qWaitFor([&] { return windowsOf(keisan, question).isEmpty(); }, 10000));
    QCOMPARE(keisan.state(), QProcess::Running);
    const QString wal = file + QStringLiteral("-wal");
    const qint64 before = QFileInfo(wal).size();
    QVERIFY(QFile::remove(filler));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(wal).size() > before; }, 10000));
    QTest::qWait(200);
    QVERIFY(closeWindow(sheet));
    QVERIFY(keisan.state() == QProcess::NotRunning || keisan.waitForFinished(10000));
    QCOMPARE(keisan.exitStatus(), QProcess::NormalExit);
    QCOMPARE(keisan.exitCode(), 0);
    QCOMPARE(sheetsKept(file), 3);
}

// In the test's process: a triple click on a name that lies over 出題 takes that child
// and nothing else; the sheet's first answer box has the focus again, and the next
// click on 出題 acts.
void RecordingTest::chooserTakesOneClickOfABurst() {
    QVERIFY(recordWithRecordingOn(records::recordFilePath(), {QStringLiteral("はなこ")}));
    program = std::make_unique<Program>(Program::kNoHomePage, Program::Start::Built, Program::Paper::Recorded,
                                        Program::Record::Program);
    QWidget* w = program->sheet();
    QDialog* asked = nullptr;
    QVERIFY(QTest::qWaitFor([&asked] { return (asked = chooser()); }, 10000));
    QTRY_COMPARE(QApplication::activeWindow(), asked);
    QCOMPARE(asked->windowHandle()->transientParent(), w->windowHandle());
    QCOMPARE(QApplication::focusWidget(), nameButton(asked, QStringLiteral("こども")));

    QPushButton* hanako = nameButton(asked, QStringLiteral("はなこ"));
    QAbstractButton* questions = program->button(Role::Questions);
    const QPoint target = questions->mapToGlobal(questions->rect().center());
    asked->move(asked->pos() + target - hanako->mapToGlobal(hanako->rect().center()));
    QTRY_COMPARE(hanako->mapToGlobal(hanako->rect().center()), target);
    const QList<SheetRow> before = program->texts();
    QVERIFY(xdotool(moveTo(target) << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("3")
                                   << QStringLiteral("--delay") << QStringLiteral("120") << QStringLiteral("1")));
    QTRY_VERIFY(!chooser());
    QCOMPARE(program->programRecorder->store()->currentChild(), QStringLiteral("はなこ"));
    QTRY_COMPARE(QApplication::focusWidget(), program->answer(0));
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    QCOMPARE(program->texts(), before);
    QVERIFY(realClick(questions));
    QTRY_VERIFY(program->texts() != before);
}

void RecordingTest::chooserAtStartPicksTheChild_data() {
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("input");  // xdotool's, on the chooser: a click on a name, or a key
    QTest::addColumn<QString>("child");  // who the sheet graded then is recorded for
    const QStringList two{QStringLiteral("はなこ"), QStringLiteral("たろう")};
    QTest::newRow("a click") << two << QStringLiteral("click こども") << QStringLiteral("こども");
    QTest::newRow("a double click") << two << QStringLiteral("double click たろう") << QStringLiteral("たろう");
    QTest::newRow("Enter") << two << QStringLiteral("Return") << QStringLiteral("はなこ");
    QTest::newRow("Escape") << two << QStringLiteral("Escape") << QStringLiteral("はなこ");
    QTest::newRow("one child, not asked") << QStringList() << QString() << QStringLiteral("こども");
}

// The real program over a record of three children, はなこ current (or of one): the
// chooser found by its title, answered with xdotool's input; then 6 typed with no click,
// into the first answer box, and the sheet graded goes to the child chosen.
void RecordingTest::chooserAtStartPicksTheChild() {
    QFETCH(QStringList, others);
    QFETCH(QString, input);
    QFETCH(QString, child);
    const QString file = records::recordFilePath();
    QVERIFY(recordWithRecordingOn(file, others, others.value(0)));
    // Where さいてんする and the names stand in their windows, from the same windows here.
    QPoint grade;
    QHash<QString, QPoint> names;
    {
        Program shown(Program::kNoHomePage, Program::Start::Built, Program::Paper::Recorded, Program::Record::Program);
        QWidget* w = shown.sheet();
        grade = shown.button(Role::Grade)->mapTo(w, shown.button(Role::Grade)->rect().center());
        if (!others.isEmpty()) {
            QDialog* asked = nullptr;
            QVERIFY(QTest::qWaitFor([&asked] { return (asked = chooser()); }, 10000));
            for (auto* button : asked->findChildren<QPushButton*>())
                names.insert(button->property("child").toString(), button->mapTo(asked, button->rect().center()));
            delete asked;
        }
    }
    Program::settle();

    RunningProgram program;
    QProcess& keisan = program.process;
    QVERIFY(keisan.waitForStarted());
    QString sheet;
    const auto findSheet = [&] {
        for (const QString& id : windowsOf(keisan))
            if (xdotoolSays({QStringLiteral("getwindowname"), id}).value(0) != kChooserTitle) sheet = id;
        return !sheet.isEmpty();
    };
    (void)QTest::qWaitFor(findSheet, 20000);
    QVERIFY2(!sheet.isEmpty(), "no window of the program");
    if (others.isEmpty()) {
        QTest::qWait(1000);  // the module loads after the first paint
        QVERIFY(windowsOf(keisan, kChooserTitle).isEmpty());
    } else {
        QString asked;
        (void)QTest::qWaitFor([&] { return !(asked = windowsOf(keisan, kChooserTitle).value(0)).isEmpty(); }, 10000);
        QVERIFY2(!asked.isEmpty(), "no chooser");
        QTRY_COMPARE(activeWindow(), asked);
        const QStringList words = input.split(u' ');
        if (words.size() == 1) {
            QVERIFY(xdotool({QStringLiteral("key"), input}));
        } else {
            QVERIFY(names.contains(words.last()));
            QStringList click = clickIn(asked, names.value(words.last())) << QStringLiteral("click");
            if (words.first() == QLatin1String("double"))
                click << QStringLiteral("--repeat") << QStringLiteral("2") << QStringLiteral("--delay")
                      << QStringLiteral("120");
            QVERIFY(xdotool(click << QStringLiteral("1")));
        }
        QTRY_VERIFY(windowsOf(keisan, kChooserTitle).isEmpty());
    }
    QTRY_COMPARE(activeWindow(), sheet);
    QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("6")}));
    const qint64 before = QFileInfo(file + QStringLiteral("-wal")).size();
    QVERIFY(xdotool(clickIn(sheet, grade) << QStringLiteral("click") << QStringLiteral("1")));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(file + QStringLiteral("-wal")).size() > before; }, 10000));
    keisan.kill();
    QVERIFY(keisan.waitForFinished(10000));

    records::Recorder again(file);
    QVERIFY(again.loadNow());
    QCOMPARE(again.store()->currentChild(), child);
    for (const QString& name : again.store()->children())
        QCOMPARE(again.store()->summary(name, QDate::currentDate()).sheetsEver, name == child ? 1 : 0);
}

// Run as root, the test has a mount namespace of its own (made while it has one thread),
// where a small filesystem can fill for the program it starts.
int main(int argc, char* argv[]) {
    ownMounts = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    keisan::support::preferOffscreen();
    QApplication app(argc, argv);
    keisan::setUpApplication();
    RecordingTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_recording.moc"
