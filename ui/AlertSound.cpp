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

// libcanberra is opened with the first sound, so that a start-up loads none of it
// (nor the codecs it brings along).
class CanberraSound final : public AlertSound {
public:
    ~CanberraSound() override {
        if (context_) destroy_(context_);
        if (library_) dlclose(library_);
    }

    void play() override {
        if (!context_ && !failed_) failed_ = !connect();
        // "never": libcanberra keeps no cache of the sound in the user's ~/.cache.
        const bool played =
            context_ && play_(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "wrong answer",
                              CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr) == CA_SUCCESS;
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
