// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sheet window as the parents' window reaches it: which sheet it is, and its operand
// boxes filled from outside exactly as one of its own aids fills them.

#include "core/Sheet.h"

#include <QList>
#include <QString>

#include <utility>

namespace keisan {

class OpenSheet {
public:
    virtual ~OpenSheet() = default;
    virtual Sheet sheetKind() const = 0;
    // The rows as they stand: operands, answers typed, marks and correct answers.
    virtual QList<SheetRow> rows() const = 0;
    // Writes the operands into the rows from the first (the rows beyond left empty), as an
    // aid fills the sheet: answers, marks and revealed answers cleared, the marker kept;
    // the next graded sheet names `filledBy` as what filled it. False, and nothing
    // changes, when the operands do not fit the window.
    virtual bool fillOperands(const QList<std::pair<QString, QString>>& operands, const QString& filledBy) = 0;
};

}  // namespace keisan
