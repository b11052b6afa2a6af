// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds and loads the Qt WebEngine module beside the program, once, on first use.

#include "WebView.h"
#include "ui/Modules.h"

#include <QStringList>

namespace keisan::browser {

// The factory of the loaded module, or nothing when it cannot be loaded (not
// installed, engine missing), which the logging category keisan.browser says, with
// why; tried again on the next call.
WebViewFactory* webEngineViews(const QStringList& folders);

// The file of the loaded module; empty before the first successful load.
QString webEngineModuleFile();

// A new browser window at the address, shown; nothing without the module.
QWidget* openBrowserWindow(const QString& startingAddress, const QStringList& folders = moduleFolders());
// The same window and its view, built but neither shown nor loading: its load() does both.
class BrowserWindow;
BrowserWindow* makeBrowserWindow(const QString& startingAddress, const QStringList& folders = moduleFolders());

}  // namespace keisan::browser
