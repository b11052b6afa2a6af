// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every test program shares: a main that runs on the offscreen platform unless
// another one is set, and the words of support/ (the program in the test's process, a
// person's input on X) in the tests' own namespace.

#include "support/PersonInput.h"
#include "support/Program.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <span>

namespace keisan::test {

using namespace keisan::support;

// The popup menu open now, once it is; null when none opens.
inline QMenu* openPopup() {
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); });
    return menu;
}

// The menu's entry of that caption; null when it has none.
inline QAction* actionOf(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// The sheet windows by what they drill, named as a test's rows are: the times table first,
// then the four drill windows.
struct NamedSheet {
    const char* name;
    Sheet sheet;
};
inline constexpr NamedSheet kSheets[] = {{"times table", Sheet::TimesTable},
                                         {"subtraction", Sheet::Subtraction},
                                         {"addition", Sheet::Addition},
                                         {"multiplication", Sheet::Multiplication},
                                         {"division", Sheet::Division}};
inline std::span<const NamedSheet> drillSheets() { return std::span(kSheets).subspan(1); }
// A _data table of one column, "window": a row for each of these sheets.
inline void sheetRows(std::span<const NamedSheet> sheets = kSheets) {
    QTest::addColumn<Sheet>("window");
    for (const NamedSheet& s : sheets) QTest::newRow(s.name) << s.sheet;
}

inline QRect twipsRect(int x, int y, int w, int h) { return QRect(twips(x), twips(y), twips(w), twips(h)); }

// Where a box without the focus shows its text from: its picture against those of a
// plain line edit of the same window, font, colours, alignment and size, unseen, holding
// the same text, scrolled to the start (its caret there) and to the end. "start" or
// "end" when the box looks like one of them, else a note of what it looks like.
inline QString shownFrom(QLineEdit* box) {
    const auto picture = [box](bool start) {
        QLineEdit plain(box->text(), box->window());
        plain.setFont(box->font());
        plain.setPalette(box->palette());
        plain.setAlignment(box->alignment());
        plain.resize(box->size());
        plain.setCursorPosition(start ? 0 : int(plain.text().size()));
        return plain.grab().toImage();
    };
    const QImage shown = box->grab().toImage(), start = picture(true), end = picture(false);
    if (start == end) return QStringLiteral("the whole text, which fits");
    if (shown == start) return QStringLiteral("start");
    if (shown == end) return QStringLiteral("end");
    return QStringLiteral("neither start nor end");
}

}  // namespace keisan::test

Q_DECLARE_METATYPE(keisan::Sheet)

#define KEISAN_TEST_MAIN(TestObject)          \
    int main(int argc, char* argv[]) {        \
        keisan::support::preferOffscreen();   \
        QApplication app(argc, argv);         \
        keisan::setUpApplication();           \
        TestObject tc;                        \
        QTEST_SET_MAIN_SOURCE_PATH            \
        return QTest::qExec(&tc, argc, argv); \
    }
