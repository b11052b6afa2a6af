// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's alert sound, played when a graded sheet has a wrong row.
// Tests pass their own AlertSound that only counts.

#include <memory>

namespace keisan {

class AlertSound {
public:
    virtual ~AlertSound() = default;
    virtual void play() = 0;
};

// The freedesktop sound theme's "bell" through libcanberra, which honours the user's
// sound settings; QApplication::beep() where that cannot play. Nothing is opened
// until the first sound.
std::unique_ptr<AlertSound> makeDesktopAlertSound();

}  // namespace keisan
