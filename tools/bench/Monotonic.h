// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmark's clock: monotonic nanoseconds, the same in every process it starts.

#include <ctime>

namespace bench {

inline long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

}  // namespace bench
