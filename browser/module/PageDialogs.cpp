// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace keisan::browser {
namespace {

// The question the engine asks through javaScriptConfirm before a page that asks for
// it is left (onbeforeunload), in its own words.
QString engineLeaveQuestion() {
    return QCoreApplication::translate(
        "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

QString titleFor(const QUrl& origin) {
    const QString from = origin.host().isEmpty() ? origin.toString() : origin.host();
    return QStringLiteral("%1 のページから").arg(from);
}

}  // namespace

void PageDialogs::alert(const QUrl& origin, const QString& message) {
    QMessageBox* box = messageBox(origin, message);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    run(box);
}

bool PageDialogs::confirm(const QUrl& origin, const QString& message) {
    const bool leaving = message == engineLeaveQuestion();
    QMessageBox* box = messageBox(origin, leaving ? QStringLiteral("このページから移動しますか？") : message);
    if (leaving) box->setInformativeText(QStringLiteral("入力した内容は消えることがあります。"));
    QPushButton* yes =
        box->addButton(leaving ? QStringLiteral("移動する") : QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* no =
        box->addButton(leaving ? QStringLiteral("とどまる") : QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box->setEscapeButton(no);
    box->setDefaultButton(yes);
    const bool yesClicked = run(box) && box->clickedButton() == yes;
    if (leaving && !yesClicked && stayed) stayed();
    return yesClicked;
}

bool PageDialogs::prompt(const QUrl& origin, const QString& message, const QString& defaultValue, QString* result) {
    if (!shows()) return false;
    auto* input = new QInputDialog(window_());
    input->setWindowTitle(titleFor(origin));
    input->setLabelText(message);
    input->setTextValue(defaultValue);
    input->setOkButtonText(QStringLiteral("OK"));
    input->setCancelButtonText(QStringLiteral("キャンセル"));
    const bool accepted = run(input) && input->result() == QDialog::Accepted;
    if (accepted && result) *result = input->textValue();
    return accepted;
}

void PageDialogs::endDialogs(std::function<void()> done) {
    ended_ = true;
    if (depth_ == 0) {
        done();
        return;
    }
    afterDialogs_ = std::move(done);
    dropDialogs();
}

void PageDialogs::holdDialogs(bool hold) {
    held_ = hold;
    if (hold) dropDialogs();
}

void PageDialogs::dropDialogs() {
    for (const auto& loop : std::as_const(loops_))
        if (loop) loop->quit();
}

bool PageDialogs::shows() const { return !ended_ && !held_ && window_(); }

QMessageBox* PageDialogs::messageBox(const QUrl& origin, const QString& message) {
    auto* box = new QMessageBox(window_());
    box->setWindowTitle(titleFor(origin));
    box->setText(message);
    box->setTextFormat(Qt::PlainText);
    return box;
}

// Shows the dialog, without modality, and waits for its answer in an event loop of its
// own; true when it was answered, false when it was ended unanswered. A dialog asked
// for while the dialogs are ended or held is not shown.
bool PageDialogs::run(QDialog* dialog) {
    const QPointer<QDialog> guard(dialog);
    bool answered = false;
    if (shows()) {
        ++depth_;
        QEventLoop loop;
        loops_.append(&loop);
        QObject::connect(dialog, &QDialog::finished, &loop, [&loop, &answered] {
            answered = true;
            loop.quit();
        });
        dialog->setWindowModality(Qt::NonModal);
        dialog->show();
        if (loop.exec() < 0) ended_ = true;  // no event loop runs any more: the program is ending
        loops_.removeAll(&loop);
        --depth_;
    }
    if (guard) guard->deleteLater();
    if (depth_ == 0 && afterDialogs_) std::exchange(afterDialogs_, nullptr)();
    return answered;
}

}  // namespace keisan::browser
