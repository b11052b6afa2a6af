// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "プリントの丸つけ": the rows of a printed にがて sheet, each with its answer and a ○ and
// a × to press as the parent marked the paper. Nothing is pressed at first; a row left
// so is not recorded. Window-modal over the parents' window; "記録する" accepts it.

#include "core/Facts.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QPushButton;

namespace keisan::records {

class MarkingDialog final : public QDialog {
    Q_OBJECT

public:
    // `sheet` names the printed sheet as its page does: "2月10日 はるとさんのにがて（九九）".
    MarkingDialog(const QString& sheet, FactKind kind, const QList<Fact>& facts, QWidget* parent);

    const QList<Fact>& facts() const { return facts_; }
    // Per row: true for ○, false for ×, none when neither is pressed.
    QList<std::optional<bool>> marks() const;

private:
    QList<Fact> facts_;
    QList<QPushButton*> right_, wrong_;
};

}  // namespace keisan::records
