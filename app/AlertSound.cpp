/*
 * Plays the desktop's bell sound through libcanberra and falls back to Qt's beep when it cannot.
 * The context is made at the first play, and a failed set-up is remembered, so later plays go
 * straight to the beep.
 */
#include "AlertSound.h"

#include <QApplication>

#include <canberra.h>

namespace keisan {
namespace {

class CanberraSound final : public AlertSound {
public:
    ~CanberraSound() override {
        if (context_) ca_context_destroy(context_);
    }

    void play() override {
        if (!context_ && !failed_) {
            failed_ = ca_context_create(&context_) != CA_SUCCESS;
            if (!failed_) {
                ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "keisan",
                                        CA_PROP_APPLICATION_ID, "keisan", nullptr);
                failed_ = ca_context_open(context_) != CA_SUCCESS;
            }
        }
        // A play that fails by itself beeps but leaves failed_ alone, so the next call tries the
        // sound again.
        const bool played = !failed_ && ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell",
                                                        CA_PROP_EVENT_DESCRIPTION, "wrong answer",
                                                        nullptr) == CA_SUCCESS;
        if (!played) QApplication::beep();
    }

private:
    ca_context* context_ = nullptr;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<AlertSound> makeDesktopAlertSound() {
    return std::make_unique<CanberraSound>();
}

}  // namespace keisan
