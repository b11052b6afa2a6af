// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every window of keisan to PNG, the way it looks when it has just opened:
// keisan-screenshots <folder>
#include "support/Program.h"
#include "support/WindowPictures.h"
#include "ui/Look.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    keisan::support::preferOffscreen();
    QApplication app(argc, argv);
    keisan::setUpApplication();
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    QDir().mkpath(dir.path());

    bool ok = keisan::support::pictureEveryWindow([&ok, &dir](const QString& name, const QImage& picture) {
        const QString file = dir.filePath(name + QStringLiteral(".png"));
        const bool saved = picture.save(file);
        qInfo("%s %s", saved ? "wrote" : "could not write", qPrintable(file));
        ok = saved && ok;
    });
    return ok ? 0 : 1;
}
