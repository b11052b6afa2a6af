// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program with a hand-moved clock and a counting sound, started as main
// starts it, and driven as a child or a parent drives it: clicks on buttons, clicks
// into boxes and keys to whatever has the focus then. Buttons are named by what they
// do (grading, an aid by its caption, the way to a sheet), read from the rows the
// windows were built from; controls of a design are named by their design names.

#include "TestSupport.h"
#include "app/Program.h"
#include "browser/WebEngineViews.h"
#include "drill/DrillDesign.h"
#include "timestable/TimesTableWindow.h"
#include "ui/SheetButtons.h"
#include "ui/WindowSet.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <algorithm>
#include <span>

namespace keisan::test {

struct ProgramFixture {
    ManualClock clock;
    CountingSound sound;
    WindowSet windows;

    explicit ProgramFixture(const QString& homePage = QStringLiteral("http://127.0.0.1:1/")) : windows(homePage) {
        registerWindows(windows, sound, clock);
        windows.start();
        activate(sheet());
    }

    QWidget* sheet() const { return windows.sheet(); }

    // The program starts each browser window in a process of its own; a test of the
    // window's controls has them made in its own process instead.
    void browsersInThisProcess() {
        windows.registerBrowser([](const QString& address) { return browser::openBrowserWindow(address); });
    }

    // Controls of the open sheet window by design name.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return control<T>(sheet(), name);
    }
    QLineEdit* box(const QString& name) const { return find<QLineEdit>(name); }
    QLineEdit* box(const char* base, int i) const { return box(indexed(base, i)); }
    QLabel* label(const char* base, int i) const { return find<QLabel>(indexed(base, i)); }
    QAbstractButton* button(const char* name) const { return find<QAbstractButton>(QLatin1String(name)); }

    // A sheet window's design name and the rows of its buttons.
    struct SheetDesign {
        QString name;
        std::span<const ButtonRow> buttons;
    };
    static SheetDesign design(Sheet sheet) {
        if (const drill::DrillDesign* d = drillDesign(sheet)) return {QLatin1String(d->window.name), d->buttons};
        return {QLatin1String(timestable::windowRow().name), timestable::buttonRows()};
    }
    // The kind of the open sheet window.
    Sheet current() const {
        for (int i = 0; i < kSheetCount; ++i)
            if (design(Sheet(i)).name == sheet()->objectName()) return Sheet(i);
        qFatal("no sheet window is open");
    }

    // The open window's button of a role (one of its own, time, quit, home page), its
    // way to a sheet, or the nth aid or level of a caption: null where it has none.
    QAbstractButton* button(Role role) const {
        return buttonOf([role](const ButtonRow& row) { return row.role == role; });
    }
    QAbstractButton* navigation(Sheet to) const {
        return buttonOf([to](const ButtonRow& row) { return row.role == Role::Navigate && row.target == to; });
    }
    QAbstractButton* aidButton(const QString& caption, int nth = 1) const {
        return buttonOf([&caption, &nth](const ButtonRow& row) {
            return (row.role == Role::Aid || row.role == Role::Level) &&
                   QString::fromUtf8(row.control.caption) == caption && --nth == 0;
        });
    }

    // Clicks such a button, lets a window closed by the click go and makes the window
    // that is open then the active one.
    void click(Role role) { clickButton(button(role)); }
    void aid(const QString& caption, int nth = 1) { clickButton(aidButton(caption, nth)); }
    // A button by design name, for a test about that control.
    void click(const char* name) { clickButton(button(name)); }

    // Goes to a sheet window by its navigation buttons, as a child would: straight
    // there where the open window has the way, else through the multiplication window.
    void open(Sheet to) {
        for (int step = 0; step < 3 && current() != to; ++step) {
            QAbstractButton* way = navigation(to);
            clickButton(way ? way : navigation(Sheet::Multiplication));
        }
        QCOMPARE(current(), to);
    }
    // The same, the sheet named by its window's design name.
    void open(const QString& name) {
        for (int i = 0; i < kSheetCount; ++i)
            if (design(Sheet(i)).name == name) return open(Sheet(i));
        QFAIL("no sheet window of that name");
    }

    // Clicks into a box, selects what it holds and types the text over it. A text
    // beyond ASCII comes as an input method commits it, or pasted into a box that takes
    // no input method.
    static void type(QLineEdit* box, const QString& text) {
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            if (box->testAttribute(Qt::WA_InputMethodEnabled))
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
    // The same, the text committed by an input method (full-width digits, say).
    static void commit(QLineEdit* box, const QString& text) {
        QVERIFY(enter(box));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    // The same, the text pasted from the clipboard.
    static void paste(QLineEdit* box, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QVERIFY(enter(box));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private:
    template <typename Wanted>
    QAbstractButton* buttonOf(Wanted wanted) const {
        for (const ButtonRow& row : design(current()).buttons)
            if (wanted(row)) return button(row.control.name);
        return nullptr;
    }
    void clickButton(QAbstractButton* b) {
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        if (sheet() && sheet()->isVisible()) activate(sheet());
    }
    static bool enter(QLineEdit* box) {
        if (!box) return false;
        QTest::mouseClick(box, Qt::LeftButton);
        return QApplication::focusWidget() == box;
    }
};

// Every visible top-level window, by design name.
inline QStringList visibleWindows() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) names << w->objectName();
    }
    names.sort();
    return names;
}

}  // namespace keisan::test

Q_DECLARE_METATYPE(keisan::Sheet)
