// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A person's input and what the X server and the system see of a process, for tests and
// tools that drive the program from outside Qt's own event queue: xdotool's clicks and
// keys, a click as a person makes it (through the X server on X, as Qt's own events
// elsewhere), a window's properties as xprop reads them, and the libraries a process has
// loaded.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QWidget;

namespace keisan::support {

// True on the xcb platform, where input can go through a real X server.
bool onX();

// Runs xdotool, which sends input through the X server as a person's mouse and keys
// give it, while the program goes on taking events; true when it did what it was told.
bool xdotool(const QStringList& arguments);
// xdotool's words that move the pointer to a point of the screen.
QStringList moveTo(QPoint at);
// A left click at the middle of a control, through the X server.
bool realClick(const QWidget* control);
// A click on a control as a person gives it: through the X server on X, as Qt's own
// events to the control elsewhere.
bool press(QWidget* control, Qt::MouseButton button = Qt::LeftButton);
// A click at a point of a widget: through the X server on X, elsewhere as Qt's own events
// through the widget's window, as the platform gives them (so a right click brings the
// context-menu event, and the click lands on whatever stands there).
bool pressAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
// A point of a window's own fill, where no control stands: where a right click opens the
// window's menu.
QPoint fillPoint(const QWidget* window);

// Shows a window (when it is not shown) and makes it the active one, so that clicks
// and keys reach it as a user's would.
bool activate(QWidget* window);

// A property of a window (of the root window, for none) as the X server holds it
// (xprop's line for it); empty off X11.
QString xProperty(const QWidget* window, const char* atom);

// The file names (without their folders) of what a process has mapped: its libraries
// and modules; the test's own process by default.
QStringList loadedFiles(pid_t pid = 0);
// Whether a file whose name holds that text (a library's stem, "libcups") is loaded.
bool loaded(const QString& library, pid_t pid = 0);

}  // namespace keisan::support
