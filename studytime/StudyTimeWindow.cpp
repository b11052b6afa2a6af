// SPDX-License-Identifier: GPL-3.0-or-later
#include "StudyTimeWindow.h"

#include "core/Clock.h"
#include "core/TimeOfDay.h"
#include "ui/Design.h"
#include "ui/Placement.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace keisan::studytime {
namespace {

// Shared by the window and its three heading labels, so the headings blend into the background.
constexpr Rgb kFill{255, 128, 128};
constexpr Rgb kDarkBlue{0, 0, 192};
constexpr FontSpec kTitleFont{12, true};
constexpr FontSpec kValueFont{18, true};

// clang-format off
constexpr WindowRow kWindow{.name = "Form5", .caption = "じかんだよーん！", .width = 4095, .height = 2835, .fill = kFill};

// The constructor finds Label1, Label2, Label3 and Command1 by these names, so a name changed here
// must be changed there too. Labels 1 to 3 show the times and their captions are replaced while
// the window runs; Labels 4 to 6 are the headings beside them.
constexpr ControlRow kControls[] = {
    {.name = "Label4", .kind = Kind::Label, .caption = "今のじかんだよ", .x = 120, .y = 360, .width = 1815, .height = 375,
     .fill = kFill, .text = Rgb{0, 255, 255}, .font = kTitleFont},
    {.name = "Label2", .kind = Kind::Label, .caption = "Label2", .x = 2040, .y = 240, .width = 1935, .height = 495,
     .fill = kDarkBlue, .text = Rgb{0, 255, 0}, .font = kValueFont, .align = Qt::AlignHCenter},
    {.name = "Label5", .kind = Kind::Label, .caption = "べんきょうをはじめたじかんだよ", .x = 120, .y = 840, .width = 1815,
     .height = 495, .fill = kFill, .text = Rgb{255, 255, 0}, .font = kTitleFont, .wrap = true},
    {.name = "Label1", .kind = Kind::Label, .caption = "Label1", .x = 2040, .y = 840, .width = 1935, .height = 495,
     .fill = Rgb{192, 255, 192}, .text = Rgb{0, 0, 255}, .font = kValueFont, .align = Qt::AlignHCenter},
    {.name = "Label6", .kind = Kind::Label, .caption = "べんきょうをしているじかんだよ", .x = 120, .y = 1440, .width = 1815,
     .height = 495, .fill = kFill, .text = Rgb{0, 0, 255}, .font = kTitleFont, .wrap = true},
    {.name = "Label3", .kind = Kind::Label, .caption = "Label3", .x = 2040, .y = 1440, .width = 1935, .height = 495,
     .fill = kDarkBlue, .text = Rgb{0, 255, 0}, .font = kValueFont, .align = Qt::AlignHCenter},
    {.name = "Command1", .kind = Kind::Button, .caption = "じゃまだからけす！", .x = 1560, .y = 2160, .width = 2415,
     .height = 615, .fill = Rgb{192, 255, 192}, .font = kTitleFont},
};
// clang-format on

}  // namespace

// The clock is kept by reference and read on each tick, so it must outlive the window.
StudyTimeWindow::StudyTimeWindow(const Clock& clock, QWidget* parent)
    : QWidget(parent, captionOnlyFlags()), clock_(clock) {
    applyWindowDesign(this, kWindow);
    for (const ControlRow& row : kControls) buildControl(this, row);
    // The lookups work only once the controls are built; before that, findChild would return null.
    start_ = findChild<QLabel*>(QStringLiteral("Label1"));
    current_ = findChild<QLabel*>(QStringLiteral("Label2"));
    elapsed_ = findChild<QLabel*>(QStringLiteral("Label3"));
    // As a child of the window, the timer is deleted with it.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    connect(timer_, &QTimer::timeout, this, &StudyTimeWindow::tick);
    // The button hides the window and leaves the timer running, so the times are up to date when
    // it is shown again.
    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this, &QWidget::hide);
    placeAt(this, 360, 2250);

    // Load: the start time, then a tick every second from now on.
    start_->setText(timeText(clock_.now()));
    // The first tick comes a second from now; until then the current and elapsed labels have not
    // been set.
    timer_->start(1000);
}

// The start label is written once and read back here, so its text is the only record of when
// studying began. The current text must be set first, or the elapsed time would lag one tick
// behind.
void StudyTimeWindow::tick() {
    current_->setText(timeText(clock_.now()));
    elapsed_->setText(elapsedText(start_->text(), current_->text()));
}

}  // namespace keisan::studytime
