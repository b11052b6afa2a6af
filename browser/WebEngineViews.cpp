// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebEngineViews.h"

#include "AddressPolicy.h"
#include "BrowserWindow.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>

// Qt GUI's own setter of the context that every OpenGL context of the process shares
// with; exported for Qt's modules (Qt WebEngine sets it the same way) but not declared
// in a public header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace keisan::browser {

namespace {

Q_LOGGING_CATEGORY(browserLog, "keisan.browser")
const Module kWebEngine{"keisan-webengine", "browser", browserLog()};

QtMessageHandler standardMessages = nullptr;
void withoutLateAttributeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("Attribute")) &&
        message.endsWith(QLatin1String("must be set before QCoreApplication is created.")))
        return;
    standardMessages(type, context, message);
}

// The web engine draws its pages in OpenGL contexts that share with one global
// context. Qt makes that context at start-up when Qt::AA_ShareOpenGLContexts is set
// before the application object, which loads the OpenGL driver (on a software
// renderer, some 60 MiB and 70 ms). The browser process sets it at its start; a
// process that opens browser windows of its own without it (the tests, the screenshot
// tool) gets the context here, before the engine is loaded: the attribute is set late
// on purpose, and Qt's warning that it should have been set earlier is not shown.
void shareOpenGlContexts() {
    if (QOpenGLContext::globalShareContext()) return;
    standardMessages = qInstallMessageHandler(withoutLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Nothing on disk, the compiled shaders of the engine's drawing included.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    qInstallMessageHandler(standardMessages);
    auto* context = new QOpenGLContext;
    context->create();
    qt_gl_set_global_share_context(context);
    qAddPostRoutine([] {
        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete shared;
    });
}

}  // namespace

QString webEngineModuleFile() { return loadedModuleFile(kWebEngine); }

WebViewFactory* webEngineViews(const QStringList& folders) {
    return qobject_cast<WebViewFactory*>(loadModule(kWebEngine, folders, shareOpenGlContexts));
}

BrowserWindow* makeBrowserWindow(const QString& startingAddress, const QStringList& folders) {
    WebViewFactory* factory = webEngineViews(folders);
    if (!factory) return nullptr;
    // A local page opens files of its own folder only: the page for parents', or that of
    // a home page configured as a local file.
    const QStringList local{AddressPolicy::folderOf(startingAddress)};
    auto* window = new BrowserWindow([factory, local](QWidget* parent) { return factory->create(parent, local); });
    window->setStartingAddress(startingAddress);
    return window;
}

QWidget* openBrowserWindow(const QString& startingAddress, const QStringList& folders) {
    BrowserWindow* window = makeBrowserWindow(startingAddress, folders);
    if (window) window->load();
    return window;
}

}  // namespace keisan::browser
