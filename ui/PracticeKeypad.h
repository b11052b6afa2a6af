// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The practice windows' keypad: the drill's digit keys in the drill's key face, with
// けす (clear the current answer) and つぎへ (on to the next one), laid out by a Qt layout
// so that a window without a design places it where it likes. The keys never take the
// focus: the answer the child is filling keeps it, and a key acts on that answer.

#include <QString>
#include <QWidget>

class QPushButton;

namespace keisan {

class PracticeKeypad final : public QWidget {
    Q_OBJECT
public:
    explicit PracticeKeypad(QWidget* parent = nullptr);

    // A key by caption: "0" to "9", "けす", "つぎへ"; null for any other.
    QPushButton* key(const QString& caption) const;

Q_SIGNALS:
    void digit(const QString& digit);
    void erase();
    void next();
};

}  // namespace keisan
