// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program with a hand-moved clock and a counting sound, started as main
// starts it, and driven as a child or a parent drives it: clicks on buttons, clicks
// into boxes and keys to whatever has the focus then.

#include "TestSupport.h"
#include "app/Program.h"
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

    // Controls of the open sheet window by design name.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return control<T>(sheet(), name);
    }
    QLineEdit* box(const QString& name) const { return find<QLineEdit>(name); }
    QLineEdit* box(const char* base, int i) const { return box(indexed(base, i)); }
    QLabel* label(const char* base, int i) const { return find<QLabel>(indexed(base, i)); }
    QAbstractButton* button(const char* name) const { return find<QAbstractButton>(QLatin1String(name)); }

    // Clicks a button of the open sheet window by design name, lets a window closed by
    // the click go and makes the window that is open then the active one.
    void click(const char* name) {
        QAbstractButton* b = button(name);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        if (sheet() && sheet()->isVisible()) activate(sheet());
    }

    // Goes to a sheet window by its navigation buttons, as a child would.
    void open(const QString& name) {
        static const QHash<QString, QHash<QString, const char*>> buttons{
            {QStringLiteral("Form6"), {{QStringLiteral("Form3"), "Command3"}}},
            {QStringLiteral("Form1"),
             {{QStringLiteral("Form2"), "Command5"},
              {QStringLiteral("Form3"), "Command6"},
              {QStringLiteral("Form4"), "Command8"}}},
            {QStringLiteral("Form2"),
             {{QStringLiteral("Form1"), "Command6"},
              {QStringLiteral("Form3"), "Command13"},
              {QStringLiteral("Form4"), "Command15"}}},
            {QStringLiteral("Form3"),
             {{QStringLiteral("Form1"), "Command6"},
              {QStringLiteral("Form2"), "Command13"},
              {QStringLiteral("Form4"), "Command15"},
              {QStringLiteral("Form6"), "Command17"}}},
            {QStringLiteral("Form4"),
             {{QStringLiteral("Form1"), "Command6"},
              {QStringLiteral("Form2"), "Command8"},
              {QStringLiteral("Form3"), "Command13"}}},
        };
        for (int step = 0; step < 3 && sheet()->objectName() != name; ++step) {
            const auto& from = buttons[sheet()->objectName()];
            click(from.value(name, from.value(QStringLiteral("Form3"))));  // through the multiplication window
        }
        QCOMPARE(sheet()->objectName(), name);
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
