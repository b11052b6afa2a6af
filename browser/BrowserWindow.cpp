// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserWindow.h"

#include "WebView.h"
#include "ui/Look.h"
#include "ui/Placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace keisan::browser {
namespace {

constexpr int kClientWidth = 6540, kClientHeight = 5025;
constexpr int kToolbarHeight = 540;
constexpr int kPanelHeight = 675;
constexpr int kViewLeft = 50, kViewTop = kToolbarHeight + kPanelHeight;
constexpr int kSideMargins = 100, kBottomMargin = 100;
const QColor kNoticeFill(255, 255, 225);  // a tooltip's pale yellow

struct ToolbarButton {
    const char* key;
    const char* tooltip;
    const char* themeIcon;
    QStyle::StandardPixmap fallback;
    BrowserWindow::Step step;
};
using Step = BrowserWindow::Step;
constexpr ToolbarButton kButtons[] = {
    {"Back", "戻る", "go-previous", QStyle::SP_ArrowBack, Step::Back},
    {"Forward", "進む", "go-next", QStyle::SP_ArrowForward, Step::Forward},
    {"Stop", "中止", "process-stop", QStyle::SP_BrowserStop, Step::Stop},
    {"Refresh", "再表示", "view-refresh", QStyle::SP_BrowserReload, Step::Refresh},
    {"Home", "ﾎｰﾑ", "go-home", QStyle::SP_DirHomeIcon, Step::Home},
    {"Search", "検索", "system-search", QStyle::SP_FileDialogContentsView, Step::Search},
};

}  // namespace

BrowserWindow::BrowserWindow(const ViewMaker& makeView)
    // A utility window: the usual frame and boxes, but no task-bar button of its own.
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmBrowser"));
    resize(twips(kClientWidth), twips(kClientHeight));

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("tbToolBar"));
    toolbar_->setIconSize(QSize(24, 24));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar_->setMovable(false);
    for (const ToolbarButton& b : kButtons) {
        QAction* action = toolbar_->addAction(
            QIcon::fromTheme(QLatin1String(b.themeIcon), style()->standardIcon(b.fallback)), QString());
        action->setObjectName(QLatin1String(b.key));
        action->setData(QLatin1String(b.key));
        action->setToolTip(QString::fromUtf8(b.tooltip));
        connect(action, &QAction::triggered, this, [this, step = b.step] { toolbarClick(step); });
    }

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("picAddress"));
    label_ = new QLabel(QStringLiteral("ｱﾄﾞﾚｽ(&A):"), panel_);
    label_->setObjectName(QStringLiteral("lblAddress"));
    label_->setGeometry(twips(45), twips(60), twips(3075), twips(255));
    address_ = new QComboBox(panel_);
    address_->setObjectName(QStringLiteral("cboAddress"));
    address_->setEditable(true);
    address_->setInsertPolicy(QComboBox::NoInsert);  // the history is ours to write
    address_->setEditText(QStringLiteral("Combo1"));
    address_->setGeometry(twips(45), twips(300), twips(3795), twips(300));
    // The combo box itself has the focus (its line edit forwards it there), so its key
    // presses are the ones to watch.
    address_->installEventFilter(this);
    label_->setBuddy(address_);
    connect(address_, &QComboBox::activated, this, &BrowserWindow::listClick);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("timTimer"));
    timer_->setInterval(5);
    connect(timer_, &QTimer::timeout, this, &BrowserWindow::busyTick);

    if (makeView) view_ = makeView(this);
    if (view_) {
        viewWidget_ = view_->widget();
        view_->loadEnded = [this] { showTitle(); };
        view_->navigationFinished = [this](const QString&) { updateHistory(); };
    }
    if (viewWidget_) {
        viewWidget_->setObjectName(QStringLiteral("brwWebBrowser"));
        viewWidget_->setGeometry(twips(kViewLeft), twips(kViewTop), twips(5393), twips(3734));
    }

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("lblNotice"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    notice_->setMargin(twips(150));
    notice_->setAutoFillBackground(true);
    QPalette palette = notice_->palette();
    palette.setColor(QPalette::Window, kNoticeFill);
    palette.setColor(QPalette::WindowText, Qt::black);
    notice_->setPalette(palette);
    notice_->setGeometry(twips(kViewLeft), twips(kViewTop), twips(5393), twips(3734));
    notice_->hide();
}

BrowserWindow::~BrowserWindow() {
    timer_->stop();
    if (view_) {
        view_->loadEnded = nullptr;
        view_->navigationFinished = nullptr;
    }
}

void BrowserWindow::load() {
    placeAt(this, 3060, 3450);
    show();
    toolbar_->update();
    layOut();
    address_->move(twips(50), label_->y() + label_->height() + twips(15));
    notice_->hide();
    if (startingAddress_.isEmpty()) return;
    address_->setEditText(startingAddress_);
    address_->addItem(startingAddress_);
    timer_->start();
    if (view_ && !view_->navigate(startingAddress_)) refused();
}

// A navigation that the view will not start leaves the window as it was: the address
// box shows the page shown again, and no busy timer runs.
void BrowserWindow::refused() {
    timer_->stop();
    if (const std::optional<QString> shown = view_ ? view_->address() : std::nullopt) address_->setEditText(*shown);
    showTitle();
}

// Closing ends the page's own dialogs first; the window goes once none of them is on
// the call stack any more.
void BrowserWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (closing_) return;
    closing_ = true;
    timer_->stop();
    hide();
    const QPointer<BrowserWindow> self(this);
    const auto go = [self] {
        if (self) self->deleteLater();
    };
    if (view_)
        view_->close(go);
    else
        go();
}

// Qt puts the program's name in a title bar whose caption is empty (and some window
// managers write "Unnamed Window" there): an empty caption is shown as one blank.
void BrowserWindow::showEmptyCaptionEmpty() {
    if (windowTitle().isEmpty() && windowHandle()) windowHandle()->setTitle(QStringLiteral(" "));
}

void BrowserWindow::showEvent(QShowEvent* event) {
    showEmptyCaptionEmpty();
    QWidget::showEvent(event);
}

void BrowserWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) showEmptyCaptionEmpty();
}

void BrowserWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void BrowserWindow::layOut() {
    const int width = this->width();
    toolbar_->setGeometry(0, 0, width, twips(kToolbarHeight));
    panel_->setGeometry(0, twips(kToolbarHeight), width, twips(kPanelHeight));
    // A size below zero (a minimised window) cannot be set: that step is skipped.
    const int inner = width - twips(kSideMargins);
    if (inner >= 0) address_->resize(inner, address_->height());
    if (!viewWidget_) return;
    if (inner >= 0) viewWidget_->resize(inner, viewWidget_->height());
    const int height = this->height() - (panel_->y() + panel_->height()) - twips(kBottomMargin);
    if (height >= 0) viewWidget_->resize(viewWidget_->width(), height);
    if (notice_) notice_->setGeometry(viewWidget_->geometry());
}

void BrowserWindow::showNotice(const QString& text) {
    notice_->setText(text);
    notice_->setGeometry(viewWidget_ ? viewWidget_->geometry() : QRect(twips(kViewLeft), twips(kViewTop), 0, 0));
    notice_->raise();
    notice_->show();
}

void BrowserWindow::showTitle() {
    if (!view_) return;
    if (const auto title = view_->title()) setWindowTitle(*title);
}

void BrowserWindow::busyTick() {
    const std::optional<bool> busy = view_ ? view_->busy() : std::nullopt;
    if (busy.value_or(false)) {
        setWindowTitle(QStringLiteral("作業中..."));
        return;
    }
    timer_->stop();
    showTitle();
}

void BrowserWindow::updateHistory() {
    showTitle();
    const std::optional<QString> current = view_ ? view_->address() : std::nullopt;
    if (!current) return;
    const int found = address_->findText(*current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) address_->removeItem(found);
    address_->insertItem(0, *current);
    address_->setCurrentIndex(0);
}

void BrowserWindow::listClick() {
    notice_->hide();
    timer_->start();
    if (view_ && !view_->navigate(address_->currentText())) refused();
}

void BrowserWindow::toolbarClick(Step step) {
    timer_->start();
    if (step == Step::Stop) {
        timer_->stop();
        if (view_) view_->stop();
        showTitle();
        return;
    }
    notice_->hide();
    if (!view_) return;
    switch (step) {
    case Step::Back: view_->goBack(); break;
    case Step::Forward: view_->goForward(); break;
    case Step::Refresh: view_->refresh(); break;
    case Step::Home:
        if (!view_->goHome()) refused();
        break;
    case Step::Search:
        if (!view_->goSearch()) refused();
        break;
    case Step::Stop: break;
    }
}

bool BrowserWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == address_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            listClick();
            return true;  // the box itself would also pick a matching entry
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace keisan::browser
