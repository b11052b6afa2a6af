// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParentsWindow.h"

#include "CalendarView.h"
#include "CheckPanel.h"
#include "FactMapView.h"
#include "PracticePanel.h"
#include "ProblemText.h"
#include "ReportPage.h"
#include "ReviewPanel.h"
#include "SheetGraph.h"
#include "SheetList.h"
#include "records/store/CsvWriter.h"
#include "ui/Look.h"
#include "ui/QtDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace keisan::records {
namespace {

constexpr int kWeaknessesShown = 10;

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel* label(const QString& text, QWidget* parent, bool wrap = false) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    l->setMargin(2);
    return l;
}

// A name as the parent types it: full-width and half-width forms are the same name
// ("ゆい（２年）" is "ゆい(2年)"), and spaces round it do not count.
QString typedForm(const QString& name) { return name.normalized(QString::NormalizationForm_KC).trimmed(); }

QFont bold() {
    QFont font;
    font.setBold(true);
    return font;
}

}  // namespace

ParentsWindow::ParentsWindow(RecordBook& book, QWidget* parent) : QWidget(parent, Qt::Window), book_(book) {
    setObjectName(QStringLiteral("parentsWindow"));
    speakJapaneseInQtDialogs();
    setWindowTitle(QStringLiteral("おうちの人へ"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour::sheetWindow.color());
    colours.setColor(QPalette::Button, colour::sheetButton.color());
    colours.setColor(QPalette::Base, QColor(255, 255, 255));
    setPalette(colours);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    problem_ = label(QString(), this, true);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setFont(bold());
    problem_->setAutoFillBackground(true);
    QPalette warning = problem_->palette();
    warning.setColor(QPalette::Window, QColor(255, 240, 170));
    warning.setColor(QPalette::WindowText, QColor(0, 0, 0));
    problem_->setPalette(warning);
    problem_->setMargin(6);
    problem_->hide();
    outer->addWidget(problem_);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    body->addWidget(makeControls());
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("drawings"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(makeDrawings());
    body->addWidget(scroll, 1);

    refresh();
    // Room for the drawings as a whole and a scroll bar, as far as the screen has it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize wanted = sizeHint() + QSize(scroll->widget()->sizeHint().width() - scroll->sizeHint().width() + bar,
                                            scroll->widget()->sizeHint().height() - scroll->sizeHint().height() + bar);
    const QRect room = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(wanted.boundedTo(room.size() * 0.9));
}

QWidget* ParentsWindow::makeControls() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("controls"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    recording_ = new QCheckBox(QStringLiteral("記録をつける"), column);
    recording_->setObjectName(QStringLiteral("recording"));
    connect(recording_, &QCheckBox::clicked, this, [this](bool on) {
        book_.setRecording(on);
        refresh();
        say(book_.recording() ? QStringLiteral("さいてんするたびに、%1さんの記録をつけます。").arg(book_.currentChild())
                              : QStringLiteral("記録をつけていません。"));
    });
    layout->addWidget(recording_);

    auto* children = new QGroupBox(QStringLiteral("こども"), column);
    auto* list = new QVBoxLayout(children);
    children_ = new QListWidget(children);
    children_->setObjectName(QStringLiteral("children"));
    children_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(children_, &QListWidget::currentRowChanged, this, &ParentsWindow::pickChild);
    list->addWidget(children_);
    nameBox_ = new QLineEdit(children);
    nameBox_->setObjectName(QStringLiteral("childName"));
    nameBox_->setPlaceholderText(QStringLiteral("名前"));
    connect(nameBox_, &QLineEdit::returnPressed, this, &ParentsWindow::addChild);
    list->addWidget(nameBox_);
    auto* row = new QHBoxLayout;
    add_ = button(QStringLiteral("追加"), "addChild", children);
    rename_ = button(QStringLiteral("名前を変える"), "renameChild", children);
    remove_ = button(QStringLiteral("子どもを消す"), "removeChild", children);
    connect(add_, &QPushButton::clicked, this, &ParentsWindow::addChild);
    connect(rename_, &QPushButton::clicked, this, &ParentsWindow::renameChild);
    connect(remove_, &QPushButton::clicked, this, &ParentsWindow::askToRemove);
    row->addWidget(add_);
    row->addWidget(rename_);
    list->addLayout(row);
    list->addWidget(remove_);
    layout->addWidget(children);

    sheets_ = button(QStringLiteral("シートの一覧..."), "sheetList", column);
    connect(sheets_, &QPushButton::clicked, this, &ParentsWindow::showSheets);
    layout->addWidget(sheets_);
    delete_ = button(QStringLiteral("記録を消す"), "deleteRecords", column);
    csv_ = button(QStringLiteral("CSVで保存..."), "saveCsv", column);
    printButton_ = button(QStringLiteral("印刷..."), "printReport", column);
    printButton_->setEnabled(false);
    connect(delete_, &QPushButton::clicked, this, &ParentsWindow::askToDelete);
    connect(csv_, &QPushButton::clicked, this, &ParentsWindow::saveCsv);
    connect(printButton_, &QPushButton::clicked, this, [this] {
        if (print_) print_(this, summary_);
    });
    for (QPushButton* b : {delete_, csv_, printButton_}) layout->addWidget(b);
    said_ = label(QString(), column, true);
    said_->setObjectName(QStringLiteral("said"));
    // A long message wraps in the column rather than widening it.
    said_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(said_);
    layout->addStretch(1);
    return column;
}

QWidget* ParentsWindow::makeDrawings() {
    auto* area = new QWidget(this);
    auto* layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    heading_ = label(QString(), area);
    heading_->setObjectName(QStringLiteral("heading"));
    heading_->setFont(bold());
    layout->addWidget(heading_, 0, 0, 1, 2);

    auto* maps = new QGroupBox(QStringLiteral("問題ごとのようす（さいきん5回まで）"), area);
    auto* mapsLayout = new QVBoxLayout(maps);
    auto* tabs = new QTabWidget(maps);
    tabs->setObjectName(QStringLiteral("factMaps"));
    for (int kind = 0; kind < kMappedKindCount; ++kind) {
        maps_[kind] = new FactMapView(FactKind(kind));
        auto* page = new QWidget;
        auto* pageLayout = new QHBoxLayout(page);
        pageLayout->addWidget(maps_[kind], 0, Qt::AlignLeft | Qt::AlignTop);
        tabs->addTab(page, kindName(FactKind(kind)));
    }
    mapsLayout->addWidget(tabs);
    auto* legend = new QGridLayout;
    for (int state = 0; state < kFactStateCount; ++state) {
        legend->addWidget(new StateSwatch(FactState(state), maps), state, 0);
        legend->addWidget(label(lookOf(FactState(state)).legend, maps), state, 1);
    }
    legend->addWidget(
        label(QStringLiteral("マスにマウスを重ねると、さいきんの○×と、さいごにかかった時間が出ます。"), maps, true),
        kFactStateCount, 0, 1, 2);
    legend->setColumnStretch(1, 1);
    mapsLayout->addLayout(legend);
    layout->addWidget(maps, 1, 0, Qt::AlignTop);  // the column beside it may be taller

    // にがて: the facts that come back today, with what a parent does with them; below
    // them, what went wrong lately.
    auto* column = new QWidget(area);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    auto* reviewBox = new QGroupBox(QStringLiteral("にがて（くりかえす問題）"), column);
    reviewBox->setObjectName(QStringLiteral("reviewBox"));
    auto* reviewLayout = new QVBoxLayout(reviewBox);
    review_ = new ReviewPanel(book_, reviewBox);
    // A printed sheet's marks are in the record: its maps, days and にがて are read again.
    connect(review_, &ReviewPanel::recorded, this, &ParentsWindow::refresh);
    reviewLayout->addWidget(review_);
    columnLayout->addWidget(reviewBox);
    weakBox_ = new QGroupBox(QStringLiteral("この30日のまちがい"), column);
    weakBox_->setObjectName(QStringLiteral("weaknesses"));
    auto* weakLayout = new QVBoxLayout(weakBox_);
    weakList_ = new QGridLayout;
    weakList_->setColumnStretch(2, 1);
    weakLayout->addLayout(weakList_);
    weakLayout->addStretch(1);
    columnLayout->addWidget(weakBox_, 1);
    checks_ = new CheckPanel(book_, column);
    checks_->setGate([this](const QString& title, const QString& what, std::function<void()> confirmed) {
        askTyped("takeBackDialog", title, what, book_.currentChild(), std::move(confirmed));
    });
    columnLayout->addWidget(checks_);
    layout->addWidget(column, 1, 1);

    auto* weeks = new QGroupBox(QStringLiteral("この5週間（1日のプリントの数と○の数）"), area);
    auto* weeksLayout = new QVBoxLayout(weeks);
    calendar_ = new CalendarView(weeks);
    weeksLayout->addWidget(calendar_, 0, Qt::AlignLeft);
    weeksLayout->addWidget(label(QStringLiteral("色が濃い日ほど、プリントが多い日です。太い枠は今日。"), weeks, true));
    weeksLayout->addStretch(1);
    layout->addWidget(weeks, 2, 0);

    auto* days = new QGroupBox(QStringLiteral("この30日（1日ごと、プリントの種類ごと）"), area);
    auto* daysLayout = new QVBoxLayout(days);
    graph_ = new SheetGraph(days);
    daysLayout->addWidget(graph_, 0, Qt::AlignLeft);
    auto* series = new QGridLayout;
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
        series->addWidget(new SeriesSwatch(Sheet(sheet), days), sheet / 3, sheet % 3 * 2);
        series->addWidget(label(sheetName(Sheet(sheet)), days), sheet / 3, sheet % 3 * 2 + 1);
    }
    series->setColumnStretch(6, 1);
    daysLayout->addLayout(series);
    daysLayout->addStretch(1);
    layout->addWidget(days, 2, 1);
    practice_ = new PracticePanel(book_, area);
    layout->addWidget(practice_, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(2, 1);
    return area;
}

void ParentsWindow::setPrintReport(PrintReport print) {
    print_ = std::move(print);
    printButton_->setEnabled(bool(print_));
}

void ParentsWindow::setServices(const ParentsServices& services) {
    checks_->setServices(services);
    review_->setServices(services);
    practice_->setServices(services);
}

void ParentsWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // Only a return reads the record again: the activation that follows the window's
    // opening comes after a reading of moments ago.
    if (!isActiveWindow())
        leftSinceRead_ = true;
    else if (leftSinceRead_ && !deleteDialog_)
        refresh();
}

void ParentsWindow::setToday(const QDate& today) {
    today_ = today;
    refresh();
}

void ParentsWindow::refresh() {
    leftSinceRead_ = false;
    const QString problem = problemText(book_.problem());
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    recording_->setChecked(book_.recording());

    const QStringList names = book_.children();
    const QString current = book_.currentChild();
    {
        const QSignalBlocker quiet(children_);
        children_->clear();
        for (const QString& name : names) {
            auto* item = new QListWidgetItem(name, children_);
            if (name == current) {
                QFont font = children_->font();
                font.setBold(true);
                item->setFont(font);
            }
        }
        children_->setCurrentRow(int(names.indexOf(current)));
    }
    const bool child = !current.isEmpty();
    for (QPushButton* b : {rename_, remove_, sheets_, delete_, csv_}) b->setEnabled(child);
    printButton_->setEnabled(child && bool(print_));

    summary_ = child ? book_.summary(current, today_.isValid() ? today_ : QDate::currentDate()) : ChildSummary{};
    if (!summary_.today.isValid()) summary_.today = today_.isValid() ? today_ : QDate::currentDate();
    if (summary_.child.isEmpty()) summary_.child = current;
    // Practice against the clock counts its answers in the maps without adding a sheet.
    const bool anything =
        summary_.sheetsEver > 0 || std::any_of(summary_.maps.begin(), summary_.maps.end(),
                                               [](const FactMap& map) { return !map.facts.isEmpty(); });
    heading_->setText(anything ? reportTitle(summary_)
                      : leavesTheRecordUnread(book_.problem().fault)
                          ? QStringLiteral("記録を、いまは読めません。")
                          : QStringLiteral("%1さんの記録は、まだありません。").arg(current));
    for (int kind = 0; kind < kMappedKindCount; ++kind) maps_[kind]->setMap(summary_.maps[size_t(kind)]);
    calendar_->setSummary(summary_);
    graph_->setSummary(summary_);
    showWeaknesses();
    checks_->showFor(current);
    review_->showFor(current, summary_.today);
    practice_->showFor(current, summary_.today);
}

void ParentsWindow::showWeaknesses() {
    while (QLayoutItem* item = weakList_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (summary_.missedLately.isEmpty()) {
        const bool unread = leavesTheRecordUnread(book_.problem().fault);
        weakList_->addWidget(
            label(unread ? QStringLiteral("いまは読めません。") : QStringLiteral("この30日はありません。"), weakBox_),
            0, 0);
        return;
    }
    for (int i = 0; i < std::min<int>(kWeaknessesShown, int(summary_.missedLately.size())); ++i) {
        const Weakness& weak = summary_.missedLately[i];
        QLabel* fact = label(factText(weak.fact), weakBox_);
        fact->setObjectName(QStringLiteral("weakFact"));
        fact->setFont(bold());
        weakList_->addWidget(fact, i, 0);
        weakList_->addWidget(label(weaknessText(weak), weakBox_), i, 1);
    }
}

void ParentsWindow::pickChild() {
    const QListWidgetItem* item = children_->currentItem();
    if (!item || item->text() == book_.currentChild()) return;
    book_.setCurrentChild(item->text());
    refresh();
    say(QStringLiteral("これからの記録は %1さんの記録です。").arg(book_.currentChild()));
}

void ParentsWindow::addChild() {
    const QString name = nameBox_->text().trimmed();
    if (name.isEmpty()) return say(QStringLiteral("加える子の名前を、名前の欄に入れてください。"));
    if (!book_.addChild(name)) {
        refresh();
        return say(book_.children().contains(name) ? QStringLiteral("%1 という名前は、もうあります。").arg(name)
                                                   : QStringLiteral("%1 を加えられませんでした。").arg(name));
    }
    nameBox_->clear();
    refresh();
    say(book_.keepsNames() ? QStringLiteral("%1 を加えました。記録をつける子は、一覧でえらびます。").arg(name)
                           : QStringLiteral("%1 を加えました。名前は「記録をつける」にすると残ります。").arg(name));
}

void ParentsWindow::renameChild() {
    const QString from = book_.currentChild();
    const QString to = nameBox_->text().trimmed();
    if (to.isEmpty()) return say(QStringLiteral("新しい名前を、名前の欄に入れてください。"));
    if (!book_.renameChild(from, to)) {
        refresh();
        return say(book_.children().contains(to) ? QStringLiteral("%1 という名前は、もうあります。").arg(to)
                                                 : QStringLiteral("名前を変えられませんでした。"));
    }
    nameBox_->clear();
    refresh();
    say(QStringLiteral("%1 を %2 にしました。").arg(from, to));
}

// Deleting asks for the child's name, typed: a child clicking around does not type it.
// The typed-name gate: what will be gone for good, and a box in which the child's name
// must be typed before 消す can be pressed; Enter presses neither button.
QDialog* ParentsWindow::askTyped(const char* name, const QString& title, const QString& what, const QString& child,
                                 std::function<void()> confirmed) {
    auto* dialog = new QDialog(this);
    deleteDialog_ = dialog;
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(label(what + QStringLiteral("消したものは、もどせません。"), dialog, true));
    layout->addWidget(label(QStringLiteral("消すときは、下の欄に「%1」と入力してください。").arg(child), dialog, true));
    auto* typed = new QLineEdit(dialog);
    typed->setObjectName(QStringLiteral("confirmName"));
    layout->addWidget(typed);
    auto* row = new QHBoxLayout;
    QPushButton* confirm = button(QStringLiteral("消す"), "confirmDelete", dialog);
    QPushButton* cancel = button(QStringLiteral("やめる"), "cancelDelete", dialog);
    for (QPushButton* b : {confirm, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    confirm->setEnabled(false);
    row->addStretch(1);
    row->addWidget(confirm);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(typed, &QLineEdit::textChanged, confirm,
            [confirm, child](const QString& text) { confirm->setEnabled(typedForm(text) == typedForm(child)); });
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, [dialog, typed, child, confirmed = std::move(confirmed)] {
        if (typedForm(typed->text()) != typedForm(child)) return;
        dialog->accept();
        confirmed();
    });
    dialog->open();
    typed->setFocus();
    return dialog;
}

void ParentsWindow::askToDelete() {
    const QString child = book_.currentChild();
    if (child.isEmpty()) return;
    askTyped("deleteDialog", QStringLiteral("記録を消す"),
             QStringLiteral("%1さんの記録を、すべて消します。").arg(child), child, [this, child] {
                 const bool done = book_.deleteRecords(child);
                 refresh();
                 say(done ? QStringLiteral("%1さんの記録を消しました。").arg(child)
                          : QStringLiteral("%1さんの記録を消せませんでした。").arg(child));
             });
}

void ParentsWindow::askToRemove() {
    const QString child = book_.currentChild();
    if (child.isEmpty()) return;
    if (book_.children().size() < 2)
        return say(QStringLiteral("子どもがひとりのときは消せません。記録だけなら「記録を消す」で消せます。"));
    askTyped("removeDialog", QStringLiteral("子どもを消す"),
             QStringLiteral("%1さんを、名前も記録も、すべて消します。").arg(child), child, [this, child] {
                 const bool done = book_.removeChild(child);
                 refresh();
                 say(done ? QStringLiteral("%1さんを消しました。").arg(child)
                          : QStringLiteral("%1さんを消せませんでした。").arg(child));
             });
}

void ParentsWindow::showSheets() {
    const QString child = book_.currentChild();
    if (child.isEmpty()) return;
    auto* list = new SheetList(book_, child, this);
    connect(list, &SheetList::deleteAsked, this, [this, list, child](const SheetEntry& sheet) {
        askTyped(
            "deleteSheetDialog", QStringLiteral("シートを消す"),
            QStringLiteral("%1さんの %2 のシート（%3）を消します。")
                .arg(child, sheet.gradedAt.toString(QStringLiteral("M月d日 H:mm")), sheetName(sheet.sheet)),
            child, [this, list, child, sheet] {
                const bool done = book_.deleteSheet(child, sheet.id);
                list->reload();
                refresh();
                say(done ? QStringLiteral("シートを1まい消しました。") : QStringLiteral("シートを消せませんでした。"));
            });
    });
    list->show();
}

void ParentsWindow::saveCsv() {
    const QString child = book_.currentChild();
    if (child.isEmpty()) return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents).exists() ? documents : QDir::homePath();
    const QString proposed =
        QDir(folder).filePath(csvFileName(child, today_.isValid() ? today_ : QDate::currentDate()));
    QFileDialog* dialog =
        fileDialogKeepingNothing(this, QStringLiteral("CSVで保存"), proposed, QStringLiteral("CSV (*.csv)"));
    dialog->setObjectName(QStringLiteral("csvDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    QList<QUrl> places{QUrl::fromLocalFile(QDir::homePath())};
    if (folder != QDir::homePath()) places << QUrl::fromLocalFile(folder);
    dialog->setSidebarUrls(places);
    connect(dialog, &QFileDialog::fileSelected, this, [this, child](const QString& file) {
        Problem why;
        if (book_.writeCsv(child, file, &why)) return say(QStringLiteral("%1 に保存しました。").arg(file));
        auto* box =
            new QMessageBox(QMessageBox::Warning, QStringLiteral("CSVで保存"),
                            why.isNone() ? QStringLiteral("%1 に保存できませんでした。").arg(file) : problemText(why),
                            QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("csvFailed"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    dialog->open();
}

void ParentsWindow::say(const QString& text) {
    said_->setText(text);
    const QString problem = problemText(book_.problem());
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
}

}  // namespace keisan::records
