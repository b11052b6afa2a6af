// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include "PersonInput.h"
#include "browser/WebEngineViews.h"
#include "drill/DrillDesign.h"
#include "timestable/TimesTableWindow.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace keisan::support {

void preferOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString indexed(const char* base, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i); }

SheetDesign designOf(Sheet sheet) {
    if (const drill::DrillDesign* d = drill::designOf(sheet)) return {QLatin1String(d->window.name), d->buttons};
    return {QLatin1String(timestable::windowRow().name), timestable::buttonRows()};
}

QPoint designedCentre(Sheet window, Role role, Sheet to) {
    for (const ButtonRow& row : designOf(window).buttons) {
        if (row.role != role || (role == Role::Navigate && row.target != to)) continue;
        const ControlRow& c = row.control;
        return QRect(twips(c.x), twips(c.y), twips(c.width), twips(c.height)).center();
    }
    return {};
}

bool sheetNamed(const QString& name, Sheet* sheet) {
    for (int i = 0; i < kSheetCount; ++i) {
        if (designOf(Sheet(i)).name != name) continue;
        if (sheet) *sheet = Sheet(i);
        return true;
    }
    return false;
}

namespace {

// A data folder of the process's own, holding a record file with recording on; made once.
void makeRecordWithRecordingOn() {
    static QTemporaryDir data;
    static bool made = false;
    if (std::exchange(made, true)) return;
    if (!data.isValid()) qFatal("no temporary folder for the record");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    records::Recorder first;
    if (!first.loadNow()) qFatal("the records module cannot be loaded");
    first.store()->setRecording(true);
    if (!first.store()->recording())
        qFatal("recording cannot be turned on: %s", records::faultName(first.store()->problem().fault));
}

}  // namespace

Program::Record Program::recordFromEnvironment() {
    return qEnvironmentVariableIsEmpty("KEISAN_TEST_RECORDING") ? Record::Collected : Record::On;
}

Program::Program(const QString& homePage, Start start, Paper paper, Record record) : windows(homePage) {
    SheetPrinter& paperGoesTo = paper == Paper::Printed ? static_cast<SheetPrinter&>(modulePrinter) : printer;
    if (record != Record::Collected) {
        if (record == Record::On) makeRecordWithRecordingOn();
        programRecorder = std::make_unique<records::Recorder>();
        programRecorder->setParentsServices(parentsServices(windows, paperGoesTo));
        programRecorder->loadAfterFirstPaint();
    }
    registerWindows(windows, {.sound = sound,
                              .clock = clock,
                              .printer = paperGoesTo,
                              .recorder = sheetRecorder(),
                              .parents = parentsDoor(),
                              .child = childName(),
                              .practice = practice()});
    windows.start();
    if (start == Start::Active) activate(sheet());
}

Sheet Program::current() const {
    Sheet open{};
    if (!sheet() || !sheetNamed(sheet()->objectName(), &open)) qFatal("no sheet window is open");
    return open;
}

void Program::browsersInThisProcess() {
    windows.registerBrowser([](const QString& address) { return browser::openBrowserWindow(address); });
}

template <typename Wanted>
QAbstractButton* Program::buttonOf(Wanted wanted) const {
    for (const ButtonRow& row : designOf(current()).buttons)
        if (wanted(row)) return named(QLatin1String(row.control.name));
    return nullptr;
}

QAbstractButton* Program::button(Role role) const {
    return buttonOf([role](const ButtonRow& row) { return row.role == role; });
}

QAbstractButton* Program::navigation(Sheet to) const {
    return buttonOf([to](const ButtonRow& row) { return row.role == Role::Navigate && row.target == to; });
}

QAbstractButton* Program::aidButton(const QString& caption, int nth) const {
    return buttonOf([&caption, &nth](const ButtonRow& row) {
        return (row.role == Role::Aid || row.role == Role::Level) &&
               QString::fromUtf8(row.control.caption) == caption && --nth == 0;
    });
}

QPushButton* Program::key(const QString& caption) const {
    const drill::DrillDesign* design = drill::designOf(current());
    if (!design) return nullptr;
    const std::span<const drill::KeypadKey> keys = drill::keypadKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (QLatin1String(keys[i].caption) == caption) return find<QPushButton>(drill::keypadKeyName(*design, int(i)));
    return nullptr;
}

QAbstractButton* Program::named(const QString& name) const { return find<QAbstractButton>(name); }

void Program::clickButton(QAbstractButton* b) {
    QVERIFY(b);
    if (byHand)
        QVERIFY(press(b));
    else
        QTest::mouseClick(b, Qt::LeftButton);
    settle();
    if (sheet() && sheet()->isVisible()) activate(sheet());
}

void Program::click(Role role) { clickButton(button(role)); }
void Program::aid(const QString& caption, int nth) { clickButton(aidButton(caption, nth)); }

void Program::goTo(Sheet to) {
    for (int step = 0; step < 3 && current() != to; ++step) {
        QAbstractButton* way = navigation(to);
        clickButton(way ? way : navigation(Sheet::Multiplication));
    }
    QCOMPARE(current(), to);
}

void Program::goTo(const QString& windowName) {
    Sheet to{};
    QVERIFY2(sheetNamed(windowName, &to), qPrintable(windowName));
    goTo(to);
}

void Program::openDirect(Sheet to) {
    windows.navigate(windows.sheet(), to);
    settle();
}

// The design names of a row's controls. A drill window numbers its answer boxes on from
// Text3 (Text3 to Text8); the times table keeps them in a column of its own (Text3(i)).
int Program::rows() const { return current() == Sheet::TimesTable ? 9 : 6; }

QLineEdit* Program::box(const char* drillBase, const char* timesTableBase, int row) const {
    if (current() == Sheet::TimesTable) return find<QLineEdit>(indexed(timesTableBase, row));
    if (drillBase) return find<QLineEdit>(indexed(drillBase, row));
    return find<QLineEdit>(QStringLiteral("Text%1").arg(row + 3));
}

QLineEdit* Program::left(int row) const { return box("Text1", "Text1", row); }
QLineEdit* Program::right(int row) const { return box("Text2", "Text2", row); }
QLineEdit* Program::answer(int row) const { return box(nullptr, "Text3", row); }
QLabel* Program::mark(int row) const { return find<QLabel>(indexed("Label3", row)); }
QLabel* Program::correct(int row) const { return find<QLabel>(indexed("Label4", row)); }

QLabel* Program::marker() const {
    return current() == Sheet::TimesTable ? nullptr : find<QLabel>(QStringLiteral("Label7"));
}

QList<SheetRow> Program::texts() const {
    QList<SheetRow> all;
    for (int i = 0; i < rows(); ++i)
        all << SheetRow{left(i)->text(), right(i)->text(), answer(i)->text(), mark(i)->text(), correct(i)->text()};
    return all;
}

namespace {

bool enter(QLineEdit* box) {
    if (!box) return false;
    QTest::mouseClick(box, Qt::LeftButton);
    return QApplication::focusWidget() == box;
}

}  // namespace

void Program::type(QLineEdit* box, const QString& text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        if (box && box->testAttribute(Qt::WA_InputMethodEnabled))
            commit(box, text);
        else
            paste(box, text);
        return;
    }
    QVERIFY(enter(box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void Program::commit(QLineEdit* box, const QString& text) {
    QVERIFY(enter(box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
}

void Program::paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QVERIFY(enter(box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
}

void Program::settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QLabel* studyStart(const QWidget* studyTime) { return control<QLabel>(studyTime, QStringLiteral("Label1")); }
QLabel* studyNow(const QWidget* studyTime) { return control<QLabel>(studyTime, QStringLiteral("Label2")); }
QLabel* studied(const QWidget* studyTime) { return control<QLabel>(studyTime, QStringLiteral("Label3")); }
QAbstractButton* studyHide(const QWidget* studyTime) {
    return control<QAbstractButton>(studyTime, QStringLiteral("Command1"));
}

QStringList visibleWindows() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) names << w->objectName();
    names.sort();
    return names;
}

}  // namespace keisan::support
