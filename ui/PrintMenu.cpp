// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintMenu.h"

#include "ClickGuard.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyleHints>
#include <QWidget>

namespace keisan {
namespace {

// The print menu opens under the pointer on a right press, so the clicks of a burst
// (a child's many quick clicks) would land on its items. An item acts only on a
// deliberate click: not on the release of the click that opened the menu, unless the
// pointer was dragged onto the item and let go after a while, and not on any press that
// continues the burst (within the double-click interval and distance of the press
// before it) nor on its release.
class DeliberateMenu final : public QMenu {
public:
    DeliberateMenu(QWidget* parent, QPoint openedAt) : QMenu(parent), openedAt_(openedAt), last_(openedAt) {
        sinceLast_.start();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->globalPosition().toPoint();
        swallowing_ = continuesBurst(sinceLast_.elapsed(), at - last_);
        pressed_ = true;
        last_ = at;
        sinceLast_.restart();
        if (swallowing_)
            event->accept();
        else
            QMenu::mousePressEvent(event);
    }
    // A double click is a press that came soon after another, which its press event has
    // already answered.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const QStyleHints* hints = QGuiApplication::styleHints();
        const bool dragged =
            !pressed_ && sinceLast_.elapsed() > hints->mouseDoubleClickInterval() &&
            (event->globalPosition().toPoint() - openedAt_).manhattanLength() > hints->mouseDoubleClickDistance();
        if (swallowing_ || (!pressed_ && !dragged)) {
            swallowing_ = false;
            event->accept();
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }

private:
    const QPoint openedAt_;
    QPoint last_;  // the last press, global; at first the one that opened the menu
    QElapsedTimer sinceLast_;
    bool pressed_ = false;  // a press came to the menu since it opened
    bool swallowing_ = false;
};

}  // namespace

void offerPrinting(QWidget* window, SheetPrinter& printer, ParentsDoor& door, const ChildName& child,
                   std::function<PrintedSheet()> sheet, std::function<void(PracticeWindow)> practise) {
    const auto print = [window, &printer, &child, sheet](PrintRequest request) {
        PrintedSheet page = sheet();
        page.child = child.childName();
        printer.print(window, page, request);
    };
    const auto parents = [window, &door] { door.openParentsWindow(window); };
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), window);
    QObject::connect(shortcut, &QShortcut::activated, window, [print] { print(PrintRequest::Preview); });
    auto* record = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), window);
    QObject::connect(record, &QShortcut::activated, window, parents);

    // A box's right click never gets here (it opens the box's own menu); a disabled
    // box's and a button's come on to the window, and open nothing.
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        window, &QWidget::customContextMenuRequested, window, [window, print, parents, practise](const QPoint& at) {
            QWidget* hit = window->childAt(at);
            if (qobject_cast<QLineEdit*>(hit) || qobject_cast<QAbstractButton*>(hit)) return;
            auto* menu = new DeliberateMenu(window, window->mapToGlobal(at));
            menu->setObjectName(QStringLiteral("printMenu"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addAction(QStringLiteral("印刷..."), window, [print] { print(PrintRequest::Preview); });
            menu->addAction(QStringLiteral("PDFで保存..."), window, [print] { print(PrintRequest::Pdf); });
            menu->addAction(QStringLiteral("おうちの人へ..."), window, parents);
            menu->addAction(QStringLiteral("百ます計算..."), window,
                            [practise] { practise(PracticeWindow::HundredGrid); });
            menu->addAction(QStringLiteral("九九カード..."), window, [practise] { practise(PracticeWindow::Cards); });
            menu->popup(window->mapToGlobal(at));
        });
}

}  // namespace keisan
