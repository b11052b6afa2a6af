// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintMenu.h"

#include "WindowSet.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace keisan {

void offerPrinting(QWidget* window, WindowSet& windows, std::function<PrintedSheet()> sheet) {
    const auto print = [window, &windows, sheet](PrintRequest request) { windows.print(window, sheet(), request); };
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), window);
    QObject::connect(shortcut, &QShortcut::activated, window, [print] { print(PrintRequest::Preview); });

    // A box's right click never gets here (it opens the box's own menu); a disabled
    // box's and a button's come on to the window, and open nothing.
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(window, &QWidget::customContextMenuRequested, window, [window, print](const QPoint& at) {
        QWidget* hit = window->childAt(at);
        if (qobject_cast<QLineEdit*>(hit) || qobject_cast<QAbstractButton*>(hit)) return;
        auto* menu = new QMenu(window);
        menu->setObjectName(QStringLiteral("printMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("印刷..."), window, [print] { print(PrintRequest::Preview); });
        menu->addAction(QStringLiteral("PDFで保存..."), window, [print] { print(PrintRequest::Pdf); });
        menu->popup(window->mapToGlobal(at));
    });
}

}  // namespace keisan
