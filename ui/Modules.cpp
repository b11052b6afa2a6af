// SPDX-License-Identifier: GPL-3.0-or-later
#include "Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLoggingCategory>
#include <QPluginLoader>

namespace keisan {

QStringList moduleFolders() {
    const QDir bin(QCoreApplication::applicationDirPath());
    return {bin.path(), QDir::cleanPath(bin.filePath(QStringLiteral(KEISAN_MODULE_RELATIVE_DIR)))};
}

namespace {
QHash<QString, QPluginLoader*>& loaded() {
    static QHash<QString, QPluginLoader*> modules;
    return modules;
}
}  // namespace

QString loadedModuleFile(const Module& module) {
    const QPluginLoader* loader = loaded().value(QLatin1String(module.baseName));
    return loader ? loader->fileName() : QString();
}

QObject* loadModule(const Module& module, const QStringList& folders, const std::function<void()>& beforeLoad) {
    const QString baseName = QLatin1String(module.baseName);
    if (QPluginLoader* loader = loaded().value(baseName)) return loader->instance();
    bool found = false;
    for (const QString& dir : folders) {
        auto* candidate = new QPluginLoader(QDir(dir).filePath(baseName), QCoreApplication::instance());
        if (candidate->fileName().isEmpty()) {  // no module there
            delete candidate;
            continue;
        }
        found = true;
        if (beforeLoad) beforeLoad();
        if (QObject* instance = candidate->instance()) {
            loaded().insert(baseName, candidate);
            return instance;
        }
        qCWarning(module.log, "the %s module %s cannot be loaded: %s", module.what, qPrintable(candidate->fileName()),
                  qPrintable(candidate->errorString()));
        delete candidate;
    }
    if (!found)
        qCWarning(module.log, "no %s module in %s", module.what, qPrintable(folders.join(QStringLiteral(", "))));
    return nullptr;
}

}  // namespace keisan
