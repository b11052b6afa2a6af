// Renders every window of keisan to PNG, the way it looks when it has just opened:
// keisan-screenshots <folder>
#include "tools/ToolProgram.h"
#include "browser/WebEngineLoader.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace {

bool save(QWidget* w, const QDir& dir) {
    const QString file = dir.filePath(w->objectName() + QStringLiteral(".png"));
    const bool ok = w->grab().save(file);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(file));
    return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    tools::prepareToolApplication();
    QApplication app(argc, argv);
    keisan::setUpApplication();
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    QDir().mkpath(dir.path());

    tools::ProgramWindows program(keisan::homePageAddress());
    keisan::WindowSet& windows = program.windows;

    bool ok = true;
    using keisan::Sheet;
    for (Sheet next : {Sheet::Subtraction, Sheet::Addition, Sheet::Multiplication, Sheet::Division, Sheet::TimesTable}) {
        QApplication::processEvents();
        ok = save(windows.sheet(), dir) && ok;
        windows.navigate(windows.sheet(), next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    windows.openStudyTime();
    QApplication::processEvents();
    ok = save(windows.studyTime(), dir) && ok;

    // The browser window in its design state: no starting address, nothing loaded.
    if (QWidget* browser = keisan::browser::openBrowserWindow(QString())) {
        QApplication::processEvents();
        ok = save(browser, dir) && ok;
        delete browser;
    }
    return ok ? 0 : 1;
}
