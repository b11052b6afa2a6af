// SPDX-License-Identifier: GPL-3.0-or-later
#include "XServer.h"

#include <QByteArray>

#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

// Runs a private X display with its own session bus, starts programs on it, sends them clicks and
// keys, and times their windows from outside. start() must succeed before the other calls that use
// the connection; a session bus reaches only programs launched after startSessionBus(). The
// server's events pass through pump() into handle(), which stamps the moments each top-level
// window was mapped and drawn into a table. firstMappedSince() and firstShownSince() search that
// table, on the same clock as the times returned by click(), keys() and tap(), so that subtracting
// the two gives a delay.
extern char** environ;

namespace bench {

namespace {

// The pointer arrays borrow the byte arrays' own storage, so both lists must outlive the call. The
// program is looked up in PATH unless its name has a slash; the result is -1 when it can't be
// started.
pid_t spawn(const QList<QByteArray>& command, const QList<QByteArray>& environment, posix_spawn_file_actions_t* files) {
    std::vector<char*> argv, envp;
    for (const QByteArray& a : command) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    for (const QByteArray& e : environment) envp.push_back(const_cast<char*>(e.constData()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], files, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// Starts a daemon that writes one line, its display or address, to a pipe whose
// descriptor replaces "FD" in its arguments; returns its pid and gives that line.
pid_t spawnReporting(QList<QByteArray> command, QByteArray* line) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // With 7 as the pipe's write end, "--print-address=FD" becomes "--print-address=7". Every
    // argument is searched, so no other one may contain these two capitals.
    for (QByteArray& a : command) a.replace("FD", QByteArray::number(fds[1]));
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclose(&files, fds[0]);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    QList<QByteArray> environment;
    for (char** e = environ; *e; ++e) environment << QByteArray(*e);
    const pid_t pid = spawn(command, environment, &files);
    posix_spawn_file_actions_destroy(&files);
    // With this process's copy of the write end closed, a daemon that exits early ends the read at
    // once instead of leaving it to the timeout.
    close(fds[1]);
    char c;
    // The 10 s limit applies to each byte waited for, not to the whole line. On a timeout the line
    // stays empty or partial while the pid is still returned, so callers check both.
    pollfd p{fds[0], POLLIN, 0};
    while (pid > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') *line += c;
    close(fds[0]);
    return pid;
}

// The guard matters: kill() takes 0 as the caller's process group and -1 as every process it may
// signal. Waiting afterwards reaps the child, so none is left as a zombie.
void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

}  // namespace

XServer::~XServer() {
    if (connection_) xcb_disconnect(connection_);
    stop(server_);
    stop(busDaemon_);
}

bool XServer::startSessionBus() {
    QByteArray address;
    // The pid is stored before the address is checked, so the destructor also stops a daemon that
    // reported nothing.
    busDaemon_ = spawnReporting({"dbus-daemon", "--session", "--nofork", "--print-address=FD"}, &address);
    if (busDaemon_ < 0 || address.isEmpty()) return false;
    bus_ = QString::fromLatin1(address);
    return true;
}

bool XServer::start() {
    QByteArray number;
    // The server writes its display number to the pipe once it is ready for clients. A named
    // display goes in right after the program name: "5" gives "Xvfb :5 -displayfd ...".
    QList<QByteArray> command{"Xvfb", "-displayfd", "FD", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
    // A display named in KEISAN_BENCHMARK_DISPLAY (":N" or "N"), else the first free one.
    if (QByteArray named = qgetenv("KEISAN_BENCHMARK_DISPLAY"); !named.isEmpty())
        command.insert(1, named.startsWith(':') ? named : ':' + named);
    server_ = spawnReporting(command, &number);
    if (server_ < 0 || number.isEmpty()) return false;
    display_ = QStringLiteral(":") + QString::fromLatin1(number);

    connection_ = xcb_connect(display_.toLatin1().constData(), nullptr);
    // xcb_connect() returns an object even on failure, which still has to be released; the
    // destructor does that.
    if (xcb_connection_has_error(connection_)) return false;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present) return false;
    // The server assigns extensions their event numbers at run time, so this one can't be a
    // constant.
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    // Damage requires the version to be agreed before its other requests. The reply is waited for
    // but its content isn't needed.
    free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    // Selected on the root, this mask reports creation, mapping and destruction of its direct
    // children, the top-level windows.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    return true;
}

pid_t XServer::launch(const QString& program, const QStringList& arguments, int core, int cores) const {
    QList<QByteArray> command{program.toLocal8Bit()};
    for (const QString& a : arguments) command << a.toLocal8Bit();
    QList<QByteArray> environment;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        // Entries set below are dropped here first, so none appears twice. The inherited bus
        // address goes only when there is a bus of our own to replace it.
        if (!entry.startsWith("DISPLAY=") && !entry.startsWith("QT_QPA_PLATFORM=") &&
            !entry.startsWith("WAYLAND_DISPLAY=") &&
            !(entry.startsWith("DBUS_SESSION_BUS_ADDRESS=") && !bus_.isEmpty()))
            environment << entry;
    }
    environment << "DISPLAY=" + display_.toLatin1() << "QT_QPA_PLATFORM=xcb";
    if (!bus_.isEmpty()) environment << "DBUS_SESSION_BUS_ADDRESS=" + bus_.toLatin1();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    // The program inherits the processors of the thread that starts it.
    cpu_set_t all, one;
    sched_getaffinity(0, sizeof all, &all);
    if (core >= 0) {
        CPU_ZERO(&one);
        // Core 0 with two cores sets processors 0 and 1.
        for (int c = core; c < core + cores; ++c) CPU_SET(c, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    const pid_t pid = spawn(command, environment, &files);
    // Without this the benchmark itself, and whatever it launches next, would stay confined to the
    // chosen processors.
    if (core >= 0) sched_setaffinity(0, sizeof all, &all);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

void XServer::handle(xcb_generic_event_t* event) {
    // Times are those of reading the event, not of the server's action, so a delay in pumping
    // shows up in the figures.
    const long long now = monotonicNs();
    // The top bit only marks events sent by another client; it is masked off to leave the type.
    const uint8_t type = event->response_type & ~0x80;
    if (type == XCB_CREATE_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
        // Override-redirect windows, such as menus and tooltips, get no record and so are never
        // taken for a program's window.
        if (e->parent != root_ || e->override_redirect) return;
        // Watch the new window's drawing from now on; until it is mapped nothing shows.
        const uint32_t damage = xcb_generate_id(connection_);
        // At this level one event comes when the damage turns from empty to non-empty, and no more
        // until it is subtracted.
        xcb_damage_create(connection_, damage, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(connection_);
        damages_[e->window] = damage;
        windows_[e->window] = {};
    } else if (type == XCB_MAP_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
        auto w = windows_.find(e->window);
        // Zero means not yet mapped; a later remapping keeps the first time.
        if (w != windows_.end() && !w->second.mapped) w->second.mapped = now;
    } else if (type == XCB_DESTROY_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        // The timing record stays, so a window's figures can still be read after it has closed.
        damages_.erase(e->window);  // the server frees a window's damage object with it
    } else if (type == damageEvent_) {
        const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        auto w = windows_.find(e->drawable);
        if (w != windows_.end() && w->second.mapped && !w->second.firstDamage) w->second.firstDamage = now;
        if (w != windows_.end() && w->second.mapped) w->second.latestDamage = now;
        // Emptying the damage arms the next event. It is done for drawing before the mapping too,
        // or the first visible drawing would go unreported.
        xcb_damage_subtract(connection_, e->damage, XCB_NONE, XCB_NONE);
        xcb_flush(connection_);
        // The pixel is read back only after a drawing and only until it first matches, as each
        // reading is a round trip to the server. The time kept was taken before that trip.
        if (w != windows_.end() && w->second.mapped && watching_ && !w->second.pixelShown &&
            pixel(e->drawable, watchedPoint_) == watchedColour_)
            w->second.pixelShown = now;
    }
}

bool XServer::pump(int timeoutMs) {
    bool any = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        handle(event);
        free(event);
        any = true;
    }
    // The socket is polled only when nothing was queued: xcb may already have read events into its
    // own queue, and the socket would then look idle.
    if (any) return true;
    pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        handle(event);
        free(event);
    }
    return true;
}

void XServer::watchPixel(QPoint at, uint32_t rgb) {
    watchedPoint_ = at;
    watchedColour_ = rgb;
    watching_ = true;
}

uint32_t XServer::pixel(xcb_window_t w, QPoint at) const {
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(at.x()), int16_t(at.y()), 1, 1, ~0u), nullptr);
    // No 24-bit colour equals this value, so a failed reading never matches a watched one. In a
    // successful one the top byte is masked off: 0xff336699 becomes 0x336699.
    uint32_t rgb = 0xffffffffu;
    if (r && xcb_get_image_data_length(r) >= 4) {
        uint32_t value;
        std::memcpy(&value, xcb_get_image_data(r), 4);
        rgb = value & 0xffffff;
    }
    free(r);
    return rgb;
}

QByteArray XServer::pixels(xcb_window_t w, QRect area) const {
    xcb_get_image_reply_t* r =
        xcb_get_image_reply(connection_,
                            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(area.x()),
                                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr);
    QByteArray bytes;
    if (r) bytes = QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(r)), xcb_get_image_data_length(r));
    free(r);
    return bytes;
}

void XServer::close(xcb_window_t w) {
    const auto atom = [this](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        free(r);
        return a;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window, which can then close it as if a window manager had asked.
    xcb_send_event(connection_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

void XServer::move(xcb_window_t w, QPoint to) {
    const uint32_t place[] = {uint32_t(to.x()), uint32_t(to.y())};
    xcb_configure_window(connection_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(connection_);
}

xcb_window_t XServer::firstMappedSince(long long since) const {
    xcb_window_t first = 0;
    long long at = 0;
    for (const auto& [w, record] : windows_) {
        // An unmapped window holds 0 and falls out for any positive start. With mappings at 100,
        // 300 and 200, a search from 150 gives the one at 200.
        if (record.mapped >= since && (!first || record.mapped < at)) {
            first = w;
            at = record.mapped;
        }
    }
    return first;
}

xcb_window_t XServer::firstShownSince(long long since) const {
    xcb_window_t first = 0;
    long long at = 0;
    for (const auto& [w, record] : windows_) {
        // Mapping time decides which windows count, but the earliest matching pixel decides which
        // one wins.
        if (record.mapped >= since && record.pixelShown && (!first || record.pixelShown < at)) {
            first = w;
            at = record.pixelShown;
        }
    }
    return first;
}

QPoint XServer::origin(xcb_window_t w) const {
    xcb_translate_coordinates_reply_t* r =
        xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, w, root_, 0, 0), nullptr);
    const QPoint at = r ? QPoint(r->dst_x, r->dst_y) : QPoint();
    free(r);
    return at;
}

long long XServer::click(QPoint at, int pauseMs, int holdMs, int button) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(at.x()), int16_t(at.y()),
                        0);
    xcb_flush(connection_);
    waitUntil([] { return false; }, pauseMs);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // With a hold of 0 the press stays in the output buffer and leaves with the release in one
    // flush. A negative hold means as long as the pause before the press.
    if (holdMs != 0) {
        xcb_flush(connection_);
        waitUntil([] { return false; }, holdMs < 0 ? pauseMs : holdMs);
    }
    // Taken before the release is sent, so nothing the release causes can carry an earlier time.
    const long long released = monotonicNs();
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return released;
}

xcb_keycode_t XServer::keycode(uint32_t keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, xcb_keycode_t(first), uint8_t(count)), nullptr);
    if (!r) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
    xcb_keycode_t found = 0;
    // The table has one row of keysyms per keycode. With first keycode 8 and 7 keysyms a row,
    // index 205 is in row 29, keycode 37. A match in a shifted column counts too, without saying
    // that Shift is needed; 0 means no key has the symbol.
    for (int i = 0; i < count * r->keysyms_per_keycode && !found; ++i)
        if (syms[i] == keysym) found = xcb_keycode_t(first + i / r->keysyms_per_keycode);
    free(r);
    return found;
}

long long XServer::keys(std::initializer_list<uint32_t> keysyms) {
    std::vector<xcb_keycode_t> codes;
    // Looked up before the first press, so that no round trip falls between the keys.
    for (uint32_t sym : keysyms) codes.push_back(keycode(sym));
    long long pressed = 0;
    for (xcb_keycode_t code : codes) {
        waitUntil([] { return false; }, 30);
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
        // Overwritten at each press, so the time returned is the last key's: for Ctrl+P, that of
        // P.
        pressed = monotonicNs();
    }
    // Released in reverse order, so a modifier given first is held until the others are up.
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        waitUntil([] { return false; }, 30);
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
    }
    return pressed;
}

long long XServer::tap(uint32_t keysym, int holdMs) {
    const xcb_keycode_t code = keycode(keysym);
    if (!code) return 0;
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    const long long pressed = monotonicNs();
    waitUntil([] { return false; }, holdMs);
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return pressed;
}

}  // namespace bench
