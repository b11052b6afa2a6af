// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for opening a browser window, written as anyone would write it: a running
// Qt program (the web engine linked in, its shared OpenGL context made at start, as the
// engine asks) with one button; a click on it opens a window of the browser window's
// size with the same toolbar, address box and web view, at the address given.
//   keisan-bare-webview <address>
// For scale, the same view in a process of its own: the click starts this program again,
// which opens only the view.
//   keisan-bare-webview --process <address>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QWebEngineView>

#include <unistd.h>

namespace {

constexpr int kTwipsPerPixel = 15;
QRect twips(int x, int y, int w, int h) {
    return {x / kTwipsPerPixel, y / kTwipsPerPixel, w / kTwipsPerPixel, h / kTwipsPerPixel};
}

void openBrowser(const QString& address) {
    auto* window = new QWidget(nullptr, Qt::Tool);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setGeometry(twips(3060, 3450, 6540, 5025));
    auto* toolbar = new QToolBar(window);
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setGeometry(twips(0, 0, 6540, 540));
    const struct {
        const char* theme;
        QStyle::StandardPixmap fallback;
    } icons[] = {{"go-previous", QStyle::SP_ArrowBack},    {"go-next", QStyle::SP_ArrowForward},
                 {"process-stop", QStyle::SP_BrowserStop}, {"view-refresh", QStyle::SP_BrowserReload},
                 {"go-home", QStyle::SP_DirHomeIcon},      {"system-search", QStyle::SP_FileDialogContentsView}};
    for (const auto& i : icons)
        toolbar->addAction(QIcon::fromTheme(QLatin1String(i.theme), window->style()->standardIcon(i.fallback)), {});
    auto* panel = new QWidget(window);
    panel->setGeometry(twips(0, 540, 6540, 675));
    auto* label = new QLabel(QStringLiteral("ｱﾄﾞﾚｽ(&A):"), panel);
    label->setGeometry(twips(45, 60, 3075, 255));
    auto* box = new QComboBox(panel);
    box->setEditable(true);
    box->setGeometry(twips(50, 330, 6440, 300));
    box->addItem(address);
    auto* view = new QWebEngineView(window);
    view->setGeometry(twips(50, 1215, 6440, 3710));
    window->show();
    view->load(QUrl(address));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString address = args.last();
    if (args.value(1) == QLatin1String("--view")) {
        openBrowser(address);
        return app.exec();
    }
    const bool ownProcess = args.value(1) == QLatin1String("--process");
    QWidget window;
    window.resize(twips(0, 0, 8040, 7500).size());
    auto* button = new QPushButton(QStringLiteral("ホームページ"), &window);
    button->setGeometry(twips(5160, 4920, 1695, 375));
    QObject::connect(button, &QPushButton::clicked, &window, [&window, address, ownProcess] {
        if (ownProcess)
            (new QProcess(&window))
                ->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--view"), address});
        else
            openBrowser(address);
    });
    window.show();
    return app.exec();
}
