// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReviewPanel.h"

#include "MarkingDialog.h"
#include "SheetGraph.h"

#include "core/NumericText.h"
#include "ui/SheetPrinter.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace keisan::records {
namespace {

// Only the days next to today get a word. With today 10 May, the 9th is きのう, the 11th あした, and 3
// May is "5月3日", without a year.
QString dayText(const QDate& day, const QDate& today) {
    if (day == today) return QStringLiteral("きょう");
    if (day == today.addDays(-1)) return QStringLiteral("きのう");
    if (day == today.addDays(1)) return QStringLiteral("あした");
    return QStringLiteral("%1月%2日").arg(day.month()).arg(day.day());
}

QString factList(const QList<review::FactState>& states) {
    QStringList texts;
    for (const review::FactState& state : states) texts << factText(state.fact);
    return texts.join(QStringLiteral("、"));
}

QLabel* label(const QString& text, QWidget* parent, bool wrap = false) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    l->setMargin(2);
    return l;
}

// The rows of the drill windows, the multiplication window's among them.
constexpr int kDrillRows = 6;

// The sheet windows that take a kind's facts: its own, and for the 九九 also the
// multiplication window.
bool takes(Sheet window, FactKind kind) {
    return window == keisan::sheetOf(kind) || (kind == FactKind::TimesTable && window == Sheet::Multiplication);
}

// As 出題 sets the times table: nine rows of one table.
bool oneTable(const QList<Fact>& facts) {
    return facts.size() == sheetRows(FactKind::TimesTable) &&
           std::all_of(facts.begin(), facts.end(), [&](const Fact& f) { return f.left == facts.front().left; });
}

// A sheet's rows as they are counted against the day's due ones: "にがて2問と、おぼえた問題2問の、4問".
QString countText(qsizetype due, qsizetype onSheet) {
    if (onSheet > due)
        return QStringLiteral("にがて%1問と、おぼえた問題%2問の、%3問").arg(due).arg(onSheet - due).arg(onSheet);
    if (onSheet < due) return QStringLiteral("にがて%1問のうち、%2問").arg(due).arg(onSheet);
    return QStringLiteral("にがて%1問").arg(due);
}

QString factTexts(const QList<Fact>& facts) {
    QStringList texts;
    for (const Fact& fact : facts) texts << factText(fact);
    return texts.join(QStringLiteral("、"));
}

// What a sheet held before it was filled over, or nothing when it was empty: "前にあった
// 3 + 4、2 + 5 と、こたえ2つは、けしました。"
QString replacedText(const QList<SheetRow>& rows, const QString& sign) {
    QStringList problems;
    int answers = 0;
    for (const SheetRow& row : rows) {
        if (!row.left.isEmpty() || !row.right.isEmpty())
            problems << QStringLiteral("%1 %2 %3").arg(row.left, sign, row.right).trimmed();
        if (!row.answer.trimmed().isEmpty()) ++answers;
    }
    if (problems.isEmpty() && answers == 0) return {};
    QString text = QStringLiteral("前にあった");
    if (!problems.isEmpty())
        text +=
            u' ' + problems.join(QStringLiteral("、")) + (answers > 0 ? QStringLiteral(" と、") : QStringLiteral(" "));
    if (answers > 0) text += QStringLiteral("こたえ%1つ").arg(answers);
    return text + QStringLiteral("は、けしました。");
}

// The day and heading of a printed にがて sheet, as the parent finds them on its page.
QString paperName(const PrintedSheet& sheet) {
    return QStringLiteral("%1月%2日 %3").arg(sheet.day.month()).arg(sheet.day.day()).arg(sheet.heading);
}

}  // namespace

QString boxText(const review::FactState& state) { return QStringLiteral("はこ%1").arg(state.box); }

// The time of the miss is turned to local time before its date is taken, since today is compared
// with it: a miss at 16:00 UTC on 9 May is 01:00 on the 10th in Japan, so on the 10th it reads
// きょう.
QString lastMissText(const review::FactState& state, const QDate& today) {
    if (!state.lastMiss.isValid()) return QStringLiteral("まちがいなし");
    return QStringLiteral("%1にまちがい").arg(dayText(state.lastMiss.toLocalTime().date(), today));
}

PrintedSheet reviewSheet(const QString& child, FactKind kind, const QList<Fact>& facts, const QDate& day) {
    PrintedSheet sheet{.name = child.isEmpty() ? QStringLiteral("にがて-%1").arg(kindName(kind))
                                               : QStringLiteral("にがて-%1-%2").arg(kindName(kind), child),
                       .heading = child.isEmpty() ? QStringLiteral("にがての%1").arg(kindName(kind))
                                                  : QStringLiteral("%1さんのにがて（%2）").arg(child, kindName(kind)),
                       .sign = kindSign(kind),
                       .rows = {},
                       .child = child,
                       .day = day};
    for (const Fact& fact : facts)
        sheet.rows << printedRow(fact.left, fact.right, answerText(operationOf(kind), fact.left, fact.right));
    return sheet;
}

ReviewPanel::ReviewPanel(RecordBook& book, QWidget* parent) : QWidget(parent), book_(book) {
    setObjectName(QStringLiteral("review"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Its heading is the frame's, in the window and on paper alike.
    lists_ = new QVBoxLayout;
    layout->addLayout(lists_);
    said_ = label(QString(), this, true);
    said_->setObjectName(QStringLiteral("reviewSaid"));
    said_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(said_);
    rebuild();
}

// A running worker still uses the book and posts its answer to this panel, so both have to stay
// until it ends. Entries whose thread has finished and been deleted are null and are skipped.
ReviewPanel::~ReviewPanel() {
    for (const QPointer<QThread>& worker : workers_)
        if (worker) worker->wait();
}

void ReviewPanel::setServices(const ParentsServices& services) {
    services_ = services;
    if (shown_ > 0) rebuild();
}

void ReviewPanel::showFor(const QString& child, const QDate& today) {
    ++asked_;
    if (child != child_) said_->clear();
    child_ = child;
    today_ = today;
    // The schedule as the record keeps it, read at once; the answers only when it cannot
    // say (or a reading of them is under way).
    if (!working_) {
        if (std::optional<QList<review::FactState>> kept = book_.schedule(child, today)) return arrived(asked_, *kept);
    }
    if (painted_) {
        if (!working_) work();
    } else if (!watching_) {
        watching_ = true;
        window()->installEventFilter(this);
    }
    if (shown_ == 0) rebuild();
}

// Waits for the window's first paint, then takes itself off. The event is only observed: it goes
// on to the base class and the window paints as usual.
bool ReviewPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == window() && !painted_) {
        painted_ = true;
        watched->removeEventFilter(this);
        // Starting from the event loop lets this paint finish first. A showFor in between may have
        // started the work already, hence the check.
        QTimer::singleShot(0, this, [this] {
            if (!working_ && shown_ != asked_) work();
        });
    }
    return QWidget::eventFilter(watched, event);
}

// The record's answers on a thread of their own, once the window has come up: ten years
// of them take longer to read than the window may take to come up, and reading them
// meanwhile would slow it. One at a time; what was asked for meanwhile is
// worked out once that one is done.
void ReviewPanel::work() {
    working_ = true;
    // Drops the entries of threads that have been deleted, so the list does not grow with every
    // request.
    workers_.removeAll(nullptr);
    // Child, day and number are copied into the thread, because showFor may change the panel's
    // fields while it runs; the panel itself is only used to post the answer to.
    QThread* worker = QThread::create([this, book = &book_, child = child_, today = today_, asked = asked_] {
        const QList<review::FactState> states = review::scheduleOn(book->attempts(child), today);
        // Queued, so arrived runs on the panel's own thread, where widgets may be touched.
        QMetaObject::invokeMethod(
            this, [this, asked, states] { arrived(asked, states); }, Qt::QueuedConnection);
    });
    // Set up before the start, so that a quick thread cannot finish unnoticed. The deletion is
    // what turns its entry in workers_ null.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    workers_ << worker;
    worker->start();
}

void ReviewPanel::arrived(int asked, const QList<review::FactState>& states) {
    working_ = false;
    if (asked != asked_) return work();  // asked again meanwhile
    // The same as shown already (the window only came back to the front): the buttons
    // stay, with whatever menu of theirs is open.
    // A fact answered right today after its miss is done for the day.
    const QList<review::FactState> rest = review::restOfDay(states, today_);
    const bool same = shown_ > 0 && rest == states_ && shownChild_ == child_ && shownDay_ == today_;
    states_ = rest;
    shown_ = asked;
    shownChild_ = child_;
    shownDay_ = today_;
    if (!same) rebuild();
    emit shown();
}

QList<Fact> ReviewPanel::sheetOf(FactKind kind, std::optional<Sheet> window) const {
    const bool drill = window && *window != Sheet::TimesTable;
    return review::sheetFor(states_, kind, today_, child_, drill ? std::optional(kDrillRows) : std::nullopt);
}

QList<Fact> ReviewPanel::paperOf(FactKind kind) const {
    for (const Paper& paper : papers_)
        if (paper.child == child_ && paper.day == today_ && paper.kind == kind) return paper.facts;
    return sheetOf(kind);
}

void ReviewPanel::rebuild() {
    while (QLayoutItem* item = lists_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto add = [this](QWidget* w) { lists_->addWidget(w); };
    if (shown_ == 0) {
        add(label(asked_ == 0 ? QString() : QStringLiteral("しらべています…"), this));
        return;
    }
    bool anyDue = false;
    for (int k = 0; k < kFactKindCount; ++k) {
        const auto kind = FactKind(k);
        const QList<review::FactState> due = review::dueOn(states_, today_, kind);
        if (due.isEmpty()) continue;
        anyDue = true;
        auto* part = new QWidget(this);
        part->setObjectName(QStringLiteral("reviewKind%1").arg(k));
        auto* grid = new QGridLayout(part);
        grid->setContentsMargins(0, 4, 0, 4);
        QLabel* heading = label(QStringLiteral("きょうの%1（%2問）").arg(kindName(kind)).arg(due.size()), part);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, 0, 1, 3);
        // As many as a sheet of the kind holds, the most pressing first; the count of the
        // others below them.
        const int listed = std::min<int>(int(due.size()), sheetRows(kind));
        for (int i = 0; i < listed; ++i) {
            QLabel* fact = label(factText(due[i].fact), part);
            fact->setObjectName(QStringLiteral("dueFact"));
            fact->setFont(bold);
            grid->addWidget(fact, i + 1, 0);
            grid->addWidget(label(boxText(due[i]), part), i + 1, 1);
            grid->addWidget(label(lastMissText(due[i], today_), part), i + 1, 2);
        }
        if (listed < due.size()) {
            QLabel* more = label(QStringLiteral("ほかに%1問").arg(due.size() - listed), part);
            more->setObjectName(QStringLiteral("moreDue"));
            grid->addWidget(more, listed + 1, 0, 1, 3);
        }
        auto* buttons = new QHBoxLayout;
        auto* print = new QPushButton(QStringLiteral("にがてプリント..."), part);
        print->setObjectName(QStringLiteral("reviewPrint"));
        auto* menu = new QMenu(print);
        menu->setObjectName(QStringLiteral("reviewPrintMenu"));
        menu->addAction(QStringLiteral("印刷..."), this, [this, kind] { this->print(kind, PrintRequest::Preview); });
        menu->addAction(QStringLiteral("PDFで保存..."), this, [this, kind] { this->print(kind, PrintRequest::Pdf); });
        // Shown beside the button, not run in a loop of its own: the button's own menu
        // would hold the window until it closes.
        connect(print, &QPushButton::clicked, menu,
                [print, menu] { menu->popup(print->mapToGlobal(QPoint(0, print->height()))); });
        print->setEnabled(services_.sheetPrinter != nullptr);
        auto* fill = new QPushButton(QStringLiteral("シートに出す"), part);
        fill->setObjectName(QStringLiteral("reviewFill"));
        fill->setEnabled(bool(services_.openSheet));
        connect(fill, &QPushButton::clicked, this, [this, kind] { this->fill(kind); });
        auto* mark = new QPushButton(QStringLiteral("プリントの丸つけ..."), part);
        mark->setObjectName(QStringLiteral("reviewMarks"));
        mark->setEnabled(dynamic_cast<RecordStore*>(&book_) != nullptr);
        connect(mark, &QPushButton::clicked, this, [this, kind] { this->mark(kind); });
        buttons->addWidget(print);
        buttons->addWidget(fill);
        buttons->addWidget(mark);
        buttons->addStretch(1);
        grid->addLayout(buttons, listed + 2, 0, 1, 3);
        grid->setColumnStretch(2, 1);
        add(part);
    }
    if (anyDue) return;
    if (states_.isEmpty() && leavesTheRecordUnread(book_.problem().fault)) {
        // Nothing is due of a record that could not be read, and nothing is said of it.
        QLabel* unread = label(QStringLiteral("記録を、いまは読めません。"), this, true);
        unread->setObjectName(QStringLiteral("nothingDue"));
        add(unread);
        return;
    }
    const bool doneToday = std::any_of(states_.begin(), states_.end(), [this](const review::FactState& s) {
        return s.inSchedule() && s.lastPractised == today_ && s.misses > 0;
    });
    QString text = doneToday ? QStringLiteral("きょうのぶんは、おわりました。")
                             : QStringLiteral("きょうくりかえす問題はありません。");
    const review::Upcoming next = review::nextDue(states_, today_);
    if (next.day.isValid())
        text += QStringLiteral("つぎは%1（%2日あと）に %3 が出ます。")
                    .arg(dayText(next.day, today_))
                    .arg(today_.daysTo(next.day))
                    .arg(factList(next.facts));
    else if (std::none_of(states_.begin(), states_.end(), [](const review::FactState& s) { return s.misses > 0; }))
        text += QStringLiteral("まちがえた問題が、ここに出ます。");
    else
        text += QStringLiteral("まちがえた問題は、どれもおぼえました。");
    QLabel* none = label(text, this, true);
    none->setObjectName(QStringLiteral("nothingDue"));
    none->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    add(none);
}

void ReviewPanel::print(FactKind kind, PrintRequest request) {
    const QList<Fact> facts = sheetOf(kind);
    if (facts.isEmpty() || !services_.sheetPrinter) return;
    // The rows printed are the rows marked, whatever the child does meanwhile.
    papers_.removeIf([&](const Paper& p) { return p.day != today_ || (p.child == child_ && p.kind == kind); });
    papers_.append({child_, today_, kind, facts});
    services_.sheetPrinter->print(window(), reviewSheet(child_, kind, facts, today_), request);
}

// Why the open sheet window cannot take today's sheet of the kind; none when it can.
std::optional<QString> ReviewPanel::cannotFill(OpenSheet* sheet, FactKind kind) const {
    if (!sheet || !takes(sheet->sheetKind(), kind)) {
        if (kind == FactKind::TimesTable)
            return QStringLiteral(
                "かけ算のシートも九九のシートも開いていないので、かけ算のシートを開いてから、"
                "もう一度おしてください。");
        return QStringLiteral("%1のシートが開いていないので、%1のシートを開いてから、もう一度おしてください。")
            .arg(sheetName(keisan::sheetOf(kind)));
    }
    const QList<Fact> facts = sheetOf(kind, sheet->sheetKind());
    if (sheet->sheetKind() == Sheet::TimesTable && !oneTable(facts)) {
        return QStringLiteral(
                   "九九のシートには同じ段の9問だけが出せます。きょうの九九のシートは、%1なので、"
                   "かけ算のシートを開いてから もう一度おすか、にがてプリントで出してください。")
            .arg(countText(review::dueOn(states_, today_, kind).size(), facts.size()));
    }
    return std::nullopt;
}

// Answers typed on the open sheet are the child's work: they go only once the parent says so.
void ReviewPanel::fill(FactKind kind) {
    if (sheetOf(kind).isEmpty()) return;
    OpenSheet* sheet = services_.openSheet ? services_.openSheet() : nullptr;
    if (const std::optional<QString> why = cannotFill(sheet, kind)) return say(*why);
    const QList<SheetRow> rows = sheet->rows();
    if (std::none_of(rows.begin(), rows.end(), [](const SheetRow& r) { return !r.answer.trimmed().isEmpty(); }))
        return put(kind);
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("シートに出す"),
                                QStringLiteral("こたえが書いてあります。けして にがてを出しますか？"),
                                QMessageBox::Yes | QMessageBox::No, window());
    box->setObjectName(QStringLiteral("reviewReplace"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    yes->setText(QStringLiteral("はい"));
    box->button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box->setDefaultButton(QMessageBox::No);
    connect(box, &QMessageBox::finished, this, [this, box, yes, kind] {
        if (box->clickedButton() == yes)
            put(kind);
        else
            say(QStringLiteral("シートは、そのままです。"));
    });
    box->open();
}

void ReviewPanel::put(FactKind kind) {
    OpenSheet* sheet = services_.openSheet ? services_.openSheet() : nullptr;
    if (const std::optional<QString> why = cannotFill(sheet, kind)) return say(*why);
    const Sheet window = sheet->sheetKind();
    const QList<Fact> facts = sheetOf(kind, window);
    if (facts.isEmpty()) return;
    const QList<SheetRow> before = sheet->rows();
    QList<std::pair<QString, QString>> operands;
    for (const Fact& fact : facts) operands.append({fact.left, fact.right});
    if (!sheet->fillOperands(operands, QStringLiteral("にがて")))
        return say(QStringLiteral("%1のシートに出せませんでした。").arg(sheetName(window)));
    const QString what = kindName(kind) == sheetName(window) ? QString() : kindName(kind) + u'の';
    say(QStringLiteral("%1のシートに、%2%3を出しました（%4）。%5")
            .arg(sheetName(window), what, countText(review::dueOn(states_, today_, kind).size(), facts.size()),
                 factTexts(facts), replacedText(before, kindSign(kind))));
}

void ReviewPanel::mark(FactKind kind) {
    auto* store = dynamic_cast<RecordStore*>(&book_);
    if (!store) return;
    if (store->recordingChild() != child_ || child_.isEmpty())
        return say(QStringLiteral("%1さんの記録をつけていないので、丸つけは記録できません。"
                                  "「記録をつける」を入れてから、もう一度おしてください。")
                       .arg(child_));
    const QList<Fact> facts = paperOf(kind);
    if (facts.isEmpty()) return;
    auto* dialog = new MarkingDialog(paperName(reviewSheet(child_, kind, facts, today_)), kind, facts, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, kind] { record(kind, dialog->facts(), dialog->marks()); });
    dialog->open();
}

// The marks as the child's attempts of the sheet's day, as a sheet graded then: ○ with
// the right answer, × with an answer not known ("?"), the rows left unmarked left out.
void ReviewPanel::record(FactKind kind, const QList<Fact>& facts, const QList<std::optional<bool>>& marks) {
    auto* store = dynamic_cast<RecordStore*>(&book_);
    if (!store || store->recordingChild() != child_) return;
    GradedSheet sheet{
        .sheet = keisan::sheetOf(kind), .filledBy = QStringLiteral("にがてプリント"), .step = -1, .rows = {}};
    int right = 0;
    for (int i = 0; i < std::min(facts.size(), marks.size()); ++i) {
        if (!marks[i]) continue;
        const QString correct = answerText(operationOf(kind), facts[i].left, facts[i].right);
        sheet.rows << SheetRow{.left = facts[i].left,
                               .right = facts[i].right,
                               .answer = *marks[i] ? correct : QStringLiteral("?"),
                               .mark = *marks[i] ? rightMark() : wrongMark(),
                               .correct = correct};
        right += *marks[i] ? 1 : 0;
    }
    if (sheet.rows.isEmpty()) return say(QStringLiteral("○も×もおしていないので、なにも記録しませんでした。"));
    const QDateTime now = QDateTime::currentDateTime();
    store->record(sheet, QDateTime(today_, now.time()));
    papers_.removeIf([&](const Paper& p) { return p.child == child_ && p.day == today_ && p.kind == kind; });
    say(QStringLiteral("%1さんの%2の丸つけを記録しました（○%3問、×%4問）。")
            .arg(child_, kindName(kind))
            .arg(right)
            .arg(sheet.rows.size() - right));
    emit recorded();
}

// What a button did is said below the lists, which may stand beyond the window's scrolled
// view: the view is moved to show it, once the layout has made room for it.
void ReviewPanel::say(const QString& text) {
    said_->setText(text);
    // Tied to the label, so the call is dropped if the label is gone by then. It climbs the
    // parents to the nearest scroll area; outside of one, nothing is moved.
    QTimer::singleShot(0, said_, [said = said_] {
        for (QWidget* w = said->parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(said);
                return;
            }
        }
    });
}

}  // namespace keisan::records
