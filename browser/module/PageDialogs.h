// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs a page opens, alert(), confirm(), prompt() and the engine's question before
// a page is left: dialogs of the page's own window that block nothing, so that the
// browser window itself (its close box above all) goes on working while one waits for
// an answer. The page's script waits meanwhile, as a browser's does.

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QEventLoop;
class QMessageBox;
class QUrl;
class QWidget;

namespace keisan::browser {

class PageDialogs {
public:
    // The dialogs belong to the window that `window` gives; with none, none is shown.
    explicit PageDialogs(std::function<QWidget*()> window) : window_(std::move(window)) {}

    void alert(const QUrl& origin, const QString& message);
    // confirm(), and the engine's own question before a page is left: true when the
    // first button was clicked (or Enter pressed), false for the other, Escape and the
    // close box.
    bool confirm(const QUrl& origin, const QString& message);
    bool prompt(const QUrl& origin, const QString& message, const QString& defaultValue, QString* result);

    // Called when the question before leaving the page is answered "stay".
    std::function<void()> stayed;

    // Ends every dialog open and opens no more; then, once none of them is on the call
    // stack any more, calls done (at once when none was open).
    void endDialogs(std::function<void()> done);
    // While the window leaves the page: the dialogs open end unanswered, and those the
    // page asks for meanwhile are answered "no" at once, unseen.
    void holdDialogs(bool hold);
    // The open dialogs end unanswered (the page's process is gone).
    void dropDialogs();

private:
    bool shows() const;
    QMessageBox* messageBox(const QUrl& origin, const QString& message);
    bool run(QDialog* dialog);

    std::function<QWidget*()> window_;
    int depth_ = 0;
    bool ended_ = false, held_ = false;
    QList<QPointer<QEventLoop>> loops_;
    std::function<void()> afterDialogs_;
};

}  // namespace keisan::browser
