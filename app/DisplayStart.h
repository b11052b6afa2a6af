// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start on a display: the application object connected to the window system, with
// X preferred in a Wayland session, no session bus started behind the program's back,
// Qt's platform messages held until the connection is made, and the font configuration
// read meanwhile.

#include <QApplication>

#include <memory>

namespace keisan {

// The application object, connected to the display. When no display can be reached, the
// program ends here with one line and status 1. `platformGiven`: the user named the
// platform on the command line.
std::unique_ptr<QApplication> startOnDisplay(int& argc, char* argv[], bool platformGiven);

}  // namespace keisan
