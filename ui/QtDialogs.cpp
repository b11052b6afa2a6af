// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTranslator>

namespace keisan {
namespace {

Q_LOGGING_CATEGORY(dialogsLog, "keisan.ui")

// A module built with this file has a copy of its own: the mark is on the application.
constexpr char kTranslationAsked[] = "keisan.qtbaseJaAsked";

}  // namespace

void speakJapaneseInQtDialogs() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->property(kTranslationAsked).toBool()) return;
    app->setProperty(kTranslationAsked, true);
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        qCWarning(dialogsLog, "Qt's Japanese translation (qtbase_ja.qm) is missing; Qt's dialogs speak English");
        delete translator;
    }
}

void keepQtSettingsNowhere() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

QFileDialog* fileDialogKeepingNothing(QWidget* parent, const QString& caption, const QString& file,
                                      const QString& filter) {
    keepQtSettingsNowhere();
    auto* dialog = new QFileDialog(parent, caption, file, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setHistory({});
    return dialog;
}

}  // namespace keisan
