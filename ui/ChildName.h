// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whose sheet a printed sheet is: the name on its name line. Each sheet window is given
// one when it is made, as it is given its recorder; the program's recorder names the
// child it records for, tests give one that names whom they set.

#include <QString>

namespace keisan {

class ChildName {
public:
    virtual ~ChildName() = default;
    // The child whose sheets are recorded now; empty while recording is off.
    virtual QString childName() const = 0;
};

// Names no one: the name line is left to write on by hand.
class NoChildName final : public ChildName {
public:
    QString childName() const override { return {}; }
};

}  // namespace keisan
