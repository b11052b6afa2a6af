// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM (a logout), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal gone) end
// the program as 終わる does. The handler only writes a byte into a pipe; the event loop
// reads it and does the rest. A second signal of the kind, while the program ends, ends
// it at once.

#include <functional>

namespace keisan {

// Installs the handlers: a sigaction each and a pipe, nothing more. A signal that comes
// before the event loop runs is kept in the pipe.
void catchEndingSignals();

// Once the application object exists: each signal caught, now or before, calls `end`
// from the event loop.
void onEndingSignal(std::function<void()> end);

}  // namespace keisan
