// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlertSound.h"

#include <QApplication>

#include <canberra.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace keisan {
namespace {

// ALSA writes every error of its own to standard error, eight lines for each sound on a
// machine without a sound card. While the sound is tried they are held back; the first
// is kept to say, in one line, why the sound cannot play.
char firstSoundError[160] = "";

void holdSoundError(const char*, int, const char*, int, const char* format, ...) {
    if (firstSoundError[0]) return;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(firstSoundError, sizeof firstSoundError, format, arguments);
    va_end(arguments);
}

void holdAlsaErrors() {
    // The library that libcanberra's ALSA driver uses, when there is one.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (const auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(holdSoundError);
    // Left open: the handler must stay in place while the driver is loaded.
}

// libcanberra finds the sound theme's file for an event through a cache of its own
// lookups, a file it opens under $XDG_CACHE_HOME (or ~/.cache) at the first lookup,
// whatever the cache-control property says; and it looks the file up again each time
// that cache cannot be opened. The program keeps no such file: while a sound is looked
// up, XDG_CACHE_HOME names a place below /dev/null, where no folder or file can be
// made, so the theme is read as it stands (a few small files, once for a graded sheet
// with a wrong row). Other threads may read the environment meanwhile, so the variable
// only ever has its value replaced in place; when it is not set, it is set once, here
// at start, to the folder every reader takes for it then.
class CacheHomeAway final {
public:
    CacheHomeAway() {
        if (away_.isNull()) return;
        qputenv(kName, QByteArrayLiteral("/dev/null/keisan"));
    }
    ~CacheHomeAway() {
        if (!away_.isNull()) qputenv(kName, away_);
    }
    CacheHomeAway(const CacheHomeAway&) = delete;
    CacheHomeAway& operator=(const CacheHomeAway&) = delete;

    // Sets XDG_CACHE_HOME where it is not set and the home gives its default.
    static void setDefault() {
        if (qEnvironmentVariableIsSet(kName)) return;
        const QByteArray home = qgetenv("HOME");
        if (home.startsWith('/')) qputenv(kName, home + "/.cache");
    }

private:
    static constexpr const char* kName = "XDG_CACHE_HOME";
    // The value to put back; null when the variable is not set, which after setDefault()
    // means that HOME names no folder either, and libcanberra then keeps no cache.
    const QByteArray away_ = qEnvironmentVariableIsSet(kName) ? qgetenv(kName) : QByteArray();
};

// libcanberra is opened with the first sound, so that a start-up loads none of it
// (nor the codecs it brings along).
class CanberraSound final : public AlertSound {
public:
    CanberraSound() { CacheHomeAway::setDefault(); }
    ~CanberraSound() override {
        if (context_) destroy_(context_);
        if (library_) dlclose(library_);
    }

    void play() override {
        if (!context_ && !failed_) failed_ = !connect();
        bool played = false;
        if (context_) {
            const CacheHomeAway away;
            // "never": the sound server keeps no sample of the sound either.
            played = play_(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "wrong answer",
                           CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr) == CA_SUCCESS;
        }
        if (played) return;
        if (!failed_) {
            // The platform's sound cannot play here: the beep for the rest of the run,
            // and one line, once, to say why.
            failed_ = true;
            if (context_) destroy_(context_);
            context_ = nullptr;
            std::fprintf(stderr, "keisan: the alert sound cannot play%s%s; the beep is used instead\n",
                         firstSoundError[0] ? ": " : "", firstSoundError);
        }
        QApplication::beep();
    }

private:
    bool connect() {
        holdAlsaErrors();
        library_ = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library_) return false;
        const auto create = reinterpret_cast<int (*)(ca_context**)>(dlsym(library_, "ca_context_create"));
        const auto change = reinterpret_cast<int (*)(ca_context*, ...)>(dlsym(library_, "ca_context_change_props"));
        const auto open = reinterpret_cast<int (*)(ca_context*)>(dlsym(library_, "ca_context_open"));
        play_ = reinterpret_cast<int (*)(ca_context*, uint32_t, ...)>(dlsym(library_, "ca_context_play"));
        destroy_ = reinterpret_cast<int (*)(ca_context*)>(dlsym(library_, "ca_context_destroy"));
        if (!create || !change || !open || !play_ || !destroy_) return false;
        if (create(&context_) != CA_SUCCESS) return false;
        change(context_, CA_PROP_APPLICATION_NAME, "keisan", CA_PROP_APPLICATION_ID, "org.keisan.Keisan", nullptr);
        if (open(context_) != CA_SUCCESS) {
            destroy_(context_);
            context_ = nullptr;
            return false;
        }
        return true;
    }

    void* library_ = nullptr;
    ca_context* context_ = nullptr;
    int (*play_)(ca_context*, uint32_t, ...) = nullptr;
    int (*destroy_)(ca_context*) = nullptr;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<AlertSound> makeDesktopAlertSound() { return std::make_unique<CanberraSound>(); }

}  // namespace keisan
