// SPDX-License-Identifier: GPL-3.0-or-later
// Copied beside an installed program by check-install and check-package: opens a
// browser window the way a home-page press does, at the page for parents installed
// beside it, and writes a sheet's PDF the way printing does; prints the files of the
// browser and print modules it loaded and of the browser program a home-page press
// starts, and of the records module, which it has record a sheet in a record of its own
// through Qt SQL's SQLite driver, one a line.
#include "browser/BrowserProcess.h"
#include "browser/WebEngineViews.h"
#include "print/ModulePrinter.h"
#include "print/SheetPages.h"
#include "records/Recorder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[]) {
    keisan::browser::keepShaderCacheOutOfHome();  // as the browser program does
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString page =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/keisan/index.html"));
    QWidget* window = keisan::browser::openBrowserWindow(QUrl::fromLocalFile(page).toString());
    if (!window) return 1;
    const QString title = QStringLiteral("けいさん おうちのかたへ");
    QElapsedTimer t;
    t.start();
    while (window->windowTitle() != title && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::printf("%s\n", qPrintable(keisan::browser::webEngineModuleFile()));
    if (window->windowTitle() != title) return 1;

    keisan::print::PrintDialogs* dialogs = keisan::print::printDialogs();
    if (!dialogs) return 1;
    const keisan::PrintedSheet sheet{.name = QStringLiteral("たし算"),
                                     .heading = QStringLiteral("ロプタのたし算"),
                                     .sign = QStringLiteral("+"),
                                     .rows = {{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("7")}}};
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    if (!dialogs
             ->writePdf({QStringLiteral("たし算"),
                         [&sheet](QPagedPaintDevice& device) { return keisan::print::paintSheet(device, sheet); }},
                        pdf)
             .isEmpty() ||
        QFileInfo(pdf).size() == 0)
        return 1;
    std::printf("%s\n", qPrintable(keisan::print::printModuleFile()));
    std::printf("%s\n", qPrintable(keisan::browser::browserProgram()));

    keisan::records::Recorder recorder(folder.filePath(QStringLiteral("records.sqlite")));
    if (!recorder.loadNow()) return 1;
    recorder.store()->setRecording(true);
    keisan::GradedSheet graded;
    graded.sheet = keisan::Sheet::Addition;
    graded.rows = {
        {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("○"), QStringLiteral("7")}};
    recorder.graded(graded);
    if (recorder.store()->summary(recorder.store()->currentChild(), QDate::currentDate()).sheetsEver != 1) return 1;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return 1;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at >= 0 && line.endsWith("/keisan-records.so")) {
            std::printf("%s\n", line.mid(at).constData());
            break;
        }
    }
    return 0;
}
