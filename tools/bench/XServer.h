// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An X server of the benchmark's own (Xvfb, 1920x1080x24, no window manager) with a
// session bus beside it, as a desktop session has, and a watch on it from outside the
// programs it runs: when each top-level window is mapped, when the server first draws
// into it after that (XDamage), and clicks sent through XTest, as a user's mouse sends
// them.

#include "Monotonic.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <xcb/xcb.h>

#include <initializer_list>
#include <map>
#include <vector>

namespace bench {

class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    // Starts Xvfb on a free display (or the one KEISAN_BENCHMARK_DISPLAY names) and connects
    // to it; false when either fails.
    bool start();
    QString display() const { return display_; }
    // Starts the session bus that the programs are given; false when dbus-daemon fails.
    // Without one, Qt's first connection to the session bus forks each program to have
    // a bus started (dbus-launch), which no desktop session makes it do.
    bool startSessionBus();
    QString sessionBus() const { return bus_; }

    // Starts a program on this server (xcb platform), on `cores` processors from `core`
    // on when a core is given; its pid, or -1.
    pid_t launch(const QString& program, const QStringList& arguments = {}, int core = -1, int cores = 1) const;

    // What the server has seen of a top-level window, in monotonic nanoseconds (0: not yet).
    struct Window {
        long long mapped = 0;
        long long firstDamage = 0;   // the first drawing after it was mapped
        long long pixelShown = 0;    // the first drawing after which the watched pixel shows
        long long latestDamage = 0;  // the last drawing so far
    };

    // From now on, after each drawing into a mapped window, the point of the window (its
    // own coordinates) is read, until it shows this colour (0xRRGGBB).
    void watchPixel(QPoint at, uint32_t rgb);

    // Handles the server's events until done() holds or timeoutMs passes; true if done.
    template <typename Done>
    bool waitUntil(Done done, int timeoutMs);

    // The first window mapped since `since` (monotonic ns), with its record; 0 when none.
    xcb_window_t firstMappedSince(long long since) const;
    // Of the windows mapped since then, the first to show the watched pixel; 0 when none.
    xcb_window_t firstShownSince(long long since) const;
    const Window& window(xcb_window_t w) const { return windows_.at(w); }
    // A window's place on the screen.
    QPoint origin(xcb_window_t w) const;
    // Forgets what was seen of a window, so that its next mapping counts as a first.
    void forget(xcb_window_t w) { windows_[w] = {}; }

    // Asks a window to close, as a window manager's close box does (WM_DELETE_WINDOW).
    void close(xcb_window_t w);
    // Moves a top-level window, as a window manager would, to a place on the screen.
    void move(xcb_window_t w, QPoint to);
    // The bytes of an area of a window as the server holds them; empty when unreadable.
    QByteArray pixels(xcb_window_t w, QRect area) const;

    // A left click at a point of the screen: the pointer moved there, then a press and,
    // after a pause, the release. Returns the monotonic time the release was sent.
    // Moves there, waits pauseMs, presses, holds holdMs (pauseMs when negative) and
    // releases; the time of the release.
    // The button is X's: 1 the left, 3 the right.
    long long click(QPoint at, int pauseMs, int holdMs = -1, int button = 1);
    // One key pressed, held holdMs and released, as a child types a digit; the time the
    // press was sent.
    long long tap(uint32_t keysym, int holdMs);
    // Keys pressed in order and released in reverse, as a person types Ctrl+P; the keys
    // are X keysyms. Returns the monotonic time the last press was sent.
    long long keys(std::initializer_list<uint32_t> keysyms);

private:
    void handle(xcb_generic_event_t* event);
    bool pump(int timeoutMs);                         // one batch of events; false on timeout
    xcb_keycode_t keycode(uint32_t keysym) const;     // 0 when no key gives it
    uint32_t pixel(xcb_window_t w, QPoint at) const;  // 0xRRGGBB; all ones when it cannot be read

    pid_t server_ = -1, busDaemon_ = -1;
    QString display_, bus_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
    std::map<xcb_window_t, Window> windows_;
    std::map<xcb_window_t, uint32_t> damages_;
    QPoint watchedPoint_;
    uint32_t watchedColour_ = 0;
    bool watching_ = false;
};

template <typename Done>
bool XServer::waitUntil(Done done, int timeoutMs) {
    const long long end = monotonicNs() + timeoutMs * 1'000'000LL;
    while (!done()) {
        const long long left = (end - monotonicNs()) / 1'000'000;
        if (left <= 0) return false;
        pump(int(left));
    }
    return true;
}

}  // namespace bench
