// SPDX-License-Identifier: GPL-3.0-or-later
// Prints where a named control of a sheet window has its centre, in pixels from the
// window's client area at the normal scale, as "x y": the shell checks click there.
//   keisan-control-centre <window design name> <control design name>
#include "Program.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[]) {
    keisan::support::preferOffscreen();
    QApplication app(argc, argv);
    keisan::setUpApplication();
    keisan::Sheet sheet{};
    if (argc != 3 || !keisan::support::sheetNamed(QString::fromUtf8(argv[1]), &sheet)) {
        std::fprintf(stderr, "usage: keisan-control-centre <sheet window's design name> <control's design name>\n");
        return 2;
    }
    keisan::support::Program program(keisan::support::Program::kNoHomePage, keisan::support::Program::Start::Built);
    if (program.current() != sheet) program.openDirect(sheet);
    QWidget* window = program.sheet();
    const auto* control = window->findChild<QWidget*>(QString::fromUtf8(argv[2]));
    if (!control) {
        std::fprintf(stderr, "keisan-control-centre: %s has no control %s\n", argv[1], argv[2]);
        return 1;
    }
    const QPoint centre = control->mapTo(window, control->rect().center());
    std::printf("%d %d\n", centre.x(), centre.y());
    return 0;
}
