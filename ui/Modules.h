// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's modules (the web engine's, printing's), loaded on first use so that
// start-up never pays for the libraries behind them.

#include <QStringList>

#include <functional>

class QLoggingCategory;
class QObject;

namespace keisan {

// Where the modules are looked for: beside the program (the build tree), then in the
// library folder of an installed program.
QStringList moduleFolders();

// A module: its file's base name ("keisan-print"), what the log calls it ("print"), and
// the category the log writes to.
struct Module {
    const char* baseName;
    const char* what;
    const QLoggingCategory& log;
};

// The instance of the module in the first of the folders that holds one, loaded once and
// kept; `beforeLoad` runs just before it is loaded. Nothing when there is none or it
// cannot be loaded, which its category says, with why; tried again on the next call.
QObject* loadModule(const Module& module, const QStringList& folders, const std::function<void()>& beforeLoad = {});
// The file of a loaded module; empty before it is loaded.
QString loadedModuleFile(const Module& module);

}  // namespace keisan
