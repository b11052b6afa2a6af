// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' record on real SQLite, in a data folder of the test's own: what a graded
// sheet leaves in the file, children kept apart, the CSV read back, the schema step, and
// the faults made for real (a filesystem that fills or turns read-only, a file of random
// bytes, a truncated one, a newer one, a second program, a kill right after grading), and
// the record in a folder on NFS (as statfs(2) says it, through tests/statfs_shim.cpp).
#include "core/ReviewSchedule.h"
#include "records/Recorder.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/magic.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <random>

using namespace keisan;
Q_DECLARE_METATYPE(keisan::GradedSheet)
Q_DECLARE_METATYPE(keisan::SheetRow)
Q_DECLARE_METATYPE(keisan::PracticeGoals)
using keisan::records::Recorder;
using keisan::records::RecordStore;
using keisan::records::SheetEntry;

namespace {

// Nothing is computed here: the mark and the correct answer are what the caller says, so a row can
// be given that contradicts itself. The texts are read as UTF-8, which the marks and the
// full-width digits need.
SheetRow row(const char* left, const char* right, const char* answer, const char* mark, const char* correct) {
    return {QString::fromUtf8(left), QString::fromUtf8(right), QString::fromUtf8(answer), QString::fromUtf8(mark),
            QString::fromUtf8(correct)};
}

GradedSheet addition(int n = 0) {
    GradedSheet s;
    s.sheet = Sheet::Addition;
    s.filledBy = QStringLiteral("1桁-左");
    s.step = n;
    s.rows = {row("3", "4", "7", "○", "7"), row("8", "7", "14", "×", "15"), row("2", "2", "4", "○", "4")};
    s.milliseconds = 9000 + n;
    return s;
}

// A 十ます of たし算 as a child leaves it: the side number 7, the top 0–9 in an order of
// their own, every cell typed, the cell 8 + 7 wrong.
PracticeRun additionGrid(qint64 milliseconds = 12340) {
    PracticeRun run;
    run.kind = PracticeKind::Grid;
    run.sheet = Sheet::Addition;
    run.set = QStringLiteral("grid-addition-10");
    run.setName = QStringLiteral("たし算 十ます");
    run.size = 10;
    run.top = {3, 8, 0, 5, 9, 1, 6, 2, 4, 7};
    run.side = {7};
    for (int top : std::as_const(run.top)) {
        const bool wrong = top == 8;
        const QString correct = QString::number(top + 7);
        run.answers << SheetRow{QString::number(top),
                                QStringLiteral("7"),
                                wrong ? QStringLiteral("14") : correct,
                                wrong ? QStringLiteral("×") : QStringLiteral("○"),
                                correct,
                                1000 + top};
    }
    run.milliseconds = milliseconds;
    run.wrong = 1;
    return run;
}

// A check of a 段 in an order: the nine cards, all right when it passed, the fifth wrong
// (and the check over) when it did not.
PracticeRun check(int dan, CheckOrder order, bool passed, qint64 milliseconds) {
    PracticeRun run;
    run.kind = PracticeKind::Cards;
    run.sheet = Sheet::TimesTable;
    run.set = QStringLiteral("check-%1-%2").arg(dan).arg(int(order));
    run.setName = QStringLiteral("%1の段").arg(dan);
    run.size = 9;
    for (int i = 1; i <= (passed ? 9 : 5); ++i) {
        const bool wrong = !passed && i == 5;
        const QString correct = QString::number(dan * i);
        run.answers << SheetRow{QString::number(dan),
                                QString::number(i),
                                wrong ? QString::number(dan * i + 1) : correct,
                                wrong ? QStringLiteral("×") : QStringLiteral("○"),
                                correct,
                                2000};
    }
    run.milliseconds = milliseconds;
    run.wrong = passed ? 0 : 1;
    run.check = CheckCell{dan, order};
    run.passed = passed;
    return run;
}

QByteArray contentsOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Covers this one file and not the -wal beside it. Callers therefore take the hash once the
// connections that wrote are closed and SQLite has folded the log back in.
QByteArray hashOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The record file read as it lies on disk, with a connection of the test's own.
struct Peek {
    // Qt keeps connections in a registry by name, so each Peek takes a new one (peek1, peek2 and
    // so on) and two can be open at once. A failed open shows only in the queries that follow.
    // SQLite makes a missing file at the first write, which the version 0 test uses.
    explicit Peek(const QString& file) : name(QStringLiteral("peek%1").arg(++count)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
    }
    // The handle used for closing is a temporary that is gone at the end of its statement. Qt
    // complains when a connection is removed while a handle to it is still alive.
    ~Peek() {
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
    // The first field of the first row. A failed statement and an empty result both give an
    // invalid QVariant, which toInt() turns into 0. The query ends with the call, so no read stays
    // open on the file.
    QVariant value(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name));
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    // One text per row, its fields joined with '|'. An SQL error comes back as a line of its own,
    // so for a statement without rows, such as CREATE TABLE or COMMIT, an empty list means that it
    // succeeded.
    QStringList lines(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name));
        QStringList out;
        if (!q.exec(sql)) return {q.lastError().text()};
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i) fields << q.value(i).toString();
            out << fields.join(u'|');
        }
        return out;
    }
    QString name;
    static inline int count = 0;
};

// CSV fields as a spreadsheet reads them: quotes around a field with a comma, a quote or a
// line break, doubled quotes inside.
QList<QStringList> readCsv(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    QList<QStringList> lines{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += u'"', ++i;
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            lines.last() << field, field.clear();
        } else if (c == u'\n') {
            lines.last() << field, field.clear();
            lines.append(QStringList());
        } else if (c != u'\r' && c != QChar(0xfeff)) {
            field += c;
        }
    }
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Grades as the sheet windows do, then lets the store's writer commit (or fail to) before
// the file or the store's faults are looked at.
void grade(Recorder& recorder, const GradedSheet& sheet) {
    recorder.graded(sheet);
    if (recorder.store()) recorder.store()->waitForWriter(5000);
}

// Hands a finished run over as the practice windows do, and lets the writer commit it.
void keep(Recorder& recorder, const PracticeRun& run) {
    recorder.kept(run);
    if (recorder.store()) recorder.store()->waitForWriter(5000);
}

// Permission bits do not hold root back, so readOnlyFolder has to choose its method by this.
// Mounting a filesystem, on the other hand, needs it.
bool root() { return geteuid() == 0; }

// How soon after grading returns a sheet is on disk, while the file can take it.
constexpr int kOnDiskWithin = 100;

// While it lives, this thread and the threads it starts (the store's writer) meet file
// modes as a user does: root's ways past them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH)
// are out of its effective set, and back after.
struct RootPassesModes {
    RootPassesModes() { set(false); }
    ~RootPassesModes() { set(true); }
    static void set(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2] = {};
        if (::syscall(SYS_capget, &header, caps) != 0) return;
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            if (on)
                caps[0].effective |= caps[0].permitted & (1u << cap);
            else
                caps[0].effective &= ~(1u << cap);
        }
        ::syscall(SYS_capset, &header, caps);
    }
};

// The longest the event loop went without running a 10 ms timer, less 100 ms, over
// `milliseconds`; 0 when it never stalled longer than that.
qint64 longestStall(int milliseconds) {
    QElapsedTimer clock, since;
    clock.start();
    since.start();
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] { longest = std::max(longest, since.restart()); });
    tick.start(10);
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return std::max<qint64>(0, longest - 100);
}

// The sockets the process holds open.
int socketCount() {
    // Each entry of /proc/self/fd is a link whose text names what is open, "socket:[number]" for a
    // socket. Such links point to no file, and QDir lists them only with the System filter.
    int count = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System)) {
        // readlink() writes no terminating zero. The zeroed buffer and the one byte held back
        // supply it. Entries that are not links, like "." and "..", make it fail and are passed
        // over.
        char target[64] = {};
        const QByteArray link = QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd);
        if (::readlink(link.constData(), target, sizeof target - 1) > 0)
            count += QByteArray(target).startsWith("socket:");
    }
    return count;
}

}  // namespace

class TestRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> data;
    // Set only once this process has a mount namespace of its own with propagation turned off.
    // While it is false mountSmall() refuses, so that no mount is made in the namespace of the
    // whole system.
    bool ownMounts = false;

    QString folder() const { return QDir(data->path()).filePath(QStringLiteral("keisan")); }
    QString file() const { return records::recordFilePath(); }
    QString lockFile() const { return file() + QStringLiteral(".lock"); }
    // Another program, sqlite3, holding the record's write lock until it is sent COMMIT.
    bool hold(QProcess& holder) const {
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(QStringLiteral("sqlite3"), {file()});
        if (!holder.waitForStarted()) return false;
        holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        QByteArray said;
        while (!said.contains("held") && holder.waitForReadyRead(10000)) said += holder.readAll();
        return said.contains("held");
    }
    // How the lock this program writes begins: its host and process (its start time follows).
    static QByteArray ourLock() {
        return QSysInfo::machineHostName().toUtf8() + '\n' + QByteArray::number(QCoreApplication::applicationPid()) +
               '\n';
    }

    // The data folder on NFS from now on, to this program and those it starts; false
    // without the shim preloaded (ctest preloads it).
    bool onNfs() {
        qputenv("KEISAN_TEST_NFS_FOLDER", QFile::encodeName(data->path()));
        struct statfs info {};
        return ::statfs(QFile::encodeName(data->path()).constData(), &info) == 0 && info.f_type == NFS_SUPER_MAGIC;
    }

    // A recorder over the test's file with recording turned on, as a parent turns it on.
    std::unique_ptr<Recorder> recording() {
        // Turning recording on is what creates the file. The tests that call this in braces of its
        // own drop the recorder at once and keep only its effect: a closed file with recording on,
        // for the next Recorder to find. It gives null when the module does not load.
        auto recorder = std::make_unique<Recorder>();
        if (!recorder->loadNow()) return nullptr;
        recorder->store()->setRecording(true);
        return recorder;
    }

    // A small filesystem of its own for the data folder (root only, in this process's own
    // mount namespace, so that it goes with the test).
    bool mountSmall(const char* size) {
        // The new filesystem covers whatever the folder held, so it has to be mounted before a
        // recorder makes its file there. The mode is given because the root of a tmpfs is
        // otherwise writable by everyone.
        if (!ownMounts) return false;
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        return ::mount("tmpfs", QFile::encodeName(data->path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    bool remount(const QByteArray& options) {
        // The second call is made only when the first fails, and passes read-only as a mount flag
        // instead of a text option. "ro" sets MS_RDONLY. "rw" and "size=8m" do not contain those
        // letters, so for them the flag stays off and the filesystem is writable.
        return ::mount("tmpfs", QFile::encodeName(data->path()).constData(), "tmpfs", MS_REMOUNT,
                       options.constData()) == 0 ||
               ::mount(nullptr, QFile::encodeName(data->path()).constData(), nullptr,
                       MS_REMOUNT | (options.contains("ro") ? MS_RDONLY : 0), options.constData()) == 0;
    }

private slots:
    void initTestCase() {
        QCoreApplication::setApplicationName(QStringLiteral("keisan"));
        // The folders the tests make are the user's alone, as a usual umask makes them.
        ::umask(022);
        if (root() && ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
            ownMounts = true;
    }

    void init() {
        data = std::make_unique<QTemporaryDir>();
        QVERIFY(data->isValid());
        // Set before a test makes its first Recorder. Programs started with QProcess inherit the
        // environment and so record into the same folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data->path()));
    }

    void cleanup() {
        qunsetenv("KEISAN_TEST_NFS_FOLDER");
        ::umount2(QFile::encodeName(data->path()).constData(), MNT_DETACH);
        data.reset();
    }

    // First, while nothing of the module is in the process: without a file, grading
    // loads nothing, reads nothing and makes no file.
    void nothingLoadsWithoutAFile() {
        Recorder recorder;
        QVERIFY(!recorder.fileExistedAtStart());
        grade(recorder, addition());
        // A practice window gets this run's own best, and the record is not loaded for it.
        PracticeKeeper& practice = recorder;
        QCOMPARE(practice.practisingChild(), QStringLiteral("こども"));
        practice.kept(additionGrid(15000));
        practice.kept(additionGrid(12000));
        QCOMPARE(practice.bestTime(additionGrid().set), 12000);
        QCOMPARE(practice.runs(additionGrid().set).size(), 2);
        QVERIFY(!recorder.store());
        QCOMPARE(recorder.childName(), QString());
        QVERIFY(!QFileInfo::exists(folder()));
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.contains("keisan-records"));
        QVERIFY(!mapped.contains("libqsqlite"));
    }

    // Opened and edited without recording on, the record makes no file; turned on, it
    // makes the folder 0700 and the file 0600 with what the parent set.
    void theFileComesWithRecording() {
        const int sockets = socketCount();
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        RecordStore& store = *recorder.store();
        QCOMPARE(store.children(), QStringList{QStringLiteral("こども")});
        QVERIFY(store.addChild(QStringLiteral("はなこ")));
        QVERIFY(!store.addChild(QStringLiteral("はなこ")));
        QVERIFY(!store.addChild(QStringLiteral("  ")));
        store.setCurrentChild(QStringLiteral("はなこ"));
        grade(recorder, addition());
        QVERIFY(!QFileInfo::exists(folder()));
        store.setRecording(true);
        QCOMPARE(QFileInfo(folder()).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                                 QFileDevice::WriteUser | QFileDevice::ExeUser);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(file()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        QCOMPARE(::stat(QFile::encodeName(folder()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0700u);
        // Made whole in a file of its own, renamed: nothing else is left in the folder.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("records.sqlite"), QStringLiteral("records.sqlite-shm"),
                              QStringLiteral("records.sqlite-wal")}));
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT value FROM settings WHERE key = 'current'")).toString(),
                 QStringLiteral("はなこ"));
        QCOMPARE(recorder.childName(), QStringLiteral("はなこ"));
        grade(recorder, addition());
        QCOMPARE(socketCount(), sockets);  // nothing of the record leaves the machine
        QVERIFY(!QFileInfo::exists(lockFile()));

        // A new program finds it all again.
        Recorder again;
        QVERIFY(again.fileExistedAtStart());
        QCOMPARE(again.childName(), QStringLiteral("はなこ"));
        QCOMPARE(again.store()->children(), (QStringList{QStringLiteral("こども"), QStringLiteral("はなこ")}));
        QVERIFY(again.store()->recording());
        again.store()->setRecording(false);
        QCOMPARE(again.childName(), QString());
        Peek peek(file());
        QCOMPARE(peek.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(peek.value(QStringLiteral("PRAGMA user_version")).toInt(), 3);
        QCOMPARE(peek.value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 1);
    }

    // With a file, the module loads after the first paint, not before it.
    void aFileLoadsTheModuleAfterTheFirstPaint() {
        { recording(); }
        Recorder recorder;
        recorder.loadAfterFirstPaint();
        // A turn of the event loop without any window must not load the module. Only the paint of
        // the window shown below may do that.
        QCoreApplication::processEvents();
        QVERIFY(!recorder.store());
        QWidget window;
        window.resize(200, 100);
        window.show();
        QTRY_VERIFY(recorder.store());
        QVERIFY(recorder.store()->recording());
    }

    // A sheet graded before that paint loads the module and is kept.
    void aSheetBeforeTheModuleLoadsIsKept() {
        { recording(); }
        Recorder recorder;
        recorder.loadAfterFirstPaint();
        QVERIFY(!recorder.store());
        grade(recorder, addition());
        QVERIFY(recorder.store());
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 1);
    }

    // Sheets graded in order, and which of them the file keeps.
    void recordsExactlyTheSheets_data() {
        QTest::addColumn<QList<GradedSheet>>("graded");
        QTest::addColumn<QList<int>>("kept");

        GradedSheet typed = addition();
        GradedSheet empty = addition();
        for (SheetRow& r : empty.rows) r.answer.clear(), r.mark = QStringLiteral("×");
        GradedSheet unchanged = typed;
        unchanged.grading = Grading::Nothing;
        GradedSheet corrected = typed;
        corrected.grading = Grading::Correction;
        GradedSheet times;
        times.sheet = Sheet::TimesTable;
        times.filledBy = QStringLiteral("出題");
        times.step = 7;
        for (int i = 1; i <= 9; ++i) {
            const QString right = QString::number(i), correct = QString::number(7 * i);
            times.rows << SheetRow{QStringLiteral("7"), right, i == 8 ? QStringLiteral("54") : correct,
                                   i == 8 ? QStringLiteral("×") : QStringLiteral("○"), correct};
        }
        times.milliseconds = 27000;
        GradedSheet division;
        division.sheet = Sheet::Division;
        division.filledBy = QStringLiteral("初級");
        division.step = 3;
        division.rows = {row("12", "4", "3", "○", "3"), row("", "", "", "", ""),
                         row("9", "0", "1", "×", "数が大きすぎます")};
        division.milliseconds = -1;
        GradedSheet typedByParent = addition();
        typedByParent.filledBy.clear();
        typedByParent.step = -1;
        typedByParent.rows = {row("1,5", "\"2\"", "３", "×", "3.5")};
        GradedSheet blanks = typed;
        for (SheetRow& r : blanks.rows) r.answer = QStringLiteral(" ");

        QTest::newRow("a typed sheet") << QList{typed} << QList{0};
        QTest::newRow("nothing typed") << QList{empty} << QList<int>{};
        QTest::newRow("only spaces typed") << QList{blanks} << QList<int>{};
        QTest::newRow("graded again unchanged") << QList{typed, unchanged, unchanged} << QList{0};
        QTest::newRow("corrected and graded again") << QList{typed, unchanged, corrected} << QList{0, 2};
        QTest::newRow("empty, then typed") << QList{empty, typed} << QList{1};
        QTest::newRow("times table set, one wrong") << QList{times} << QList{0};
        QTest::newRow("division level, an empty and a failed row") << QList{division} << QList{0};
        QTest::newRow("operands the parent typed") << QList{typedByParent} << QList{0};
    }
    void recordsExactlyTheSheets() {
        QFETCH(QList<GradedSheet>, graded);
        QFETCH(QList<int>, kept);
        auto recorder = recording();
        QVERIFY(recorder);
        for (const GradedSheet& s : graded) grade(*recorder, s);
        QVERIFY(recorder->store()->problem().isNone());
        Peek peek(file());
        QStringList expected;
        for (int i : kept) {
            const GradedSheet& s = graded[i];
            QStringList rows;
            for (const SheetRow& r : s.rows)
                rows << QStringList{r.left, r.right, r.answer, r.mark, r.correct}.join(u'/');
            expected << QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(int(s.sheet))
                            .arg(s.filledBy)
                            .arg(s.step)
                            .arg(s.milliseconds)
                            .arg(rows.join(u';'));
        }
        QCOMPARE(peek.lines(QStringLiteral("SELECT s.kind, s.filled_by, s.step, s.milliseconds, "
                                           "group_concat(r.left || '/' || r.right || '/' || r.answer || '/' || r.mark "
                                           "|| '/' || r.correct, ';') FROM sheets s JOIN rows r ON r.sheet = s.id "
                                           "GROUP BY s.id ORDER BY s.id")),
                 expected);
        // Only the child's attempts are sheets of the record; corrections are kept beside them.
        const auto attempts =
            std::count_if(kept.begin(), kept.end(), [&](int i) { return graded[i].grading == Grading::Attempt; });
        QCOMPARE(recorder->store()->summary(QStringLiteral("こども"), QDate::currentDate()).sheetsEver, int(attempts));
        QCOMPARE(peek.value(QStringLiteral("SELECT count(*) FROM sheets WHERE correction = 1")).toInt(),
                 int(kept.size() - attempts));
    }

    // The rows as grading leaves them, read by the record's counts (the maps, the list of
    // the last thirty days) and by にがて: the same fact, or none, in both.
    void bothReadingsAgree_data() {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<SheetRow>("graded");
        QTest::addColumn<QString>("fact");  // as both name it; empty: no attempt
        QTest::addColumn<bool>("answered");
        // clang-format off
        QTest::newRow("8 + 7, no answer typed") << Sheet::Addition << row("8", "7", "", "×", "15") << "" << false;
        QTest::newRow("a row without numbers") << Sheet::Addition << row("", "", "", "×", "0") << "" << false;
        QTest::newRow("only an answer") << Sheet::Addition << row("", "", "0", "○", "0") << "" << false;
        QTest::newRow("7.0 × 8") << Sheet::TimesTable << row("7.0", "8", "54", "×", "56") << "7 × 8" << true;
        QTest::newRow("full-width ７ × 8") << Sheet::Multiplication << row("７", "8", "54", "×", "56") << "7 × 8" << true;
        QTest::newRow("13 - 6") << Sheet::Subtraction << row("13", "6", "8", "×", "7") << "13 - 6" << true;
        QTest::newRow("8 + 7 wrong") << Sheet::Addition << row("8", "7", "14", "×", "15") << "8 + 7" << true;
        QTest::newRow("12 × 3, beyond the 九九") << Sheet::Multiplication << row("12", "3", "35", "×", "36") << "12 × 3" << true;
        QTest::newRow("25 - 7, beyond 18 - 9") << Sheet::Subtraction << row("25", "7", "17", "×", "18") << "" << true;
        QTest::newRow("division") << Sheet::Division << row("12", "4", "2", "×", "3") << "" << true;
        QTest::newRow("too large to work out") << Sheet::Multiplication << row("1e200", "1e200", "1", "×", failedAnswerText().toUtf8().constData()) << "" << false;
        // clang-format on
    }
    void bothReadingsAgree() {
        QFETCH(Sheet, sheet);
        QFETCH(SheetRow, graded);
        QFETCH(QString, fact);
        QFETCH(bool, answered);
        auto recorder = recording();
        QVERIFY(recorder);
        GradedSheet s;
        s.sheet = sheet;
        s.rows = {graded, row("2", "1", "9", "×", "2")};  // a second row, so that the sheet is kept
        if (sheet == Sheet::Division) s.rows[1] = row("4", "2", "1", "×", "2");
        grade(*recorder, s);
        RecordStore& store = *recorder->store();
        const QString child = store.currentChild();
        QStringList review;
        for (const Attempt& a : store.attempts(child)) review << factText(a.fact);
        const auto summary = store.summary(child, QDate::currentDate());
        QStringList missed;
        for (const records::Weakness& w : summary.missedLately) missed << factText(w.fact);
        QStringList mapped;
        for (const records::FactMap& map : summary.maps) {
            for (auto it = map.facts.begin(); it != map.facts.end(); ++it) mapped << factText(it.key());
        }
        Peek peek(file());
        const QStringList counted = peek.lines(QStringLiteral("SELECT kind, left, right FROM facts ORDER BY kind"));
        // The second row, the same for every case.
        const QString other = sheet == Sheet::Division      ? QString()
                              : sheet == Sheet::Subtraction ? "2 - 1"
                              : sheet == Sheet::Addition    ? "2 + 1"
                                                            : "2 × 1";
        QStringList expected;
        for (const QString& f : {fact, other}) {
            if (!f.isEmpty()) expected << f;
        }
        std::sort(review.begin(), review.end());
        std::sort(missed.begin(), missed.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(review, expected);
        QCOMPARE(missed, expected);
        QCOMPARE(counted.size(), expected.size());
        for (const QString& m : std::as_const(mapped)) QVERIFY2(expected.contains(m), qPrintable(m));
        const bool onAMap = !fact.isEmpty() && fact != u"12 × 3";
        QCOMPARE(mapped.contains(fact), onAMap);
        // The day's count of rows answered: both numbers and an answer.
        QCOMPARE(summary.lastFiveWeeks.last().rows, answered ? 2 : 1);
    }

    // The schedule the record keeps as sheets are graded is the rule's over every answer
    // kept, day after day; out of the order of times, or asked of an earlier day, it
    // says it cannot tell.
    void keptScheduleIsTheRule() {
        auto recorder = recording();
        QVERIFY(recorder);
        QDateTime now(QDate(2027, 2, 1), QTime(17, 0));
        recorder->setClock([&now] { return now; });
        RecordStore& store = *recorder->store();
        const QString child = store.currentChild();
        const auto sheet = [](Sheet kind, QList<SheetRow> rows, Grading grading = Grading::Attempt) {
            GradedSheet s;
            s.sheet = kind;
            s.rows = std::move(rows);
            s.grading = grading;
            return s;
        };
        for (int day = 0; day < 40; ++day) {
            now = QDateTime(QDate(2027, 2, 1).addDays(day), QTime(17, day % 5));
            const bool miss = day % 9 == 0 || day == 4;
            // 7 × 8 twice on one sheet, once wrong on the days of a miss: the miss stands.
            grade(*recorder,
                  sheet(Sheet::TimesTable,
                        {row("7", "8", miss ? "54" : "56", miss ? "×" : "○", "56"), row("7", "8", "56", "○", "56"),
                         row("6", "7", day % 4 ? "42" : "43", day % 4 ? "○" : "×", "42")}));
            if (day % 3 == 0) {
                grade(*recorder,
                      sheet(Sheet::Addition, {row("8", "7", day % 6 ? "15" : "14", day % 6 ? "○" : "×", "15"),
                                              row("12", "9", "21", "○", "21")}));
                // Corrected after a look at the answers: never an attempt.
                grade(*recorder, sheet(Sheet::Addition, {row("8", "7", "15", "○", "15")}, Grading::Correction));
            }
            for (const QDate& asked : {now.date(), now.date().addDays(1), now.date().addDays(5)}) {
                const auto kept = store.schedule(child, asked);
                QVERIFY2(kept, qPrintable(asked.toString(Qt::ISODate)));
                QCOMPARE(*kept, review::scheduleOn(store.attempts(child), asked));
            }
        }
        QVERIFY(!store.schedule(child, now.date().addDays(-1)));  // an answer after that day
        now = now.addDays(-3);                                    // a clock set back
        grade(*recorder, sheet(Sheet::TimesTable, {row("9", "9", "81", "○", "81")}));
        QVERIFY(!store.schedule(child, now.date().addDays(10)));
        QVERIFY(store.deleteRecords(child));
        QCOMPARE(store.schedule(child, now.date()), std::optional(QList<review::FactState>{}));
    }

    // One sheet deleted: the counts and the schedule are as if it had never been graded;
    // a child removed takes the name and every record with it, never the only child.
    void deletingOneSheetOrAChild() {
        auto recorder = recording();
        QVERIFY(recorder);
        QDateTime now(QDate(2027, 2, 1), QTime(17, 0));
        recorder->setClock([&now] { return now; });
        RecordStore& store = *recorder->store();
        const QString child = store.currentChild();
        GradedSheet wrong = addition(), right = addition();
        right.rows[1] = row("8", "7", "15", "○", "15");
        grade(*recorder, wrong);
        now = now.addDays(1);
        grade(*recorder, right);
        const QList<SheetEntry> both = store.sheets(child, 10);
        QCOMPARE(both.size(), 2);
        QCOMPARE(both[0].right, 3);  // newest first
        QVERIFY(store.deleteSheet(child, both[1].id));
        QVERIFY(!store.deleteSheet(child, both[1].id));
        const auto summary = store.summary(child, now.date());
        QCOMPARE(summary.sheetsEver, 1);
        QVERIFY(summary.missedLately.isEmpty());
        QCOMPARE(summary.maps[int(FactKind::Addition)].facts.value({FactKind::Addition, "8", "7"}).attempts, 1);
        QCOMPARE(store.schedule(child, now.date()),
                 std::optional(review::scheduleOn(store.attempts(child), now.date())));
        QVERIFY(review::dueOn(*store.schedule(child, now.date()), now.date()).isEmpty());

        QVERIFY(!store.removeChild(child));  // the only one
        QVERIFY(store.addChild(QStringLiteral("ゆい")));
        QVERIFY(!store.deleteSheet(QStringLiteral("ゆい"), store.sheets(child, 1)[0].id));  // not hers
        QVERIFY(store.removeChild(child));
        QCOMPARE(store.children(), QStringList{QStringLiteral("ゆい")});
        QCOMPARE(store.currentChild(), QStringLiteral("ゆい"));
        Peek peek(file());
        QCOMPARE(peek.value(QStringLiteral("SELECT count(*) FROM sheets")).toInt(), 0);
        QCOMPARE(peek.value(QStringLiteral("SELECT count(*) FROM facts")).toInt(), 0);
    }

    // What the summary makes of a times-table sheet and an addition sheet.
    void summaryOfTheFacts() {
        auto recorder = recording();
        QVERIFY(recorder);
        GradedSheet times;
        times.sheet = Sheet::TimesTable;
        times.filledBy = QStringLiteral("出題");
        times.rows = {row("7", "8", "54", "×", "56"), row("7", "9", "63", "○", "63")};
        times.rows[0].milliseconds = 4000;
        times.rows[1].milliseconds = 6000;
        times.milliseconds = 10000;
        GradedSheet multiplication;
        multiplication.sheet = Sheet::Multiplication;
        multiplication.rows = {row("7", "8", "56", "○", "56"), row("12", "3", "36", "○", "36")};
        grade(*recorder, times);
        grade(*recorder, multiplication);
        grade(*recorder, addition());
        const auto summary = recorder->store()->summary(QStringLiteral("こども"), QDate::currentDate());
        const auto& nine = summary.maps[int(FactKind::TimesTable)].facts;
        const auto times9 = [](const char* left, const char* right) {
            return Fact{FactKind::TimesTable, QString::fromLatin1(left), QString::fromLatin1(right)};
        };
        QCOMPARE(nine.size(), 2);  // 12 × 3 is not one of the 九九
        QCOMPARE(nine.value(times9("7", "8")).lastAttempts, (QList<bool>{false, true}));
        QCOMPARE(nine.value(times9("7", "8")).attempts, 2);
        QCOMPARE(nine.value(times9("7", "8")).wrong, 1);
        const QList<RecentAttempt> got = nine.value(times9("7", "9")).recent;
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].day, QDate::currentDate());
        QVERIFY(got[0].right);
        QCOMPARE(got[0].milliseconds, 6000);
        QVERIFY(!nine.contains(times9("1", "1")));
        QCOMPARE(summary.maps[int(FactKind::Addition)].facts.value({FactKind::Addition, "8", "7"}).wrong, 1);
        QCOMPARE(summary.lastFiveWeeks.size(), 35);
        QCOMPARE(summary.lastFiveWeeks.last().date, QDate::currentDate());
        QCOMPARE(summary.lastFiveWeeks.last().sheets, 3);
        QCOMPARE(summary.lastFiveWeeks.last().rows, 7);
        QCOMPARE(summary.lastFiveWeeks.last().right, 5);
        QCOMPARE(summary.lastThirtyDays.size(), 3);
        QCOMPARE(summary.lastThirtyDays.first().secondsPerRow, 5.0);
        // As often wrong: the one tried fewer times first.
        QCOMPARE(summary.missedLately.size(), 2);
        QCOMPARE(factText(summary.missedLately[0].fact), QStringLiteral("8 + 7"));
        QCOMPARE(summary.missedLately[0].attempts, 1);
        QCOMPARE(factText(summary.missedLately[1].fact), QStringLiteral("7 × 8"));
        QCOMPARE(summary.missedLately[1].attempts, 2);
        QCOMPARE(summary.missedLately[1].wrong, 1);
    }

    // Two children's sheets never mix, in the summary, the CSV or a deletion.
    void childrenNeverMix() {
        auto recorder = recording();
        QVERIFY(recorder);
        RecordStore& store = *recorder->store();
        QVERIFY(store.addChild(QStringLiteral("たろう")));
        grade(*recorder, addition(1));
        store.setCurrentChild(QStringLiteral("たろう"));
        QCOMPARE(recorder->childName(), QStringLiteral("たろう"));
        grade(*recorder, addition(2));
        grade(*recorder, addition(3));
        QVERIFY(store.renameChild(QStringLiteral("たろう"), QStringLiteral("太郎")));
        QVERIFY(!store.renameChild(QStringLiteral("太郎"), QStringLiteral("こども")));
        grade(*recorder, addition(4));
        const QDate today = QDate::currentDate();
        QCOMPARE(store.summary(QStringLiteral("こども"), today).sheetsEver, 1);
        QCOMPARE(store.summary(QStringLiteral("太郎"), today).sheetsEver, 3);
        QCOMPARE(store.summary(QStringLiteral("太郎"), today)
                     .maps[int(FactKind::Addition)]
                     .facts.value({FactKind::Addition, "3", "4"})
                     .attempts,
                 3);
        const QString csv = QDir(data->path()).filePath(QStringLiteral("taro.csv"));
        QVERIFY(store.writeCsv(QStringLiteral("太郎"), csv, nullptr));
        const auto lines = readCsv(csv);
        QCOMPARE(lines.size(), 1 + 3 * 3);
        for (const QStringList& line : lines.mid(1)) QCOMPARE(line.value(3), QStringLiteral("太郎"));
        QVERIFY(store.deleteRecords(QStringLiteral("太郎")));
        QCOMPARE(store.summary(QStringLiteral("太郎"), today).sheetsEver, 0);
        QVERIFY(store.summary(QStringLiteral("太郎"), today).maps[int(FactKind::Addition)].facts.isEmpty());
        QCOMPARE(store.summary(QStringLiteral("こども"), today).sheetsEver, 1);
        QCOMPARE(store.children(), (QStringList{QStringLiteral("こども"), QStringLiteral("太郎")}));
    }

    // The CSV as a spreadsheet reads it back: a header, one line per row, ISO dates, the
    // texts as typed.
    void csvReadBack() {
        auto recorder = recording();
        QVERIFY(recorder);
        GradedSheet typed;
        typed.sheet = Sheet::Subtraction;
        typed.filledBy = QStringLiteral("2桁, \"右\"");
        typed.step = 0;
        typed.rows = {row("1,000", "1", "999", "○", "999"), row("15", "9", "７", "×", "6")};
        typed.milliseconds = 12345;
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        grade(*recorder, typed);
        const QString csv = QDir(data->path()).filePath(QStringLiteral("out.csv"));
        records::Problem why;
        QVERIFY2(recorder->store()->writeCsv(QStringLiteral("こども"), csv, &why), records::faultName(why.fault));
        const auto lines = readCsv(csv);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].size(), 17);
        const QStringList& first = lines[1];
        const QDateTime at = QDateTime::fromString(first[1] + u'T' + first[2], Qt::ISODate);
        QVERIFY2(at.isValid() && at >= before.addSecs(-1) && at <= QDateTime::currentDateTime(),
                 qPrintable(first[1] + u' ' + first[2]));
        // "1,000" is no number: one row answered, none of it right; 12.3 seconds.
        QCOMPARE(first.mid(3),
                 (QStringList{QStringLiteral("こども"), QStringLiteral("ひき算"), typed.filledBy, QString(),
                              QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("12.3"), QStringLiteral("1"),
                              QStringLiteral("1,000"), QStringLiteral("1"), QStringLiteral("999"), QStringLiteral("○"),
                              QStringLiteral("999"), QString()}));
        QCOMPARE(lines[2].mid(10),
                 (QStringList{QStringLiteral("2"), QStringLiteral("15"), QStringLiteral("9"), QStringLiteral("７"),
                              QStringLiteral("×"), QStringLiteral("6"), QString()}));
        QVERIFY(!recorder->store()->writeCsv(QStringLiteral("こども"), QStringLiteral("/nonexistent/x.csv"), &why));
        QCOMPARE(why, (records::Problem{records::Fault::CannotSave, QStringLiteral("/nonexistent/x.csv")}));
    }

    // A finished grid as the practice window hands it to the program's recorder: kept
    // with its orderings and every cell, read back by the parents' reads and the
    // window's, never a sheet; its cells are attempts of their facts in the maps, the
    // list of facts often wrong, にがて's answers and its kept schedule, which stays the
    // rule over the answers as sheets and runs come day after day and a sheet is deleted.
    void aGridIsKeptAndCounted() {
        auto recorder = recording();
        QVERIFY(recorder);
        QDateTime now(QDate(2027, 3, 1), QTime(16, 0));
        recorder->setClock([&now] { return now; });
        RecordStore& store = *recorder->store();
        PracticeKeeper& practice = *recorder;
        const QString child = store.currentChild();
        QCOMPARE(practice.practisingChild(), child);
        const PracticeRun grid = additionGrid();
        QCOMPARE(practice.bestTime(grid.set), -1);
        practice.kept(grid);
        QVERIFY(store.problem().isNone());

        const QList<PracticeEntry> kept = store.practice(child, PracticeKind::Grid);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].at, now);
        QCOMPARE(kept[0].at.offsetFromUtc(), now.offsetFromUtc());
        QCOMPARE(kept[0].sheet, Sheet::Addition);
        QCOMPARE(kept[0].set, grid.set);
        QCOMPARE(kept[0].setName, grid.setName);
        QCOMPARE(kept[0].size, 10);
        QCOMPARE(kept[0].milliseconds, 12340);
        QCOMPARE(kept[0].wrong, 1);
        QCOMPARE(kept[0].answers, 10);
        QVERIFY(!kept[0].check);
        QVERIFY(store.practice(child, PracticeKind::Cards).isEmpty());
        QCOMPARE(practice.runs(grid.set).size(), 1);
        QCOMPARE(practice.runs(grid.set)[0].id, kept[0].id);
        QCOMPARE(practice.bestTime(grid.set), 12340);
        QCOMPARE(practice.bestTime(QStringLiteral("grid-addition-100")), -1);
        {
            Peek peek(file());
            QCOMPARE(peek.lines(QStringLiteral("SELECT top, side, oral, check_dan IS NULL, passed FROM practice_runs")),
                     QStringList{QStringLiteral("3,8,0,5,9,1,6,2,4,7|7|0|1|0")});
            QCOMPARE(peek.lines(QStringLiteral("SELECT left, right, answer, mark, correct, milliseconds FROM "
                                               "practice_answers WHERE position = 1")),
                     QStringList{QStringLiteral("8|7|14|×|15|1008")});
        }

        // Not a sheet: no sheet counted, listed or drawn for the day.
        const records::ChildSummary summary = store.summary(child, now.date());
        QCOMPARE(summary.sheetsEver, 0);
        QVERIFY(store.sheets(child, 10).isEmpty());
        QCOMPARE(summary.lastFiveWeeks.last().sheets, 0);
        QVERIFY(summary.lastThirtyDays.isEmpty());
        // Its cells, as a sheet's rows.
        const auto& sums = summary.maps[int(FactKind::Addition)].facts;
        QCOMPARE(sums.size(), 10);
        QCOMPARE(sums.value({FactKind::Addition, "8", "7"}).wrong, 1);
        QCOMPARE(sums.value({FactKind::Addition, "3", "7"}).recent, (QList<RecentAttempt>{{now.date(), true, 1003}}));
        QCOMPARE(summary.missedLately.size(), 1);
        QCOMPARE(factText(summary.missedLately[0].fact), QStringLiteral("8 + 7"));
        QCOMPARE(store.attempts(child).size(), 10);

        for (int day = 1; day < 20; ++day) {
            now = QDateTime(QDate(2027, 3, 1).addDays(day), QTime(16, day % 7));
            if (day % 2) grade(*recorder, addition(day));
            PracticeRun again = additionGrid(12000 - day * 100);
            if (day % 5 == 0) again.answers[4] = {"9", "7", "15", "×", "16", 900};
            practice.kept(again);
            keep(*recorder, check(day % 9 + 1, CheckOrder::Bara, day % 3 != 0, 20000));
            QCOMPARE(store.schedule(child, now.date()),
                     std::optional(review::scheduleOn(store.attempts(child), now.date())));
        }
        QCOMPARE(practice.bestTime(grid.set), 12000 - 19 * 100);
        QCOMPARE(store.practice(child, PracticeKind::Grid).size(), 20);
        QCOMPARE(store.summary(child, now.date()).sheetsEver, 10);
        // A sheet deleted: the counts and the schedule worked out again from the sheets
        // and the runs.
        QVERIFY(store.deleteSheet(child, store.sheets(child, 1)[0].id));
        const records::ChildSummary after = store.summary(child, now.date());
        const auto& counted = after.maps[int(FactKind::Addition)].facts;
        QCOMPARE(counted.value({FactKind::Addition, "9", "7"}).attempts, 20);
        QCOMPARE(counted.value({FactKind::Addition, "9", "7"}).wrong, 3);
        QCOMPARE(counted.value({FactKind::Addition, "8", "7"}).attempts, 20 + 9);
        QCOMPARE(store.schedule(child, now.date()),
                 std::optional(review::scheduleOn(store.attempts(child), now.date())));

        // The CSV: the runs' answers as lines of their own, after the sheets' of the same time.
        const QString csv = QDir(data->path()).filePath(QStringLiteral("practice.csv"));
        QVERIFY(store.writeCsv(child, csv, nullptr));
        const auto lines = readCsv(csv);
        const auto first =
            std::find_if(lines.begin(), lines.end(), [](const QStringList& l) { return l.value(4) == u"百ます計算"; });
        QVERIFY(first != lines.end());
        QCOMPARE(first->mid(4),
                 (QStringList{QStringLiteral("百ます計算"), QStringLiteral("たし算 十ます"), QString(),
                              QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12.3"), QStringLiteral("1"),
                              QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("○"),
                              QStringLiteral("10"), QStringLiteral("1.0")}));
        QCOMPARE(
            std::count_if(lines.begin(), lines.end(), [](const QStringList& l) { return l.value(4) == u"九九カード"; }),
            13 * 9 + 6 * 5);
        QCOMPARE(lines.size(), 1 + 9 * 3 + 20 * 10 + 13 * 9 + 6 * 5);
    }

    // A check that passes stamps its cell with its day and time, once: a later pass
    // leaves the stamp as it was, a failed one leaves none. A stamp taken back is gone
    // until the next pass.
    void aCheckStampsItsCell() {
        auto recorder = recording();
        QVERIFY(recorder);
        QDateTime now(QDate(2027, 5, 10), QTime(18, 0));
        recorder->setClock([&now] { return now; });
        RecordStore& store = *recorder->store();
        PracticeKeeper& practice = *recorder;
        const QString child = store.currentChild();
        practice.kept(check(7, CheckOrder::Sagari, false, 25000));
        QVERIFY(practice.checkStamps().isEmpty());
        practice.kept(check(7, CheckOrder::Sagari, true, 28000));
        now = now.addDays(1);
        practice.kept(check(7, CheckOrder::Sagari, true, 21000));
        PracticeRun tooshi = check(9, CheckOrder::Tooshi, true, 95000);
        tooshi.check = CheckCell{0, CheckOrder::Tooshi};
        tooshi.oral = true;
        practice.kept(tooshi);
        const QList<CheckStamp> stamps = practice.checkStamps();
        QCOMPARE(stamps.size(), 2);
        QCOMPARE(stamps[0].cell, (CheckCell{7, CheckOrder::Sagari}));
        QCOMPARE(stamps[0].passedOn, QDate(2027, 5, 10));
        QCOMPARE(stamps[0].milliseconds, 28000);
        QCOMPARE(stamps[1].cell, (CheckCell{0, CheckOrder::Tooshi}));
        QCOMPARE(store.checkStamps(child).size(), 2);
        const QList<PracticeEntry> runs = store.practice(child, PracticeKind::Cards);
        QCOMPARE(runs.size(), 4);
        QCOMPARE(runs[0].check, std::optional(CheckCell{7, CheckOrder::Sagari}));
        QVERIFY(!runs[0].passed);
        QCOMPARE(runs[0].answers, 5);
        QVERIFY(runs[3].oral && runs[3].passed);

        QVERIFY(store.takeBackStamp(child, {7, CheckOrder::Sagari}));
        QVERIFY(!store.takeBackStamp(child, {7, CheckOrder::Sagari}));
        QVERIFY(!store.takeBackStamp(child, {7, CheckOrder::Agari}));
        QCOMPARE(practice.checkStamps().size(), 1);
        now = now.addDays(1);
        practice.kept(check(7, CheckOrder::Sagari, true, 27000));
        QCOMPARE(practice.checkStamps()[0].passedOn, QDate(2027, 5, 12));
        QCOMPARE(practice.checkStamps()[0].milliseconds, 27000);

        // Every record of the child goes, the stamps and runs among them; another's stay.
        QVERIFY(store.addChild(QStringLiteral("ゆい")));
        store.setCurrentChild(QStringLiteral("ゆい"));
        practice.kept(check(2, CheckOrder::Agari, true, 15000));
        QVERIFY(store.deleteRecords(child));
        QVERIFY(store.practice(child, PracticeKind::Cards).isEmpty());
        QVERIFY(store.checkStamps(child).isEmpty());
        QVERIFY(store.summary(child, now.date()).maps[int(FactKind::TimesTable)].facts.isEmpty());
        QCOMPARE(store.checkStamps(QStringLiteral("ゆい")).size(), 1);
        QVERIFY(store.removeChild(QStringLiteral("ゆい")));
        Peek peek(file());
        for (const char* table : {"practice_runs", "practice_answers", "check_stamps", "facts"})
            QCOMPARE(peek.value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);
    }

    // The goals a parent sets are kept per child within their ranges, for a new program
    // too; a child without any has the defaults.
    void goalsAreKeptWithinTheirRanges_data() {
        QTest::addColumn<PracticeGoals>("set");
        QTest::addColumn<PracticeGoals>("kept");
        const PracticeGoals second{
            .grade = 2, .gridGoalMilliseconds = {12000, -1, 100000}, .danSeconds = 25, .tooshiSeconds = 85};
        QTest::newRow("within") << second << second;
        QTest::newRow("below")
            << PracticeGoals{.grade = -1, .gridGoalMilliseconds = {0, -30, 5}, .danSeconds = 5, .tooshiSeconds = 30}
            << PracticeGoals{.grade = 0, .gridGoalMilliseconds = {-1, -1, 5}, .danSeconds = 10, .tooshiSeconds = 60};
        QTest::newRow("above")
            << PracticeGoals{.grade = 9, .gridGoalMilliseconds = {-1, -1, -1}, .danSeconds = 121, .tooshiSeconds = 301}
            << PracticeGoals{.grade = 6, .gridGoalMilliseconds = {-1, -1, -1}, .danSeconds = 120, .tooshiSeconds = 300};
    }
    void goalsAreKeptWithinTheirRanges() {
        QFETCH(PracticeGoals, set);
        QFETCH(PracticeGoals, kept);
        {
            auto recorder = recording();
            QVERIFY(recorder);
            RecordStore& store = *recorder->store();
            QVERIFY(store.addChild(QStringLiteral("ゆい")));
            QVERIFY(store.setGoals(QStringLiteral("ゆい"), set));
            QVERIFY(!store.setGoals(QStringLiteral("だれか"), set));
            QCOMPARE(store.goals(QStringLiteral("ゆい")), kept);
            QCOMPARE(store.goals(QStringLiteral("こども")), PracticeGoals{});
            QCOMPARE(recorder->goals(), PracticeGoals{});
            store.setCurrentChild(QStringLiteral("ゆい"));
            QCOMPARE(recorder->goals(), kept);
        }
        Recorder again;
        QVERIFY(again.loadNow());
        QCOMPARE(again.store()->goals(QStringLiteral("ゆい")), kept);
        QCOMPARE(again.goals(), kept);
        // Recording off: the practice windows get the defaults, and nothing is kept.
        again.store()->setRecording(false);
        QCOMPARE(again.goals(), PracticeGoals{});
        QCOMPARE(again.practisingChild(), QStringLiteral("こども"));
        again.kept(additionGrid(9000));
        QCOMPARE(again.bestTime(additionGrid().set), 9000);
        QVERIFY(again.checkStamps().isEmpty());
        QVERIFY(again.store()->practice(QStringLiteral("ゆい"), PracticeKind::Grid).isEmpty());
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT count(*) FROM practice_runs")).toInt(), 0);
    }

    // An empty database is stepped up to this version, marked as a record of keisan's,
    // and takes sheets.
    void schemaStepFromVersionZero() {
        QVERIFY(QDir().mkpath(folder()));
        {
            Peek peek(file());
            QVERIFY(peek.lines(QStringLiteral("VACUUM")).isEmpty());
        }
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        QVERIFY(recorder.store()->problem().isNone());
        recorder.store()->setRecording(true);
        grade(recorder, addition());
        Peek peek(file());
        QCOMPARE(peek.value(QStringLiteral("PRAGMA user_version")).toInt(), 3);
        QCOMPARE(peek.value(QStringLiteral("PRAGMA application_id")).toLongLong(), 0x4B454953);
        QCOMPARE(peek.value(QStringLiteral("SELECT COUNT(*) FROM rows")).toInt(), 3);
        QCOMPARE(peek.value(QStringLiteral("SELECT name FROM children")).toString(), QStringLiteral("こども"));
    }

    // Another program's database where the record goes is not written by a byte: the
    // sheets wait, the window names the file, and once it is moved away they are all in
    // a new record.
    void anotherProgramsDatabaseIsLeftAlone_data() {
        QTest::addColumn<QStringList>("made");
        QTest::newRow("tables of its own") << QStringList{QStringLiteral("CREATE TABLE settings(name TEXT, v BLOB)"),
                                                          QStringLiteral("CREATE TABLE bookmarks(url TEXT)")};
        QTest::newRow("marked as another program's") << QStringList{QStringLiteral("PRAGMA application_id=12345")};
    }
    void anotherProgramsDatabaseIsLeftAlone() {
        QFETCH(QStringList, made);
        QVERIFY(QDir().mkpath(folder()));
        {
            Peek peek(file());
            for (const QString& sql : made) QVERIFY2(peek.lines(sql).isEmpty(), qPrintable(sql));
        }
        const QByteArray before = hashOf(file());
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        RecordStore& store = *recorder.store();
        QCOMPARE(store.problem(), (records::Problem{records::Fault::NotOurs, file()}));
        store.setRecording(true);
        grade(recorder, addition(1));
        recorder.kept(additionGrid());
        grade(recorder, addition(2));
        QCOMPARE(store.waitingSheets(), 3);
        QCOMPARE(hashOf(file()), before);
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("records.sqlite")});
        QVERIFY(QFile::rename(file(), QDir(data->path()).filePath(QStringLiteral("theirs.sqlite"))));
        grade(recorder, addition(3));
        QVERIFY(store.problem().isNone());
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 3);
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM practice_answers")).toInt(), 10);
    }

    // A record of the first version, as that program wrote it: its rows are worked out
    // again as one rule reads them, its sheets and children kept.
    void schemaStepFromVersionOne() {
        QVERIFY(QDir().mkpath(folder()));
        {
            Peek peek(file());
            for (const char* sql : {
                     "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID",
                     "CREATE TABLE children(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, sheets INTEGER NOT "
                     "NULL DEFAULT 0)",
                     "CREATE TABLE sheets(id INTEGER PRIMARY KEY, child INTEGER NOT NULL, at INTEGER NOT NULL, "
                     "utc_offset INTEGER NOT NULL, day TEXT NOT NULL, kind INTEGER NOT NULL, filled_by TEXT NOT NULL, "
                     "step INTEGER NOT NULL, milliseconds INTEGER NOT NULL, marked INTEGER NOT NULL, right INTEGER "
                     "NOT NULL)",
                     "CREATE INDEX sheets_by_day ON sheets(child, day, at)",
                     "CREATE TABLE rows(sheet INTEGER NOT NULL, position INTEGER NOT NULL, left TEXT NOT NULL, right "
                     "TEXT NOT NULL, answer TEXT NOT NULL, mark TEXT NOT NULL, correct TEXT NOT NULL, PRIMARY "
                     "KEY(sheet, position)) WITHOUT ROWID",
                     "CREATE TABLE facts(child INTEGER NOT NULL, kind INTEGER NOT NULL, left INTEGER NOT NULL, right "
                     "INTEGER NOT NULL, attempts INTEGER NOT NULL, wrong INTEGER NOT NULL, last TEXT NOT NULL, "
                     "seconds_per_row REAL NOT NULL, PRIMARY KEY(child, kind, left, right)) WITHOUT ROWID",
                     "INSERT INTO settings VALUES('recording', '1'), ('current', 'ゆい')",
                     "INSERT INTO children VALUES(1, 'ゆい', 1)",
                     "INSERT INTO sheets VALUES(1, 1, strftime('%s', 'now') * 1000, 0, date('now', 'localtime'), 4, "
                     "'出題', 7, 9000, 3, 1)",
                     "INSERT INTO rows VALUES(1, 0, '7.0', '8', '54', '×', '56'), (1, 1, '7', '9', '63', '○', '63'), "
                     "(1, 2, '', '', '', '×', '0')",
                     // The first version counted the row without numbers as a fact " × ".
                     "INSERT INTO facts VALUES(1, 0, 0, 0, 1, 1, '0', 3.0)",
                     "PRAGMA user_version=1",
                 })
                QVERIFY2(peek.lines(QString::fromUtf8(sql)).isEmpty(), sql);
        }
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        QVERIFY(recorder.store()->problem().isNone());
        Peek peek(file());
        QCOMPARE(peek.value(QStringLiteral("PRAGMA user_version")).toInt(), 3);
        QCOMPARE(peek.value(QStringLiteral("PRAGMA application_id")).toLongLong(), 0x4B454953);
        QCOMPARE(peek.lines(QStringLiteral("SELECT kind, left, right, attempts, wrong FROM facts ORDER BY right")),
                 (QStringList{QStringLiteral("0|7|8|1|1"), QStringLiteral("0|7|9|1|0")}));
        QCOMPARE(peek.lines(QStringLiteral("SELECT marked, right, correction FROM sheets")),
                 QStringList{QStringLiteral("2|1|0")});
        const auto summary = recorder.store()->summary(QStringLiteral("ゆい"), QDate::currentDate());
        QCOMPARE(summary.sheetsEver, 1);
        QCOMPARE(summary.missedLately.size(), 1);
        QCOMPARE(factText(summary.missedLately[0].fact), QStringLiteral("7 × 8"));
    }

    // A record of version 2 (this one with the practice tables taken out) gets them, its
    // sheets and counts as they were, and keeps runs from then on.
    void schemaStepFromVersionTwo() {
        {
            auto recorder = recording();
            QVERIFY(recorder);
            recorder->graded(addition());
        }
        QStringList before;
        {
            Peek peek(file());
            for (const char* sql : {"DROP TABLE practice_runs", "DROP TABLE practice_answers",
                                    "DROP TABLE check_stamps", "DROP TABLE practice_goals", "PRAGMA user_version=2"})
                QVERIFY2(peek.lines(QString::fromUtf8(sql)).isEmpty(), sql);
            before = peek.lines(QStringLiteral("SELECT * FROM facts WHERE right <> '7' ORDER BY left"));
        }
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        QVERIFY(recorder.store()->problem().isNone());
        keep(recorder, additionGrid());
        Peek peek(file());
        QCOMPARE(peek.value(QStringLiteral("PRAGMA user_version")).toInt(), 3);
        QCOMPARE(peek.value(QStringLiteral("SELECT count(*) FROM sheets")).toInt(), 1);
        QCOMPARE(peek.value(QStringLiteral("SELECT count(*) FROM practice_answers")).toInt(), 10);
        QCOMPARE(recorder.store()->summary(QStringLiteral("こども"), QDate::currentDate()).sheetsEver, 1);
        // The facts the grid has not touched, as they were.
        QCOMPARE(peek.lines(QStringLiteral("SELECT * FROM facts WHERE right <> '7' ORDER BY left")), before);
    }

    // A file from a newer program is read no further and written not at all.
    void newerFileIsLeftAlone() {
        {
            auto recorder = recording();
            grade(*recorder, addition());
        }
        {
            Peek peek(file());
            peek.value(QStringLiteral("PRAGMA user_version=7"));
        }
        const QByteArray before = hashOf(file());
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        RecordStore& store = *recorder.store();
        QVERIFY(!store.recording());
        QCOMPARE(store.problem().fault, records::Fault::Newer);
        store.setRecording(true);
        grade(recorder, addition(1));
        QVERIFY(!store.addChild(QStringLiteral("たろう")));
        QVERIFY(!store.deleteRecords(QStringLiteral("こども")));
        QCOMPARE(recorder.childName(), QString());
        QCOMPARE(hashOf(file()), before);
    }

    // Damaged files are moved aside whole, with the date in the name, and a new record
    // begins; an empty file (a program killed as it made the record, before the record
    // was made whole) is one of them.
    void damagedFileIsMovedAside_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("random bytes") << QStringLiteral("random");
        QTest::newRow("truncated") << QStringLiteral("truncated");
        QTest::newRow("empty") << QStringLiteral("empty");
    }
    void damagedFileIsMovedAside() {
        QFETCH(QString, damage);
        if (damage == u"truncated") {
            auto recorder = recording();
            for (int i = 0; i < 300; ++i) grade(*recorder, addition(i));
        }
        QVERIFY(QDir().mkpath(folder()));
        {
            QFile f(file());
            if (damage == u"truncated") {
                QVERIFY(f.size() > 40000);
                QVERIFY(f.resize(f.size() / 2));
            } else {
                std::mt19937 random(25);
                QByteArray bytes(damage == u"empty" ? 0 : 65536, Qt::Uninitialized);
                for (char& b : bytes) b = char(random());
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
        }
        QVERIFY(!QFileInfo::exists(file() + QStringLiteral("-wal")));
        const QByteArray damaged = hashOf(file());
        Recorder recorder;
        grade(recorder, addition());
        grade(recorder, addition(1));
        QVERIFY(recorder.store());
        const QStringList aside = QDir(folder()).entryList({QStringLiteral("records-damaged-*.sqlite")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(aside[0].contains(QDate::currentDate().toString(Qt::ISODate)));
        QCOMPARE(hashOf(QDir(folder()).filePath(aside[0])), damaged);
        QCOMPARE(recorder.store()->problem(), (records::Problem{records::Fault::MovedAside, aside[0]}));
        QVERIFY(recorder.store()->recording());
        Peek peek(file());
        QCOMPARE(peek.value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 2);
    }

    // Damage inside a year's record, found by the check as the file is opened or by a
    // read the check cannot foresee (an index naming sheets gone from their table): the
    // file is moved aside, and the new record has the sheets graded since it was opened.
    void damageInsideIsFound_data() {
        QTest::addColumn<bool>("byARead");
        QTest::newRow("pages overwritten, found by the check") << false;
        QTest::newRow("an index out of step, found by a read") << true;
    }
    void damageInsideIsFound() {
        QFETCH(bool, byARead);
        QVERIFY(QDir().mkpath(folder()));
        QProcess make;
        make.start(QCoreApplication::applicationDirPath() + QStringLiteral("/keisan-make-records"),
                   {QStringLiteral("1"), file()});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);
        const qint64 size = QFileInfo(file()).size();
        if (byARead) {
            const QString index = QStringLiteral("CREATE INDEX sheets_by_day ON sheets(child, day, at)");
            for (const QString& sql :
                 {QStringLiteral("UPDATE sqlite_master SET type = 'table', name = 'x', tbl_name = 'x', sql = "
                                 "'CREATE TABLE x(a)' WHERE name = 'sheets_by_day'"),
                  QStringLiteral("DELETE FROM sheets WHERE day > date('now', '-20 days')"),
                  QStringLiteral("UPDATE sqlite_master SET type = 'index', name = 'sheets_by_day', tbl_name = "
                                 "'sheets', sql = '%1' WHERE name = 'x'")
                      .arg(index)}) {
                Peek peek(file());
                peek.value(QStringLiteral("PRAGMA writable_schema=ON"));
                QVERIFY2(peek.lines(sql).isEmpty(), qPrintable(sql));
            }
            QCOMPARE(Peek(file()).value(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        } else {
            QFile f(file());
            QVERIFY(f.open(QIODevice::ReadWrite));
            std::mt19937 random(7);
            for (int k = 0; k < 8; ++k) {
                QByteArray bytes(200, Qt::Uninitialized);
                for (char& b : bytes) b = char(random());
                QVERIFY(f.seek(k * 4096 + size / 3));
                QCOMPARE(f.write(bytes), 200);
            }
        }
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        RecordStore& store = *recorder.store();
        if (byARead) {
            store.summary(store.currentChild(), QDate::currentDate());
        } else {
            grade(recorder, addition());
        }
        QTRY_COMPARE_WITH_TIMEOUT(store.problem().fault, records::Fault::MovedAside, 10000);
        QVERIFY(store.waitForWriter(5000));
        const QStringList aside = QDir(folder()).entryList({QStringLiteral("records-damaged-*.sqlite")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFileInfo(QDir(folder()).filePath(aside[0])).size() >= size / 2);
        if (byARead) grade(recorder, addition());
        QVERIFY(store.recording());
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 1);
        QCOMPARE(Peek(file()).value(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    }

    // A data folder others can write in, or a record file that is a link or another
    // user's: nothing is written there, the sheets wait, and the window says why.
    void aPlaceNotTheUsersIsNotUsed_data() {
        QTest::addColumn<QString>("place");
        QTest::newRow("a folder others can write") << QStringLiteral("folder 0777");
        QTest::newRow("another user's folder") << QStringLiteral("folder chown");
        QTest::newRow("a link to a record") << QStringLiteral("file link");
        QTest::newRow("another user's record") << QStringLiteral("file chown");
        QTest::newRow("a folder in the record's place") << QStringLiteral("record folder");
        QTest::newRow("a pipe in the record's place") << QStringLiteral("record pipe");
    }
    void aPlaceNotTheUsersIsNotUsed() {
        QFETCH(QString, place);
        const QString target =
            place == u"file link" ? QDir(data->path()).filePath(QStringLiteral("elsewhere.sqlite")) : file();
        QVERIFY(QDir().mkpath(folder()));
        if (place.startsWith(u"file")) {
            {
                auto recorder = recording();
                grade(*recorder, addition());
            }
            if (place == u"file link") {
                QVERIFY(QFile::rename(file(), target));
                QVERIFY(QFile::link(target, file()));
            }
        }
        const QByteArray path = QFile::encodeName(place.startsWith(u"folder") ? folder() : target);
        if (place == u"folder 0777") QCOMPARE(::chmod(path.constData(), 0777), 0);
        if (place.endsWith(u"chown") && (!root() || ::chown(path.constData(), 65534, 65534) != 0))
            QSKIP("needs root, to give the folder or file to another user");
        if (place == u"record folder") QVERIFY(QDir().mkpath(QDir(file()).filePath(QStringLiteral("kept"))));
        if (place == u"record pipe") QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        const QByteArray before = place.startsWith(u"record") ? QByteArray() : hashOf(target);  // a pipe blocks
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        RecordStore& store = *recorder.store();
        store.setRecording(true);
        grade(recorder, addition(1));
        QCOMPARE(store.waitingSheets(), 1);
        const records::Fault fault = place.startsWith(u"folder") ? records::Fault::FolderNotPrivate
                                     : place == u"record folder" ? records::Fault::FolderInPlace
                                     : place == u"record pipe"   ? records::Fault::NotAFile
                                                                 : records::Fault::NotTheUsersFile;
        QCOMPARE(store.problem(), (records::Problem{fault, place.startsWith(u"folder") ? folder() : file()}));
        if (place.startsWith(u"record")) {
            // Once the thing is moved away, the waiting sheets go into a new record.
            QCOMPARE(
                QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size(),
                1);
            QVERIFY(QFileInfo(file()).isDir() ? QDir(file()).removeRecursively() : QFile::remove(file()));
            grade(recorder, addition(2));
            QVERIFY(store.problem().isNone());
            QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 2);
            return;
        }
        QCOMPARE(hashOf(target), before);
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 place.startsWith(u"folder") ? 0 : 1);
    }

    // Under umask 000, each folder the program makes on the way to the record is 0700,
    // and the record 0600.
    void foldersMadeAreTheUsersAlone() {
        const QString share = QDir(data->path()).filePath(QStringLiteral(".local/share"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(share));
        const mode_t was = ::umask(0);
        const auto recorder = recording();
        ::umask(was);
        QVERIFY(recorder);
        QVERIFY(recorder->store()->problem().isNone());
        const QString record = records::recordFilePath();
        for (const auto& [made, mode] :
             {std::pair{QDir(data->path()).filePath(QStringLiteral(".local")), 0700u}, std::pair{share, 0700u},
              std::pair{QFileInfo(record).absolutePath(), 0700u}, std::pair{record, 0600u}}) {
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(made).constData(), &info), 0);
            QCOMPARE(info.st_mode & 07777, mode);
        }
    }

    // A full disk keeps what is recorded and the sheets graded meanwhile; with room
    // again, they are all written.
    void fullDisk() {
        if (!mountSmall("400k")) QSKIP("needs root, for a filesystem of its own");
        auto recorder = recording();
        QVERIFY(recorder);
        int graded = 0;
        while (recorder->store()->problem().isNone() && graded < 5000) grade(*recorder, addition(graded++));
        QCOMPARE(recorder->store()->problem().fault, records::Fault::DiskFull);
        const int kept = graded - recorder->store()->waitingSheets();
        QVERIFY2(kept > 10, qPrintable(QString::number(kept)));
        grade(*recorder, addition(graded++));
        QVERIFY(recorder->store()->waitingSheets() >= 2);
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), kept);
        QVERIFY(remount("size=8m"));
        grade(*recorder, addition(graded++));
        QVERIFY(recorder->store()->problem().isNone());
        QCOMPARE(recorder->store()->waitingSheets(), 0);
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), graded);
    }

    // A folder that cannot be written: the sheets wait, the file stays as it was, and
    // once it can be written they are all there.
    void readOnlyFolder() {
        const bool mounted = mountSmall("4m");
        if (root() && !mounted) QSKIP("root passes chmod; needs a filesystem of its own to make read-only");
        {
            auto recorder = recording();
            grade(*recorder, addition());
        }
        const QByteArray before = hashOf(file());
        if (mounted)
            QVERIFY(remount("ro"));
        else
            QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
        Recorder recorder;
        grade(recorder, addition(1));
        grade(recorder, addition(2));
        QVERIFY(recorder.store());
        QVERIFY2(recorder.store()->problem().fault == records::Fault::FolderNotWritable,
                 records::faultName(recorder.store()->problem().fault));
        QCOMPARE(recorder.store()->waitingSheets(), 2);
        QCOMPARE(hashOf(file()), before);
        if (mounted)
            QVERIFY(remount("rw"));
        else
            QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        grade(recorder, addition(3));
        QVERIFY(recorder.store()->problem().isNone());
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 4);
    }

    // Two programs recording at once both keep every sheet.
    void twoProgramsBothRecord() {
        { recording(); }
        QProcess other;
        other.setProgram(QCoreApplication::applicationFilePath());
        other.setArguments({QStringLiteral("--record"), QStringLiteral("200")});
        other.start();
        QVERIFY(other.waitForStarted());
        Recorder recorder;
        for (int i = 0; i < 200; ++i) grade(recorder, addition(i));
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY(recorder.store()->problem().isNone());
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 400);
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT sheets FROM children")).toInt(), 400);
    }

    // A program that holds the file longer than a sheet waits for it: the sheet waits in
    // memory, the drill goes on, and it is written a little later.
    void aFileHeldLongIsWrittenLater() {
        { recording(); }
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        Peek holder(file());
        QVERIFY(holder.lines(QStringLiteral("BEGIN IMMEDIATE")).isEmpty());
        QElapsedTimer waited;
        waited.start();
        grade(recorder, addition());
        QVERIFY(waited.elapsed() < 1500);
        QCOMPARE(recorder.store()->waitingSheets(), 1);
        QCOMPARE(recorder.store()->problem().fault, records::Fault::Busy);
        QVERIFY(holder.lines(QStringLiteral("COMMIT")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.store()->waitingSheets(), 0, 5000);
        QVERIFY(recorder.store()->problem().isNone());
        QCOMPARE(holder.value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 1);
    }

    // On NFS the record keeps the rollback journal, leaving WAL mode when a program on a
    // local disk left it in it, and is written under a lock naming this host and process,
    // gone when the store closes.
    void aNetworkFolderHasTheJournalAndALock_data() {
        QTest::addColumn<bool>("fromLocalDisk");
        QTest::newRow("a new record") << false;
        QTest::newRow("a record in WAL mode from a local disk") << true;
    }
    void aNetworkFolderHasTheJournalAndALock() {
        QFETCH(bool, fromLocalDisk);
        if (fromLocalDisk) {
            auto recorder = recording();
            grade(*recorder, addition());
            QCOMPARE(Peek(file()).value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        }
        if (!onNfs()) QSKIP("needs tests/statfs_shim.cpp preloaded");
        {
            auto recorder = recording();
            QVERIFY(recorder);
            grade(*recorder, addition(1));
            QVERIFY2(recorder->store()->problem().isNone(), records::faultName(recorder->store()->problem().fault));
            QVERIFY(recorder->store()->recording());
            QCOMPARE(recorder->store()->waitingSheets(), 0);
            QVERIFY2(contentsOf(lockFile()).startsWith(ourLock()), contentsOf(lockFile()).constData());
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(lockFile()).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, 0600u);
            for (const char* log : {"-wal", "-shm", "-journal"})
                QVERIFY2(!QFileInfo::exists(file() + QLatin1String(log)), log);
            Peek peek(file());
            QCOMPARE(peek.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
            QCOMPARE(peek.value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), fromLocalDisk ? 2 : 1);
        }
        QVERIFY(!QFileInfo::exists(lockFile()));
    }

    // Leaving WAL mode needs the file to itself: while another connection has it open the
    // sheet waits, as for a busy file, and is written once it is closed.
    void walModeIsLeftOnceTheFileIsFree() {
        {
            auto recorder = recording();
            grade(*recorder, addition());
        }
        if (!onNfs()) QSKIP("needs tests/statfs_shim.cpp preloaded");
        auto other = std::make_unique<Peek>(file());
        QCOMPARE(other->value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 1);
        Recorder recorder;
        grade(recorder, addition(1));
        QVERIFY(recorder.store());
        QCOMPARE(recorder.store()->problem().fault, records::Fault::Busy);
        QCOMPARE(recorder.store()->waitingSheets(), 1);
        other.reset();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.store()->waitingSheets(), 0, 5000);
        QVERIFY(recorder.store()->problem().isNone());
        Peek peek(file());
        QCOMPARE(peek.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        QCOMPARE(peek.value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 2);
    }

    // While another machine or another program here holds the record's lock, this one
    // reads the record and writes nothing: no sheet is kept, not even in memory, and the
    // problem names the holder. Once the holder has let go (or died), the next sheet is
    // recorded here.
    void aRecordHeldElsewhereIsOnlyRead_data() {
        QTest::addColumn<bool>("anotherMachine");
        QTest::newRow("another machine") << true;
        QTest::newRow("another program on this machine") << false;
    }
    void aRecordHeldElsewhereIsOnlyRead() {
        QFETCH(bool, anotherMachine);
        if (!onNfs()) QSKIP("needs tests/statfs_shim.cpp preloaded");
        {
            auto recorder = recording();
            grade(*recorder, addition());
        }
        QProcess holder;
        records::Problem held;
        if (anotherMachine) {
            QFile lock(lockFile());
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("kyoshitsu-3\n4242\n");
            held = {records::Fault::HeldByAnotherMachine, QStringLiteral("kyoshitsu-3")};
        } else {
            holder.setProgram(QCoreApplication::applicationFilePath());
            holder.setArguments({QStringLiteral("--record-and-wait"), QStringLiteral("0")});
            holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            holder.start();
            QVERIFY(holder.waitForStarted());
            QByteArray said;
            QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("graded"), 20000);
            held = {records::Fault::HeldByAnotherProgram, QString::number(holder.processId())};
        }
        const QByteArray lock = contentsOf(lockFile());
        const QByteArray before = hashOf(file());
        {
            Recorder recorder;
            QVERIFY(recorder.loadNow());
            RecordStore& store = *recorder.store();
            QCOMPARE(store.problem(), held);
            QVERIFY(!store.recording());
            QCOMPARE(recorder.childName(), QString());
            grade(recorder, addition(1));
            QCOMPARE(store.waitingSheets(), 0);
            store.setRecording(true);
            QVERIFY(!store.recording());
            QVERIFY(!store.addChild(QStringLiteral("たろう")));
            QVERIFY(!store.deleteRecords(QStringLiteral("こども")));
            QCOMPARE(store.summary(QStringLiteral("こども"), QDate::currentDate()).sheetsEver, 1);
            QCOMPARE(store.attempts(QStringLiteral("こども")).size(), 3);
            QCOMPARE(store.problem(), held);
            QCOMPARE(hashOf(file()), before);
            QCOMPARE(contentsOf(lockFile()), lock);

            if (anotherMachine) {
                QVERIFY(QFile::remove(lockFile()));
            } else {
                ::kill(pid_t(holder.processId()), SIGKILL);
                QVERIFY(holder.waitForFinished());
                QCOMPARE(contentsOf(lockFile()), lock);  // killed, it left its lock
            }
            grade(recorder, addition(2));
            QVERIFY2(store.problem().isNone(), records::faultName(store.problem().fault));
            QVERIFY(store.recording());
            QVERIFY(contentsOf(lockFile()).startsWith(ourLock()));
            QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 2);
        }
        QVERIFY(!QFileInfo::exists(lockFile()));
    }

    // A lock no running program holds is taken over: its program has ended, its process
    // id is now another process's, or it was left empty or cut off by a program that
    // ended while writing it.
    void aStaleLockIsTakenOver_data() {
        QTest::addColumn<QByteArray>("lock");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QProcess ended;
        ended.start(QStringLiteral("true"), QStringList());
        const QByteArray endedPid = QByteArray::number(ended.waitForStarted() ? ended.processId() : 0);
        ended.waitForFinished();
        QTest::newRow("its program has ended") << host + '\n' + endedPid + '\n';
        QTest::newRow("its process id is another's") << host + "\n1\n987654321\n";
        QTest::newRow("left empty") << QByteArray();
        QTest::newRow("cut off") << host + "\n12";
    }
    void aStaleLockIsTakenOver() {
        QFETCH(QByteArray, lock);
        if (!onNfs()) QSKIP("needs tests/statfs_shim.cpp preloaded");
        {
            auto recorder = recording();
            grade(*recorder, addition());
        }
        {
            QFile f(lockFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(lock);
        }
        {
            Recorder recorder;
            grade(recorder, addition(1));
            QVERIFY(recorder.store());
            QVERIFY2(recorder.store()->problem().isNone(), records::faultName(recorder.store()->problem().fault));
            QVERIFY(contentsOf(lockFile()).startsWith(ourLock()));
            QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 2);
        }
        QVERIFY(!QFileInfo::exists(lockFile()));
    }

    // A program killed while it made the record, before the record took its name, leaves
    // its file in the making; the next program to open the record removes it, and makes
    // the record whole.
    void aRecordHalfMadeByAKilledProgramIsRemoved() {
        QProcess other;
        other.setProgram(QCoreApplication::applicationFilePath());
        other.setArguments({QStringLiteral("--record-killed-at-rename"), QStringLiteral("0")});
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start();
        QVERIFY(other.waitForFinished(20000));
        QCOMPARE(other.exitStatus(), QProcess::CrashExit);
        const auto everything = [this] {
            return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        };
        QVERIFY(!QFileInfo::exists(file()));
        QVERIFY2(!everything().isEmpty(), "the kill left nothing to remove");
        QVERIFY(recording());
        QCOMPARE(everything(), QStringList{QFileInfo(file()).fileName()});
    }

    // Killed a moment after grading returns (its marks are on the screen by then), the
    // program has lost no sheet: the writer commits within that moment.
    void killedRightAfterGrading() {
        { recording(); }
        QProcess other;
        other.setProgram(QCoreApplication::applicationFilePath());
        other.setArguments({QStringLiteral("--record-and-wait"), QStringLiteral("25")});
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start();
        QVERIFY(other.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += other.readAllStandardOutput()).contains("graded"), 20000);
        QThread::msleep(kOnDiskWithin);
        ::kill(pid_t(other.processId()), SIGKILL);
        QVERIFY(other.waitForFinished());
        QCOMPARE(other.exitStatus(), QProcess::CrashExit);
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        QCOMPARE(recorder.store()->summary(QStringLiteral("こども"), QDate::currentDate()).sheetsEver, 25);
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM rows")).toInt(), 75);
    }

    // What the parents' window reads right after a grading holds that sheet: the reads
    // wait the moment the writer takes.
    void readsHoldEverySheetHandedOver() {
        auto recorder = recording();
        QVERIFY(recorder);
        RecordStore& store = *recorder->store();
        const QString child = store.currentChild();
        for (int i = 0; i < 20; ++i) {
            recorder->graded(addition(i));
            QCOMPARE(store.summary(child, QDate::currentDate()).sheetsEver, i + 1);
            QCOMPARE(store.sheets(child, 100).size(), i + 1);
        }
    }

    // Another program holding the record (BEGIN EXCLUSIVE in sqlite3) never stops the
    // window: grading returns at once, the event loop keeps its pace through the writer's
    // waits and retries, the parents' reads answer, and once the other commits the sheet
    // is written.
    void anotherProgramsLockNeverStopsTheWindow() {
        { recording(); }
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        RecordStore& store = *recorder.store();
        QProcess holder;
        QVERIFY(hold(holder));
        QElapsedTimer took;
        took.start();
        recorder.graded(addition());
        const qint64 grading = took.elapsed();
        // The writer's busy wait is a second; grading is not part of it.
        QVERIFY2(grading < 200, qPrintable(QString::number(grading)));
        QCOMPARE(store.waitingSheets(), 1);
        QCOMPARE(longestStall(4500), 0);
        QCOMPARE(store.problem().fault, records::Fault::Busy);
        QCOMPARE(store.summary(QStringLiteral("こども"), QDate::currentDate()).sheetsEver, 0);
        QCOMPARE(store.waitingSheets(), 1);
        holder.write("COMMIT;\n");
        QTRY_COMPARE_WITH_TIMEOUT(store.waitingSheets(), 0, 5000);
        QVERIFY(store.problem().isNone());
        QCOMPARE(store.summary(QStringLiteral("こども"), QDate::currentDate()).sheetsEver, 1);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
    }

    // A practice run goes the sheets' way while another program holds the record: handed
    // over at once, its time the child's best and its check stamped at once for the
    // practice windows, and written once the other commits, counted once.
    void aRunWaitsWithTheSheetsForAnotherProgramsLock() {
        {
            auto recorder = recording();
            QVERIFY(recorder);
            keep(*recorder, additionGrid(15000));
        }
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        RecordStore& store = *recorder.store();
        const QString child = store.currentChild();
        const QString set = additionGrid().set;
        QProcess holder;
        QVERIFY(hold(holder));
        QElapsedTimer took;
        took.start();
        recorder.kept(additionGrid(11000));
        recorder.kept(check(3, CheckOrder::Agari, true, 20000));
        QVERIFY2(took.elapsed() < 200, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(recorder.bestTime(set), 11000);
        QCOMPARE(recorder.runs(set).size(), 2);
        QCOMPARE(recorder.checkStamps().size(), 1);
        QCOMPARE(recorder.checkStamps()[0].cell, (CheckCell{3, CheckOrder::Agari}));
        QCOMPARE(store.waitingSheets(), 2);
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT count(*) FROM practice_runs")).toInt(), 1);
        holder.write("COMMIT;\n");
        QTRY_COMPARE_WITH_TIMEOUT(store.waitingSheets(), 0, 5000);
        {
            Peek peek(file());
            QCOMPARE(peek.value(QStringLiteral("SELECT count(*) FROM practice_runs")).toInt(), 3);
            QCOMPARE(peek.value(QStringLiteral("SELECT count(*) FROM check_stamps")).toInt(), 1);
        }
        QCOMPARE(recorder.bestTime(set), 11000);
        QCOMPARE(recorder.runs(set).size(), 2);
        QCOMPARE(recorder.checkStamps().size(), 1);
        const records::ChildSummary summary = store.summary(child, QDate::currentDate());
        QCOMPARE(summary.maps[int(FactKind::Addition)].facts.value({FactKind::Addition, "8", "7"}).attempts, 2);
        QCOMPARE(summary.maps[int(FactKind::TimesTable)].facts.value({FactKind::TimesTable, "3", "4"}).attempts, 1);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
    }

    // Sheets and practice runs the file cannot take as the program ends are left beside
    // the record, and written into it at the next start, once.
    void sheetsWaitingAtTheEndAreWrittenNextTime() {
        const QString left = file() + QStringLiteral("-waiting");
        { recording(); }
        QProcess holder;
        QVERIFY(hold(holder));
        {
            Recorder recorder;
            for (int i = 0; i < 3; ++i) recorder.graded(addition(i));
            QVERIFY(recorder.store());
            recorder.kept(check(6, CheckOrder::Bara, true, 24000));
            QCOMPARE(recorder.store()->waitingSheets(), 4);
        }
        QVERIFY(QFileInfo::exists(left));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(left).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        holder.write("COMMIT;\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
        for (int run = 0; run < 2; ++run) {
            Recorder recorder;
            QVERIFY(recorder.loadNow());
            QVERIFY(recorder.store()->waitForWriter(5000));
            QCOMPARE(recorder.store()->summary(QStringLiteral("こども"), QDate::currentDate()).sheetsEver, 3);
            QTRY_VERIFY(!QFileInfo::exists(left));
        }
        Peek peek(file());
        QCOMPARE(peek.lines(QStringLiteral("SELECT step FROM sheets ORDER BY id")),
                 (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(peek.lines(QStringLiteral("SELECT set_key, milliseconds, passed FROM practice_runs")),
                 QStringList{QStringLiteral("check-6-2|24000|1")});
        QCOMPARE(peek.value(QStringLiteral("SELECT count(*) FROM practice_answers")).toInt(), 9);
        QCOMPARE(peek.lines(QStringLiteral("SELECT dan, check_order FROM check_stamps")),
                 QStringList{QStringLiteral("6|2")});
    }

    // A file of waiting sheets as the program wrote it before practice runs waited with
    // them is read as well.
    void aWaitingFileOfTheFirstFormatIsRead() {
        { recording(); }
        QByteArray bytes("keisan graded sheets left waiting 1\n");
        {
            QDataStream out(&bytes, QIODevice::Append);
            out.setVersion(QDataStream::Qt_6_4);
            const QDateTime at(QDate(2027, 4, 1), QTime(17, 0), Qt::OffsetFromUTC, 9 * 3600);
            out << qint32(1) << QStringLiteral("こども") << at.toMSecsSinceEpoch() << qint32(at.offsetFromUtc())
                << qint32(Sheet::Addition) << QStringLiteral("出題") << qint32(4) << qint64(30000)
                << qint32(Grading::Attempt) << qint32(2);
            out << QStringLiteral("8") << QStringLiteral("7") << QStringLiteral("15") << QStringLiteral("○")
                << QStringLiteral("15") << qint64(2000);
            out << QStringLiteral("9") << QStringLiteral("7") << QStringLiteral("15") << QStringLiteral("×")
                << QStringLiteral("16") << qint64(2500);
        }
        QFile left(file() + QStringLiteral("-waiting"));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(bytes);
        left.close();
        Recorder recorder;
        QVERIFY(recorder.loadNow());
        QVERIFY(recorder.store()->waitForWriter(5000));
        QTRY_VERIFY(!left.exists());
        QCOMPARE(Peek(file()).lines(QStringLiteral("SELECT day, step, filled_by, marked, right FROM sheets")),
                 QStringList{QStringLiteral("2027-04-01|4|出題|2|1")});
    }

    // A folder that cannot be searched (chmod 000) hides the record: recording stays on,
    // the window says why, the sheets wait, and once the folder opens they are written.
    void aFolderThatCannotBeSearched() {
        {
            auto recorder = recording();
            grade(*recorder, addition());
        }
        QVERIFY(QFile::setPermissions(folder(), {}));
        const RootPassesModes asUser;
        {
            Recorder recorder;
            QVERIFY(recorder.fileExistedAtStart());
            for (int i = 1; i <= 3; ++i) grade(recorder, addition(i));
            QVERIFY(recorder.store());
            RecordStore& store = *recorder.store();
            QVERIFY(store.recording());
            QCOMPARE(store.problem(), (records::Problem{records::Fault::FolderNotReadable, folder()}));
            QCOMPARE(store.waitingSheets(), 3);
            QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QTRY_COMPARE_WITH_TIMEOUT(store.waitingSheets(), 0, 5000);
            QVERIFY(store.waitForWriter(5000));
            QVERIFY(store.problem().isNone());
        }
        QCOMPARE(Peek(file()).value(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 4);
    }
};

// The test's second program: records sheets into the same file (none: only opens it),
// then ends, or says so and waits to be killed.
static int otherProgram(const QString& mode, int sheets) {
    Recorder recorder;
    for (int i = 0; i < sheets; ++i) recorder.graded(addition(1000 + i));
    if (!recorder.loadNow() || !recorder.store()->problem().isNone()) return 1;
    if (mode == QLatin1String("--record-and-wait")) {
        std::fputs("graded\n", stdout);
        std::fflush(stdout);
        ::pause();
    }
    return 0;
}

// The kernel kills the process at its first renameat2(2), as the record it makes is about
// to take its name (seccomp); no core is written.
static bool killedAtRename() {
    const rlimit noCore{0, 0};
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{.len = sizeof filter / sizeof filter[0], .filter = filter};
    return ::setrlimit(RLIMIT_CORE, &noCore) == 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--record-killed-at-rename") {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("keisan"));
        Recorder recorder;
        if (!recorder.loadNow() || !killedAtRename()) return 1;
        recorder.store()->setRecording(true);
        return 2;  // not killed
    }
    if (argc == 3 && QByteArray(argv[1]).startsWith("--record")) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("keisan"));
        return otherProgram(QString::fromLatin1(argv[1]), QByteArray(argv[2]).toInt());
    }
    QApplication app(argc, argv);
    TestRecords tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_records.moc"
