// SPDX-License-Identifier: GPL-3.0-or-later
// The web view on Qt WebEngine, built as a module that the program loads on the first
// home-page press. Pages are held in an off-the-record profile (nothing is written to
// disk); downloads and pop-up windows that a page asks for are refused.
#include "WebView.h"

#include <QObject>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

namespace keisan::browser {
namespace {

class EngineView final : public WebView {
public:
    EngineView(QWidget* parent, QWebEngineProfile* profile) : view_(new QWebEngineView(parent)) {
        view_->setPage(new QWebEnginePage(profile, view_));
        QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool) {
            loading_ = false;
            if (navigationFinished) navigationFinished(view_->url().toString());
            if (downloadFinished) downloadFinished();
        });
    }

    QWidget* widget() override { return view_; }

    bool navigate(const QString& address) override {
        const QUrl url = QUrl::fromUserInput(address);
        if (!view_ || !url.isValid()) return false;
        loading_ = true;  // busy from the request on, not only once the engine has started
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
        return loading_;
    }
    std::optional<QString> title() const override {
        if (!view_) return std::nullopt;
        return view_->title();
    }
    std::optional<QString> address() const override {
        if (!view_) return std::nullopt;
        return view_->url().toString();
    }

private:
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
        loading_ = true;
        return act(operation);
    }

    QPointer<QWebEngineView> view_;
    bool loading_ = false;
};

class WebEnginePlugin final : public QObject, public WebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KEISAN_WEB_VIEW_FACTORY_IID)
    Q_INTERFACES(keisan::browser::WebViewFactory)
public:
    std::unique_ptr<WebView> create(QWidget* parent) override {
        if (!profile_) {
            // Chromium will not start as root with its sandbox; any other user keeps it.
            if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            profile_ = new QWebEngineProfile(this);  // no storage name: off the record
            connect(profile_, &QWebEngineProfile::downloadRequested, this,
                    [](QWebEngineDownloadRequest* download) { download->cancel(); });
        }
        return std::make_unique<EngineView>(parent, profile_);
    }

private:
    QWebEngineProfile* profile_ = nullptr;
};

}  // namespace
}  // namespace keisan::browser

#include "WebEnginePlugin.moc"
