// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is wrong with the record, as the parents' window says it: one Japanese sentence,
// what is wrong and what to do.

#include "records/Problem.h"

namespace keisan::records {

// Empty for Fault::None.
QString problemText(const Problem& problem);

}  // namespace keisan::records
