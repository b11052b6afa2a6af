// SPDX-License-Identifier: GPL-3.0-or-later
// keisan-browser: one browser window in a process of its own, started by the program on
// a home-page press.
#include "browser/BrowserProcess.h"

int main(int argc, char* argv[]) { return keisan::browser::runBrowserProcess(argc, argv); }
