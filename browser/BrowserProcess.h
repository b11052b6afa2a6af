// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each browser window runs in a process of its own, the program keisan-browser beside
// the modules, which holds the window and the web engine. So the program itself never
// loads the engine or OpenGL; whatever a page does (its dialogs, a script that never
// yields, the memory it eats) stays in its own window's process; and closing a window
// ends its process, which gives the engine's memory back to the computer.

#include "ui/Modules.h"

#include <QStringList>

class QProcess;

namespace keisan::browser {

// The file of the browser program in the first of the folders that holds one; empty
// when none does.
QString browserProgram(const QStringList& folders = moduleFolders());

// Starts a browser process whose window opens at the address, on the program's display
// and platform, given the program's own Qt options (-style, -reverse, ...). The window is
// built, the engine started, but nothing is shown until showBrowserWindow; killed before
// that, the process has shown nothing. The process ends when the program does, even when
// the program is killed. Nothing when there is no browser program, which the logging
// category keisan.browser says.
QProcess* startBrowserProcess(const QString& startingAddress, const QStringList& qtOptions = {},
                              const QStringList& folders = moduleFolders());
// The window of a process started above appears and begins to load its page.
void showBrowserWindow(QProcess* process);

// Mesa keeps the shaders it compiles in files, under the home folder that the user
// database names (not $HOME) or $XDG_CACHE_HOME. A browser process keeps them in the
// runtime folder instead (at most 32 MiB of it, as it is memory; a page's take some
// 100 KiB): gone at logout, and a later window of the session finds its shaders
// compiled (on llvmpipe its page shows some 50 ms sooner). Without a runtime folder of
// the user's alone, Mesa keeps none. A user's own setting for Mesa's cache stands.
// Called before anything loads Mesa, and before any thread is started.
void keepShaderCacheOutOfHome();

// The browser program's main: one browser window at the address given with --address,
// until it is closed. With --when-told, the window is built and waits unseen for a line
// on standard input before it shows; the process ends if its input closes first.
int runBrowserProcess(int argc, char* argv[]);

}  // namespace keisan::browser
