// SPDX-License-Identifier: GPL-3.0-or-later
// The web view on Qt WebEngine, built as a module that the program loads on the first
// home-page press. Pages are held in an off-the-record profile (nothing is written to
// disk); downloads and pop-up windows that a page asks for are refused; a local page
// reads no other local file. The engine's browser part runs inside the program, so
// nothing a page does may stop the drill: its dialogs belong to its own window and
// block nothing else, and only the addresses of AddressPolicy are opened.
#include "AddressPolicy.h"
#include "WebView.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace keisan::browser {
namespace {

// A page whose links keep to the policy, and whose alert(), confirm() and prompt() are
// dialogs of its own window that block nothing: the sheet windows, the study-time
// window and the browser window itself (its close box above all) go on working while
// one waits for an answer. The page's script waits meanwhile, as a browser's does.
class EnginePage final : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile* profile, AddressPolicy policy, QObject* parent)
        : QWebEnginePage(profile, parent), policy_(std::move(policy)) {}

    const AddressPolicy& policy() const { return policy_; }

    // Ends every dialog the page has open and opens no more; then, once none of them is
    // on the call stack any more, calls done (at once when none was open).
    void endDialogs(std::function<void()> done) {
        ended_ = true;
        if (depth_ == 0) {
            done();
            return;
        }
        afterDialogs_ = std::move(done);
        for (const auto& loop : std::as_const(loops_))
            if (loop) loop->exit(QDialog::Rejected);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return policy_.follows(url) && QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    void javaScriptAlert(const QUrl& origin, const QString& message) override {
        QMessageBox* box = messageBox(origin, message);
        box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        run(box);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override {
        QMessageBox* box = messageBox(origin, message);
        QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box->setEscapeButton(box->addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole));
        box->setDefaultButton(ok);
        return run(box) && box->clickedButton() == ok;
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override {
        if (ended_ || !window()) return false;
        auto* input = new QInputDialog(window());
        input->setWindowTitle(titleFor(origin));
        input->setLabelText(message);
        input->setTextValue(defaultValue);
        input->setOkButtonText(QStringLiteral("OK"));
        input->setCancelButtonText(QStringLiteral("キャンセル"));
        const bool accepted = run(input);
        if (accepted && result) *result = input->textValue();
        return accepted;
    }

private:
    // The browser window: the page is a child of its view.
    QWidget* window() const {
        const auto* view = qobject_cast<QWidget*>(parent());
        return view ? view->window() : nullptr;
    }
    static QString titleFor(const QUrl& origin) {
        const QString from = origin.host().isEmpty() ? origin.toString() : origin.host();
        return QStringLiteral("%1 のページから").arg(from);
    }
    QMessageBox* messageBox(const QUrl& origin, const QString& message) {
        auto* box = new QMessageBox(window());
        box->setWindowTitle(titleFor(origin));
        box->setText(message);
        box->setTextFormat(Qt::PlainText);
        return box;
    }

    // Shows the dialog, without modality, and waits for its answer in an event loop of
    // its own; true when it was accepted. A dialog asked for after endDialogs() is not
    // shown and is answered "no".
    bool run(QDialog* dialog) {
        const QPointer<QDialog> guard(dialog);
        bool accepted = false;
        if (!ended_ && window()) {
            ++depth_;
            QEventLoop loop;
            loops_.append(&loop);
            QObject::connect(dialog, &QDialog::finished, &loop, [&loop](int answer) { loop.exit(answer); });
            dialog->setWindowModality(Qt::NonModal);
            dialog->show();
            const int answer = loop.exec();
            accepted = answer == QDialog::Accepted;
            if (answer < 0) ended_ = true;  // no event loop runs any more: the program is ending
            loops_.removeAll(&loop);
            --depth_;
        }
        if (guard) guard->deleteLater();
        if (depth_ == 0 && afterDialogs_) std::exchange(afterDialogs_, nullptr)();
        return accepted;
    }

    AddressPolicy policy_;
    int depth_ = 0;
    bool ended_ = false;
    QList<QPointer<QEventLoop>> loops_;
    std::function<void()> afterDialogs_;
};

// Loading is the engine's own state: from a navigation's start to its end, as
// loadingChanged reports it. A same-page navigation (another #fragment, an in-page link,
// back and forward between such addresses) starts no load and ends when the view's
// address changes; a page process that ends, ends its loading. Between a request of
// ours and the engine's first word on it, a few milliseconds, the view counts as busy;
// a request that the engine never answers stops counting after a second.
class EngineView final : public WebView {
public:
    EngineView(QWidget* parent, QWebEngineProfile* profile, const AddressPolicy& policy)
        : view_(new QWebEngineView(parent)) {
        page_ = new EnginePage(profile, policy, view_);
        view_->setPage(page_);
        QObject::connect(page_, &QWebEnginePage::loadingChanged, view_, [this](const QWebEngineLoadingInfo& info) {
            requested_.invalidate();
            loading_ = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
            if (!loading_) arrived();
        });
        QObject::connect(page_, &QWebEnginePage::urlChanged, view_, [this](const QUrl&) {
            requested_.invalidate();
            if (!loading_) arrived();  // a same-page navigation
        });
        QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, view_, [this] {
            requested_.invalidate();
            loading_ = false;
            if (downloadFinished) downloadFinished();
        });
    }

    QWidget* widget() override { return view_; }

    bool navigate(const QString& address) override {
        const QUrl url = QUrl::fromUserInput(address);
        if (!view_ || !page_->policy().opens(url)) return false;
        requested();
        view_->load(url);
        return true;
    }
    bool goBack() override { return step(&QWebEngineHistory::canGoBack, &QWebEngineView::back); }
    bool goForward() override { return step(&QWebEngineHistory::canGoForward, &QWebEngineView::forward); }
    bool refresh() override { return load(&QWebEngineView::reload); }
    bool stop() override { return act(&QWebEngineView::stop); }
    bool goHome() override { return navigate(QStringLiteral(KEISAN_WEB_START_PAGE)); }
    bool goSearch() override { return navigate(QStringLiteral(KEISAN_WEB_SEARCH_PAGE)); }

    std::optional<bool> busy() const override {
        if (!view_) return std::nullopt;
        constexpr qint64 kUnanswered = 1000;  // ms
        return loading_ || (requested_.isValid() && requested_.elapsed() < kUnanswered);
    }
    std::optional<QString> title() const override {
        if (!view_) return std::nullopt;
        return view_->title();
    }
    std::optional<QString> address() const override {
        if (!view_) return std::nullopt;
        return view_->url().toString();
    }
    void close(std::function<void()> done) override {
        if (view_)
            page_->endDialogs(std::move(done));
        else
            done();
    }

private:
    void requested() { requested_.start(); }
    void arrived() {
        if (navigationFinished) navigationFinished(view_->url().toString());
        if (downloadFinished) downloadFinished();
    }
    bool act(void (QWebEngineView::*operation)()) {
        if (!view_) return false;
        (view_->*operation)();
        return true;
    }
    bool step(bool (QWebEngineHistory::*can)() const, void (QWebEngineView::*operation)()) {
        if (!view_ || !(view_->history()->*can)()) return false;
        return load(operation);
    }
    bool load(void (QWebEngineView::*operation)()) {
        if (!view_) return false;
        requested();
        return act(operation);
    }

    QPointer<QWebEngineView> view_;
    EnginePage* page_ = nullptr;  // the view's child
    bool loading_ = false;
    QElapsedTimer requested_;
};

class WebEnginePlugin final : public QObject, public WebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KEISAN_WEB_VIEW_FACTORY_IID)
    Q_INTERFACES(keisan::browser::WebViewFactory)
public:
    std::unique_ptr<WebView> create(QWidget* parent, const QStringList& localFolders) override {
        if (!profile_) {
            // Chromium will not start as root with its sandbox; any other user keeps it.
            if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            profile_ = new QWebEngineProfile(this);  // no storage name: off the record
            profile_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
            connect(profile_, &QWebEngineProfile::downloadRequested, this,
                    [](QWebEngineDownloadRequest* download) { download->cancel(); });
        }
        return std::make_unique<EngineView>(parent, profile_, AddressPolicy(localFolders));
    }

private:
    QWebEngineProfile* profile_ = nullptr;
};

}  // namespace
}  // namespace keisan::browser

#include "WebEnginePlugin.moc"
