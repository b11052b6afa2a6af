// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The buttons of a sheet window: what each does (its role), its row, and the builder
// that makes and connects them. The small row makers are what the windows' button
// tables are written with.

#include "ui/Design.h"
#include "ui/WindowSet.h"

#include <QList>

#include <functional>
#include <span>

class QPushButton;
class QWidget;

namespace keisan::aids {
struct Aid;
struct Level;
}  // namespace keisan::aids

namespace keisan {

// What a button of a sheet window does when clicked.
enum class Role { Grade, Reveal, Reset, Questions, Time, Quit, HomePage, Navigate, Aid, Level };

struct ButtonRow {
    ControlRow control;
    Role role;
    Sheet target = Sheet::TimesTable;    // Navigate
    const aids::Aid* aid = nullptr;      // Aid
    const aids::Level* level = nullptr;  // Level
};

// What a sheet window does on the roles that are its own; a role it leaves empty it
// does not have.
struct SheetActions {
    std::function<void()> grade{}, reset{}, questions{};
    // An aid or level, with its button's caption.
    std::function<void(const aids::Aid&, const QString& caption)> aid{};
    std::function<void(const aids::Level&, const QString& caption)> level{};
};

// Builds a sheet window's buttons from their rows and connects each by its role: to the
// window's actions, to the window set (time, quit, home page, navigation), or, for the
// reveal button, to hold-to-reveal of the given labels; that button is returned. Only
// the home-page button keeps a button's focus policy; the others take the focus when
// clicked and are no Tab stops.
QPushButton* buildButtons(QWidget* window, std::span<const ButtonRow> rows, WindowSet& windows,
                          const SheetActions& actions, const QList<QWidget*>& revealed);

// The row makers: a button's name, caption and place, and its width where its kind has
// none of its own (navigation 1215, aid and level 975 twips); every button is 375 high.
struct At {
    const char* name;
    const char* caption;
    int x, y;
    int width = 0;
};

constexpr ButtonRow button(At at, Role role, Rgb fill, FontSpec font = {}) {
    return {.control = {.name = at.name,
                        .kind = Kind::Button,
                        .caption = at.caption,
                        .x = at.x,
                        .y = at.y,
                        .width = at.width,
                        .height = 375,
                        .fill = fill,
                        .font = font},
            .role = role};
}
constexpr ButtonRow nav(At at, Sheet target, FontSpec font = {}, Rgb fill = colour::navigationButton) {
    if (at.width == 0) at.width = 1215;
    ButtonRow b = button(at, Role::Navigate, fill, font);
    b.target = target;
    return b;
}
constexpr ButtonRow aid(At at, const aids::Aid& a, FontSpec font = {}) {
    at.width = 975;
    ButtonRow b = button(at, Role::Aid, colour::sheetButton, font);
    b.aid = &a;
    return b;
}
constexpr ButtonRow level(At at, const aids::Level& l) {
    at.width = 975;
    ButtonRow b = button(at, Role::Level, colour::sheetButton);
    b.level = &l;
    return b;
}

}  // namespace keisan
