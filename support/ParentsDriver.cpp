// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParentsDriver.h"

#include "PersonInput.h"
#include "records/module/CheckPanel.h"
#include "records/module/ReviewPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleHints>
#include <QTest>

#include <algorithm>

namespace keisan::support {

// A failed QVERIFY returns from this helper alone, so the caller carries on after it with the
// failure recorded.
void clickAt(QWidget* widget, QPoint at) {
    QVERIFY(widget);
    if (onX()) {
        // The click travels through the X server and comes back as an event later, hence the short
        // wait; QTest::mouseClick below delivers it before returning.
        QVERIFY(xdotool(moveTo(widget->mapToGlobal(at)) << QStringLiteral("click") << QStringLiteral("1")));
        QTest::qWait(50);
    } else {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }
    QCoreApplication::processEvents();
}

void click(QWidget* control) {
    // Checked here as well as in clickAt, because rect() is read before that call.
    QVERIFY(control);
    clickAt(control, control->rect().center());
}

void typeInto(QLineEdit* box, const QString& text) {
    click(box);
    // The keys below go to whichever widget has the focus, so nothing is typed until the box has
    // it; on a timeout the macro returns and no key is sent.
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    // One character beyond ASCII sends the whole text as a single commit. An empty text passes
    // this test and types nothing, which leaves the box cleared.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        return;
    }
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
}

QWidget* shownParentsWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("parentsWindow")) return w;
    return nullptr;
}

namespace {

bool chooseFromMenu(QWidget* sheet) {
    if (!pressAt(sheet, fillPoint(sheet), Qt::RightButton)) return false;
    QMenu* menu = nullptr;
    // The predicate also stores the menu it finds. A popup that is not a QMenu casts to null, so
    // the wait goes on.
    if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
        return false;
    const QList<QAction*> actions = menu->actions();
    const auto entry = std::find_if(actions.begin(), actions.end(),
                                    [](QAction* a) { return a->text() == QStringLiteral("おうちの人へ..."); });
    if (entry == actions.end()) return false;
    // The menu takes no click that continues the one that opened it.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    return pressAt(menu, menu->actionGeometry(*entry).center());
}

}  // namespace

records::ParentsWindow* openParentsWindow(QWidget* sheet, ParentsWay way) {
    // The shortcut and the X key press reach the active window, so the sheet must be active before
    // either is sent.
    if (!activate(sheet)) return nullptr;
    if (way == ParentsWay::Menu) {
        if (!chooseFromMenu(sheet)) return nullptr;
    } else if (onX()) {
        if (!xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")})) return nullptr;
    } else {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : sheet, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Two waits: first for a visible window of that name, then for the window system to expose it,
    // so that clicks can land on it.
    if (!QTest::qWaitFor([] { return shownParentsWindow() != nullptr; })) return nullptr;
    QWidget* shown = shownParentsWindow();
    if (!QTest::qWaitForWindowExposed(shown)) return nullptr;
    // The module's class is the tests' class, from the same library; qobject_cast, which
    // compares the module's meta-object with the test's own, would not say so.
    return dynamic_cast<records::ParentsWindow*>(shown);
}

QStringList dueFacts(const records::ParentsWindow& parents) {
    QStringList texts;
    for (const QLabel* fact : parents.review()->findChildren<QLabel*>(QStringLiteral("dueFact"))) texts << fact->text();
    // Sorted as text, not by number: one beginning with 12 comes before one beginning with 3. A
    // list compared with this one needs the same order.
    texts.sort();
    return texts;
}

QPushButton* reviewButton(const records::ParentsWindow& parents, FactKind kind, const char* name) {
    // The part is named by the kind's enum number, and the button is sought inside it, so a button
    // of the same name under another kind is not taken. A button that stays hidden or disabled
    // also gives null, after the wait runs out.
    auto* part = parents.review()->findChild<QWidget*>(QStringLiteral("reviewKind%1").arg(int(kind)));
    QPushButton* button = part ? part->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    // A layout shows what is added to it once the events are handled.
    if (!button || !QTest::qWaitFor([button] { return button->isVisible() && button->isEnabled(); })) return nullptr;
    // Scrolling moves the button, and the events are handled before it is returned so that a click
    // maps to its new place.
    parents.findChild<QScrollArea*>(QStringLiteral("drawings"))->ensureWidgetVisible(button);
    QCoreApplication::processEvents();
    return button;
}

QString reviewSaid(const records::ParentsWindow& parents) {
    return parents.review()->findChild<QLabel*>(QStringLiteral("reviewSaid"))->text();
}

QString nothingDue(const records::ParentsWindow& parents) {
    const auto* none = parents.review()->findChild<QLabel*>(QStringLiteral("nothingDue"));
    return none ? none->text() : QString();
}

records::CheckPanel* checkPanel(const records::ParentsWindow& parents) {
    records::CheckPanel* panel = parents.checks();
    parents.findChild<QScrollArea*>(QStringLiteral("drawings"))->ensureWidgetVisible(panel);
    QCoreApplication::processEvents();
    return panel;
}

QPushButton* deleteButton(const records::ParentsWindow& parents) {
    return control<QPushButton>(&parents, QStringLiteral("deleteRecords"));
}

QDialog* askToDelete(records::ParentsWindow& parents) {
    click(deleteButton(parents));
    // The dialog may not exist yet when the click returns, so the pointer is tested before its
    // visibility on each poll.
    if (!QTest::qWaitFor([&parents] { return parents.deleteDialog() && parents.deleteDialog()->isVisible(); }))
        return nullptr;
    return parents.deleteDialog();
}

QLineEdit* confirmName(const QDialog* confirmation) {
    return control<QLineEdit>(confirmation, QStringLiteral("confirmName"));
}
QPushButton* confirmDelete(const QDialog* confirmation) {
    return control<QPushButton>(confirmation, QStringLiteral("confirmDelete"));
}
QPushButton* cancelDelete(const QDialog* confirmation) {
    return control<QPushButton>(confirmation, QStringLiteral("cancelDelete"));
}

Family::Family(ParentsWay way) : Program(kNoHomePage, Start::Active, Paper::Recorded, Record::Program) {
    // The clock reads the member at each call, so changing now moves the time of later sheets. It
    // is an invalid QDateTime until morning() or the test sets it.
    programRecorder->setClock([this] { return now; });
    parents = openParentsWindow(sheet(), way);
    // A failure here leaves the constructor early but the object still exists, with parents null
    // and recording not turned on.
    QVERIFY(parents);
    auto* recording = control<QCheckBox>(parents.get(), QStringLiteral("recording"));
    QVERIFY(recording);
    // With a height of 20 this is the point (10, 10), near the left edge; the centre of a check
    // box stretched wider than its label can fall where a click does not toggle it.
    clickAt(recording, QPoint(recording->height() / 2, recording->height() / 2));  // on the box
    QTRY_VERIFY(recording->isChecked());
    // The ticked box shows only the window's side; this checks that the store is open and
    // recording too.
    QVERIFY(programRecorder->store() && programRecorder->store()->recording());
}

Family::~Family() {
    // The base Program is destroyed after this body, so the window goes while the record it shows
    // is still there. The QPointer is null if the window has already gone, and deleting null does
    // nothing.
    delete parents.get();
    delete shownParentsWindow();  // one that came but is not the tests' class
    settle();
}

void Family::multiply(const QList<std::pair<QString, QString>>& missed,
                      const QList<std::pair<QString, QString>>& known) {
    // The missed facts come first, so an index below missed.size() marks a wrong answer: a missed
    // 7 and 8 is answered 57, a known 6 and 7 is answered 42.
    const QList<std::pair<QString, QString>> all = missed + known;
    // Eight facts make two sheets, the second with two facts and four rows given empty texts. With
    // no facts at all, nothing is graded.
    for (qsizetype first = 0; first < all.size(); first += 6) {
        for (int i = 0; i < 6; ++i) {
            const qsizetype n = first + i;
            const auto& [l, r] = n < all.size() ? all[n] : std::pair<QString, QString>{};
            const int product = l.toInt() * r.toInt() + (n < missed.size() ? 1 : 0);
            Program::type(left(i), l);
            Program::type(right(i), r);
            Program::type(answer(i), l.isEmpty() ? QString() : QString::number(product));
        }
        click(button(Role::Grade));
    }
}

void Family::goTo(Sheet to) {
    QVERIFY(activate(sheet()));
    Program::goTo(to);
}

QList<std::pair<QString, QString>> Family::shown() const {
    QList<std::pair<QString, QString>> list;
    // Only the left operand is tested, and the first empty one ends the list, so rows after a gap
    // are left out.
    for (int i = 0; i < rows() && !left(i)->text().isEmpty(); ++i) list.append({left(i)->text(), right(i)->text()});
    return list;
}

void Family::morning(const QDate& day) {
    // Both days move together: sheets take their time from now, while the parents' window is told
    // its day separately.
    now = QDateTime(day, QTime(10, 0));
    parents->setToday(day);
    backToParents();
}

void Family::backToParents() {
    QVERIFY(activate(parents.get()));
    // Waits until the review reports itself ready, so that what is read from it next is not read
    // too early.
    QTRY_VERIFY(parents->review()->ready());
}

}  // namespace keisan::support
