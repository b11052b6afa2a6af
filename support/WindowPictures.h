// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of keisan as it looks when it has just opened, the way the pictures in
// docs/screenshots/ are made (tools/screenshots) and checked (the look test): each sheet
// window in turn, the study-time window, and a browser window in its design state (no
// starting address, nothing loaded). The program's clock stands at half past nine, so
// that the study-time window's start time is the same in every picture.

#include <QImage>
#include <QString>

#include <functional>

namespace keisan::support {

// Hands each window's picture to take(designName, picture), in design order; false when
// a window could not be opened.
bool pictureEveryWindow(const std::function<void(const QString& name, const QImage& picture)>& take);
// The same for the practice windows the program has (百ます計算, 九九カード), each as it
// opens from a sheet window, on the screen the platform gives; false when none opened.
bool picturePracticeWindows(const std::function<void(const QString& name, const QImage& picture)>& take);

}  // namespace keisan::support
