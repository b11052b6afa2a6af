// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 九九 as it is recited, for おうちの人がきく: the card shows the fact and its reading
// for the parent who listens. One table of all 81 readings, each the fact's two numbers
// (with が where the product has one digit) and the product, parted by a space as a
// card writes it: "いんいちが いち", "しちは ごじゅうろく".

#include <QString>

namespace keisan {

// The reading of left × right, both 1–9; empty otherwise.
QString kukuReading(int left, int right);

}  // namespace keisan
