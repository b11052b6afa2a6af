// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReviewPanel.h"

#include "SheetGraph.h"

#include "core/NumericText.h"
#include "ui/SheetPrinter.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace keisan::records {
namespace {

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

}  // namespace

QString boxText(const review::FactState& state) { return QStringLiteral("はこ%1").arg(state.box); }

QString lastMissText(const review::FactState& state, const QDate& today) {
    if (!state.lastMiss.isValid()) return QStringLiteral("まちがいなし");
    return QStringLiteral("%1にまちがい").arg(dayText(state.lastMiss.toLocalTime().date(), today));
}

PrintedSheet reviewSheet(const QString& child, FactKind kind, const QList<Fact>& facts) {
    PrintedSheet sheet{.name = QStringLiteral("にがて-%1").arg(kindName(kind)),
                       .heading = child.isEmpty() ? QStringLiteral("にがての%1").arg(kindName(kind))
                                                  : QStringLiteral("%1さんのにがて（%2）").arg(child, kindName(kind)),
                       .sign = kindSign(kind),
                       .rows = {}};
    for (const Fact& fact : facts)
        sheet.rows << printedRow(fact.left, fact.right, answerText(operationOf(kind), fact.left, fact.right));
    return sheet;
}

ReviewPanel::ReviewPanel(RecordBook& book, QWidget* parent) : QWidget(parent), book_(book) {
    setObjectName(QStringLiteral("review"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* title = label(QStringLiteral("にがて（くりかえす問題）"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    lists_ = new QVBoxLayout;
    layout->addLayout(lists_);
    said_ = label(QString(), this, true);
    said_->setObjectName(QStringLiteral("reviewSaid"));
    said_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(said_);
    rebuild();
}

ReviewPanel::~ReviewPanel() {
    for (const QPointer<QThread>& worker : workers_)
        if (worker) worker->wait();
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

bool ReviewPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == window() && !painted_) {
        painted_ = true;
        watched->removeEventFilter(this);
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
    workers_.removeAll(nullptr);
    QThread* worker = QThread::create([this, book = &book_, child = child_, today = today_, asked = asked_] {
        const QList<review::FactState> states = review::scheduleOn(book->attempts(child), today);
        QMetaObject::invokeMethod(
            this, [this, asked, states] { arrived(asked, states); }, Qt::QueuedConnection);
    });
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

QList<Fact> ReviewPanel::sheetOf(FactKind kind) const { return review::sheetFor(states_, kind, today_, child_); }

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
        buttons->addWidget(print);
        buttons->addWidget(fill);
        buttons->addStretch(1);
        grid->addLayout(buttons, listed + 2, 0, 1, 3);
        grid->setColumnStretch(2, 1);
        add(part);
    }
    if (anyDue) return;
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
    services_.sheetPrinter->print(window(), reviewSheet(child_, kind, facts), request);
}

void ReviewPanel::fill(FactKind kind) {
    const QList<Fact> facts = sheetOf(kind);
    if (facts.isEmpty()) return;
    const QString name = kindName(kind);
    OpenSheet* sheet = services_.openSheet ? services_.openSheet() : nullptr;
    if (!sheet || sheet->sheetKind() != keisan::sheetOf(kind)) {
        return say(QStringLiteral("%1のシートが開いていないので、%1のシートを開いてから、もう一度おしてください。")
                       .arg(kind == FactKind::TimesTable ? name : sheetName(keisan::sheetOf(kind))));
    }
    QList<std::pair<QString, QString>> operands;
    for (const Fact& fact : facts) operands.append({fact.left, fact.right});
    if (!sheet->fillOperands(operands, QStringLiteral("にがて"))) {
        if (kind == FactKind::TimesTable)
            return say(QStringLiteral("九九のシートには同じ段の9問だけが出せます。きょうの九九のにがては%1問で、"
                                      "同じ段の9問ではないので、にがてプリントで出してください。")
                           .arg(facts.size()));
        return say(QStringLiteral("%1のシートに出せませんでした。").arg(name));
    }
    QStringList texts;
    for (const Fact& fact : facts) texts << factText(fact);
    say(QStringLiteral("%1のシートに %2 を出しました。").arg(name, texts.join(QStringLiteral("、"))));
}

// What a button did is said below the lists, which may stand beyond the window's scrolled
// view: the view is moved to show it, once the layout has made room for it.
void ReviewPanel::say(const QString& text) {
    said_->setText(text);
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
