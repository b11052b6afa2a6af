/*
 * Shows three clocks: the present time, the time the window was built and the time between them.
 * The constructor lays out the controls from the tables below, writes the start time once and
 * starts a one-second timer; each timeout runs tick(), which rewrites the other two. The start
 * label's text is itself the stored start time.
 */
#include "StudyTimeWindow.h"

#include "core/Clock.h"
#include "core/TimeOfDay.h"
#include "ui/Design.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace keisan::timer {
namespace {

constexpr Rgb kFill{255, 128, 128};
constexpr Rgb kDarkBlue{0, 0, 192};
constexpr FontSpec kTitleFont{12, true};
constexpr FontSpec kValueFont{18, true};

constexpr WindowRow kWindow{"Form5", "じかんだよーん！", 4095, 2835, kFill, {}};

constexpr ControlRow kControls[] = {
    {"Label4", Kind::Label, "今のじかんだよ", 120, 360, 1815, 375, kFill, Rgb{0, 255, 255}, kTitleFont},
    {"Label2", Kind::Label, "Label2", 2040, 240, 1935, 495, kDarkBlue, Rgb{0, 255, 0}, kValueFont, Qt::AlignHCenter},
    {"Label5", Kind::Label, "べんきょうをはじめたじかんだよ", 120, 840, 1815, 495, kFill, Rgb{255, 255, 0}, kTitleFont},
    {"Label1", Kind::Label, "Label1", 2040, 840, 1935, 495, Rgb{192, 255, 192}, Rgb{0, 0, 255}, kValueFont, Qt::AlignHCenter},
    {"Label6", Kind::Label, "べんきょうをしているじかんだよ", 120, 1440, 1815, 495, kFill, Rgb{0, 0, 255}, kTitleFont},
    {"Label3", Kind::Label, "Label3", 2040, 1440, 1935, 495, kDarkBlue, Rgb{0, 255, 0}, kValueFont, Qt::AlignHCenter},
    {"Command1", Kind::Button, "じゃまだからけす！", 1560, 2160, 2415, 615, Rgb{192, 255, 192}, {}, kTitleFont},
};

}  // namespace

StudyTimeWindow::StudyTimeWindow(const Clock& clock, QWidget* parent)
    : QWidget(parent, captionOnlyFlags()), clock_(clock) {
    applyWindowDesign(this, kWindow);
    for (const ControlRow& row : kControls) buildControl(this, row);
    // These names must match kControls, as the pointers are used without a null check. Label1, the
    // start time, is the middle row on screen.
    start_ = findChild<QLabel*>(QStringLiteral("Label1"));
    current_ = findChild<QLabel*>(QStringLiteral("Label2"));
    elapsed_ = findChild<QLabel*>(QStringLiteral("Label3"));
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    connect(timer_, &QTimer::timeout, this, &StudyTimeWindow::tick);
    // Hiding neither destroys the window nor stops the timer, so the clocks keep running from the
    // same start time.
    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this, &QWidget::hide);
    placeAt(this, 360, 2250);

    // Load: the start time, then a tick every second from now on.
    start_->setText(timeText(clock_.now()));
    timer_->start(1000);
}

void StudyTimeWindow::tick() {
    current_->setText(timeText(clock_.now()));
    // Works from the label texts, so current_ must be written first or the elapsed time would lag
    // one tick.
    elapsed_->setText(elapsedText(start_->text(), current_->text()));
}

}  // namespace keisan::timer
