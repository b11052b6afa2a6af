#include "WebEngineLoader.h"

#include "BrowserWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace keisan::browser {

QStringList moduleFolders() {
    const QDir bin(QCoreApplication::applicationDirPath());
    return {bin.path(), QDir::cleanPath(bin.filePath(QStringLiteral(KEISAN_PLUGIN_RELATIVE_DIR)))};
}

namespace {
QPluginLoader* loader = nullptr;
}

QString webEngineModuleFile() {
    return loader && loader->isLoaded() ? loader->fileName() : QString();
}

WebViewFactory* webEngineViews(const QStringList& folders) {
    if (loader && loader->isLoaded()) return qobject_cast<WebViewFactory*>(loader->instance());
    for (const QString& dir : folders) {
        auto* candidate = new QPluginLoader(QDir(dir).filePath(QStringLiteral("keisan-webengine")),
                                            QCoreApplication::instance());
        if (auto* factory = qobject_cast<WebViewFactory*>(candidate->instance())) {
            loader = candidate;
            return factory;
        }
        delete candidate;
    }
    return nullptr;
}

QWidget* openBrowserWindow(const QString& startingAddress, const QStringList& folders) {
    WebViewFactory* factory = webEngineViews(folders);
    if (!factory) return nullptr;
    auto* window = new BrowserWindow([factory](QWidget* parent) { return factory->create(parent); });
    window->setStartingAddress(startingAddress);
    window->load();
    return window;
}

}  // namespace keisan::browser
