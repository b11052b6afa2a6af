// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every window of keisan to PNG, the way it looks when it has just opened:
// keisan-screenshots <folder>; with --practice, the practice windows alone:
// keisan-screenshots --practice <folder>
#include "support/Program.h"
#include "support/WindowPictures.h"
#include "ui/Look.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

int main(int argc, char* argv[]) {
    keisan::support::preferOffscreen();
    QApplication app(argc, argv);
    keisan::setUpApplication();
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool practice = args.removeAll(QStringLiteral("--practice")) > 0;
    const QDir dir(args.value(0, QStringLiteral("docs/screenshots")));
    QDir().mkpath(dir.path());

    bool ok = true;
    const auto save = [&ok, &dir](const QString& name, const QImage& picture) {
        const QString file = dir.filePath(name + QStringLiteral(".png"));
        const bool saved = picture.save(file);
        qInfo("%s %s", saved ? "wrote" : "could not write", qPrintable(file));
        ok = saved && ok;
    };
    const bool opened =
        practice ? keisan::support::picturePracticeWindows(save) : keisan::support::pictureEveryWindow(save);
    return ok && opened ? 0 : 1;
}
