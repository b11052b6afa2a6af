// SPDX-License-Identifier: GPL-3.0-or-later
#include "PracticeKeypad.h"

#include "Design.h"

#include <QGridLayout>
#include <QPushButton>

namespace keisan {
namespace {

constexpr FontSpec kKeyFont{18, false, true};
constexpr int kKeySide = 615;  // twips, the drill's key

struct PadKey {
    const char* caption;
    int line, column, span;
};
// clang-format off
constexpr PadKey kKeys[] = {
    {.caption = "1", .line = 0, .column = 0, .span = 1}, {.caption = "2", .line = 0, .column = 1, .span = 1},
    {.caption = "3", .line = 0, .column = 2, .span = 1}, {.caption = "4", .line = 1, .column = 0, .span = 1},
    {.caption = "5", .line = 1, .column = 1, .span = 1}, {.caption = "6", .line = 1, .column = 2, .span = 1},
    {.caption = "7", .line = 2, .column = 0, .span = 1}, {.caption = "8", .line = 2, .column = 1, .span = 1},
    {.caption = "9", .line = 2, .column = 2, .span = 1}, {.caption = "0", .line = 3, .column = 0, .span = 1},
    {.caption = "けす", .line = 3, .column = 1, .span = 2}, {.caption = "つぎへ", .line = 4, .column = 0, .span = 3},
};
// clang-format on

}  // namespace

PracticeKeypad::PracticeKeypad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("practiceKeypad"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (const PadKey& key : kKeys) {
        const ControlRow row{.name = "",
                             .kind = Kind::Button,
                             .caption = key.caption,
                             .width = kKeySide,
                             .height = kKeySide,
                             .fill = colour::key,
                             .font = kKeyFont};
        auto* button = static_cast<QPushButton*>(buildControl(this, row));
        const QString caption = QString::fromUtf8(key.caption);
        button->setObjectName(QStringLiteral("key ") + caption);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(twips(kKeySide) * key.span, twips(kKeySide));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        grid->addWidget(button, key.line, key.column, 1, key.span);
        if (caption == QLatin1String("けす"))
            connect(button, &QPushButton::clicked, this, &PracticeKeypad::erase);
        else if (caption == QLatin1String("つぎへ"))
            connect(button, &QPushButton::clicked, this, &PracticeKeypad::next);
        else
            connect(button, &QPushButton::clicked, this, [this, caption] { Q_EMIT digit(caption); });
    }
}

QPushButton* PracticeKeypad::key(const QString& caption) const {
    return findChild<QPushButton*>(QStringLiteral("key ") + caption, Qt::FindDirectChildrenOnly);
}

}  // namespace keisan
