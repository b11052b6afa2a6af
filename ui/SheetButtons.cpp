// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetButtons.h"

#include "HoldToReveal.h"

#include <QPushButton>

namespace keisan {

QPushButton* buildButtons(QWidget* window, std::span<const ButtonRow> rows, WindowSet& windows,
                          const SheetActions& actions, const QList<QWidget*>& revealed) {
    QPushButton* reveal = nullptr;
    for (const ButtonRow& row : rows) {
        auto* button = static_cast<QPushButton*>(buildControl(window, row.control));
        if (row.role != Role::HomePage) button->setFocusPolicy(Qt::ClickFocus);
        const auto onClick = [window, button](auto&& handler) {
            QObject::connect(button, &QPushButton::clicked, window, handler);
        };
        const auto caption = [&row] { return QString::fromUtf8(row.control.caption); };
        switch (row.role) {
        case Role::Grade: onClick(actions.grade); break;
        case Role::Reset: onClick(actions.reset); break;
        case Role::Questions: onClick(actions.questions); break;
        case Role::Aid: onClick([aid = row.aid, act = actions.aid, caption = caption()] { act(*aid, caption); }); break;
        case Role::Level:
            onClick([level = row.level, act = actions.level, caption = caption()] { act(*level, caption); });
            break;
        case Role::Reveal:
            reveal = button;
            new HoldToReveal(button, revealed);
            break;
        case Role::Time: onClick([&windows] { windows.openStudyTime(); }); break;
        case Role::Quit: onClick([&windows] { windows.quit(); }); break;
        case Role::HomePage:
            QObject::connect(button, &QPushButton::pressed, window, [&windows] { windows.pressBrowser(); });
            QObject::connect(button, &QPushButton::released, window, [&windows] { windows.releaseBrowser(); });
            onClick([&windows] { windows.openBrowser(); });
            break;
        case Role::Navigate: onClick([window, &windows, to = row.target] { windows.navigate(window, to); }); break;
        }
    }
    return reveal;
}

}  // namespace keisan
