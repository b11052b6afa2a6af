// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program inside a test's or a tool's own process, started as main starts it,
// with a clock moved by hand, a sound that only counts, a printer that keeps what it is
// asked to print (or the program's own, for a test of the paper), a recorder that
// collects the graded sheets, a way to the parents' window that counts and a child's
// name the test sets; driven as a child or a parent drives it: clicks on buttons found by
// what they do (read from the rows the windows were built from), clicks into boxes and
// keys to whatever has the focus then. A sheet's rows are reached by index, whichever
// window is open; a control's design name is for the tests about that control.

#include "app/Program.h"
#include "core/Clock.h"
#include "core/Sheet.h"
#include "print/ModulePrinter.h"
#include "records/Recorder.h"
#include "ui/AlertSound.h"
#include "ui/ChildName.h"
#include "ui/ParentsDoor.h"
#include "ui/PracticeKeeper.h"
#include "ui/SheetButtons.h"
#include "ui/SheetPrinter.h"
#include "ui/SheetRecorder.h"
#include "ui/WindowSet.h"

#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>

#include <memory>
#include <span>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace keisan::support {

// Call first in main, before the application object: the offscreen platform unless
// another one is set.
void preferOffscreen();

class ManualClock final : public studytime::Clock {
public:
    QTime now() const override { return time; }
    void advance(int seconds) { time = time.addSecs(seconds); }
    QTime time{9, 30, 0};  // the time the pictures of the windows show
};

class CountingSound final : public AlertSound {
public:
    void play() override { ++count; }
    int count = 0;
};

// Keeps every graded sheet handed to it, in order.
class CollectingRecorder final : public SheetRecorder {
public:
    void graded(const GradedSheet& sheet) override { sheets << sheet; }
    QList<GradedSheet> sheets;
};

// Keeps every finished practice run handed to it, in order, and otherwise answers as a
// program without a record: this run's bests, no stamp, the default goals.
class CollectingPracticeKeeper final : public PracticeKeeper {
public:
    QString practisingChild() const override { return bests.practisingChild(); }
    void kept(const PracticeRun& run) override {
        finished << run;
        bests.kept(run);
    }
    qint64 bestTime(const QString& set) const override { return bests.bestTime(set); }
    QList<PracticeEntry> runs(const QString& set) const override { return bests.runs(set); }
    QList<CheckStamp> checkStamps() const override { return bests.checkStamps(); }
    PracticeGoals goals() const override { return bests.goals(); }
    QList<PracticeRun> finished;
    NoPracticeKeeper bests;
};

// Counts the parents' windows asked for.
class CountingParentsDoor final : public ParentsDoor {
public:
    void openParentsWindow(QWidget*) override { ++opened; }
    int opened = 0;
};

// Names the child the test sets; no one at first.
class GivenChildName final : public ChildName {
public:
    QString childName() const override { return name; }
    QString name;
};

// Keeps every sheet a window asked to print, and every print of pages a caller paints (the
// parents' report), with the window and the request, so that what a page carries is
// checked without paper.
class RecordingPrinter final : public SheetPrinter {
public:
    struct Print {
        QWidget* window;
        PrintedSheet sheet;
        PrintRequest request;
    };
    struct PagesPrint {
        QWidget* window;
        QString title;
        PaintPages paint;
        PrintRequest request;
    };
    void print(QWidget* window, const PrintedSheet& sheet, PrintRequest request) override {
        prints.append({window, sheet, request});
    }
    void printPages(QWidget* window, const QString& title, const PaintPages& paint, PrintRequest request) override {
        pagePrints.append({window, title, paint, request});
    }
    QList<Print> prints;
    QList<PagesPrint> pagePrints;
};

// Controls of a window by design name; a warning where there is none.
template <typename T = QWidget>
T* control(const QWidget* window, const QString& name) {
    T* w = window ? window->findChild<T*>(name) : nullptr;
    if (!w) qWarning("no control %s", qPrintable(name));
    return w;
}
// "Text1(3)" from "Text1" and 3.
QString indexed(const char* base, int i);

// A sheet window's design name and the rows of its buttons.
struct SheetDesign {
    QString name;
    std::span<const ButtonRow> buttons;
};
SheetDesign designOf(Sheet sheet);
// Where a sheet window's button of a role (a navigation button: the way to `to`) has its
// centre, in pixels of the window's client area, as its design places it; for a program
// driven from outside its process. A null point where the window has no such button.
QPoint designedCentre(Sheet window, Role role, Sheet to = Sheet::TimesTable);
// The sheet of a window by the window's design name; false where none has it.
bool sheetNamed(const QString& name, Sheet* sheet);

struct Program {
    enum class Start {
        Active,  // the first window shown and active, ready for clicks and keys
        Built,   // the first window only opened, as main leaves it (for pictures, timings)
    };
    // Where no home page is to be reached: a closed port of the loopback address.
    static inline const QString kNoHomePage = QStringLiteral("http://127.0.0.1:1/");

    ManualClock clock;
    CountingSound sound;
    // What the practice windows are given while the record is Collected.
    CollectingPracticeKeeper practiceKeeper;
    CollectingRecorder recorder;
    CountingParentsDoor parents;
    GivenChildName child;
    RecordingPrinter printer;
    print::ModulePrinter modulePrinter;
    // The program's own recorder, given to the windows in place of the four above unless
    // the record is Collected; the windows must work and look the same with it.
    std::unique_ptr<records::Recorder> programRecorder;
    WindowSet windows;
    bool byHand = false;  // clicks on buttons through the X server where there is one

    enum class Paper {
        Recorded,  // the recording printer above
        Printed,   // the program's own printer, the print module loaded on first use
    };
    enum class Record {
        Collected,  // the collecting recorder above
        Program,    // the program's own recorder, over the record file XDG_DATA_HOME holds now
        On,         // the same over a record with recording on, in a data folder of the process's own
    };
    // Record::On when KEISAN_TEST_RECORDING is set, else Record::Collected.
    static Record recordFromEnvironment();
    explicit Program(const QString& homePage = kNoHomePage, Start start = Start::Active, Paper paper = Paper::Recorded,
                     Record record = recordFromEnvironment());
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    SheetRecorder& sheetRecorder() {
        return programRecorder ? *programRecorder : static_cast<SheetRecorder&>(recorder);
    }
    ParentsDoor& parentsDoor() { return programRecorder ? *programRecorder : static_cast<ParentsDoor&>(parents); }
    const ChildName& childName() const {
        return programRecorder ? *programRecorder : static_cast<const ChildName&>(child);
    }
    PracticeKeeper& practice() {
        return programRecorder ? *programRecorder : static_cast<PracticeKeeper&>(practiceKeeper);
    }

    QWidget* sheet() const { return windows.sheet(); }
    // The kind of the open sheet window.
    Sheet current() const;

    // The program starts each browser window in a process of its own; a test of the
    // window's controls has them made in its own process instead.
    void browsersInThisProcess();

    // The open window's button of a role (one of its own, time, quit, home page), its
    // way to a sheet, the nth aid or level of a caption, or a key of its keypad by
    // caption: null where it has none.
    QAbstractButton* button(Role role) const;
    QAbstractButton* navigation(Sheet to) const;
    QAbstractButton* aidButton(const QString& caption, int nth = 1) const;
    QPushButton* key(const QString& caption) const;

    // Clicks such a button, lets a window closed by the click go and makes the window
    // that is open then the active one.
    void click(Role role);
    void aid(const QString& caption, int nth = 1);
    void clickButton(QAbstractButton* button);
    // A button by design name, for a test about that control.
    void clickNamed(const QString& name) { clickButton(named(name)); }

    // Goes to a sheet window by its navigation buttons, as a child goes: straight
    // there where the open window has the way, else through the multiplication window.
    void goTo(Sheet to);
    // The same, the sheet named by its window's design name.
    void goTo(const QString& windowName);
    // Opens a sheet window straight from the window set, as a navigation button does,
    // without a click (for timings of the windows alone).
    void openDirect(Sheet to);

    // The open sheet's rows: six in a drill window, nine in the times table.
    int rows() const;
    QLineEdit* left(int row) const;
    QLineEdit* right(int row) const;
    QLineEdit* answer(int row) const;
    QLabel* mark(int row) const;
    QLabel* correct(int row) const;  // shown while the reveal button is held
    // A drill window's marker: the number (from 1) of the row whose answer box the keypad
    // writes to; null in the times table.
    QLabel* marker() const;
    // Each row's texts, as a SheetRow holds them.
    QList<SheetRow> texts() const;

    // Controls of the open sheet window by design name, for tests about that control.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return control<T>(sheet(), name);
    }
    QAbstractButton* named(const QString& name) const;

    // Clicks into a box, selects what it holds and types the text over it. A text
    // beyond ASCII comes as an input method commits it, or pasted into a box that takes
    // no input method.
    static void type(QLineEdit* box, const QString& text);
    // The same, the text committed by an input method (full-width digits, say).
    static void commit(QLineEdit* box, const QString& text);
    // The same, the text pasted from the clipboard.
    static void paste(QLineEdit* box, const QString& text);

    // Lets the windows closed since go (deferred deletion).
    static void settle();

private:
    template <typename Wanted>
    QAbstractButton* buttonOf(Wanted wanted) const;
    QLineEdit* box(const char* drillBase, const char* timesTableBase, int row) const;
};

// The study-time window's clocks and its button, by what they show: the time studying
// began, the time now, the time since, and じゃまだからけす！, which hides the window.
QLabel* studyStart(const QWidget* studyTime);
QLabel* studyNow(const QWidget* studyTime);
QLabel* studied(const QWidget* studyTime);
QAbstractButton* studyHide(const QWidget* studyTime);

// Every visible top-level window, by design name, sorted.
QStringList visibleWindows();

}  // namespace keisan::support
