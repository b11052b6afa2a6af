// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include "Look.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace keisan {

Qt::WindowFlags captionOnlyFlags() { return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint; }

void placeCentred(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // setGeometry places the client area; move() would place the frame.
    window->setGeometry(QRect(area.center() - QPoint(window->width() / 2, window->height() / 2), window->size()));
}

void placeAt(QWidget* window, int xTwips, int yTwips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    window->setGeometry(QRect(origin + QPoint(twips(xTwips), twips(yTwips)), window->size()));
}

}  // namespace keisan
