// SPDX-License-Identifier: GPL-3.0-or-later
#include "PracticePanel.h"

#include "PracticeGraph.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace keisan::records {
namespace {

// The place of a size in this array is also its index in gridGoals_ and in
// goals_.gridGoalMilliseconds, so the three must keep the same order.
constexpr std::array<int, 3> kGridSizes{10, 25, 100};

QLabel* label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setMargin(2);
    return l;
}

// "1分30秒", "1分", "90秒", "90", in either width; none for anything else.
std::optional<int> secondsOf(const QString& typed) {
    // The compatibility form turns full-width digits and the wide space into plain ones, so it has
    // to come before the spaces are removed and the pattern is tried.
    const QString text = typed.normalized(QString::NormalizationForm_KC).remove(u' ');
    if (text == QStringLiteral("なし")) return 0;
    static const QRegularExpression time(QStringLiteral("^(?:(\\d{1,3})分)?(?:(\\d{1,4})秒?)?$"));
    const QRegularExpressionMatch match = time.match(text);
    // Both parts of the pattern are optional, so it would match an empty text as well; that is
    // turned away here instead of being read as 0.
    if (text.isEmpty() || !match.hasMatch()) return std::nullopt;
    // A part that was not typed is captured as an empty text and counts as 0: "1分30秒" gives 60 +
    // 30 = 90, and "90" gives 0 + 90.
    return match.captured(1).toInt() * 60 + match.captured(2).toInt();
}

int gridOrder(Sheet sheet) {
    switch (sheet) {
    case Sheet::Addition: return 0;
    case Sheet::Subtraction: return 1;
    case Sheet::Multiplication: return 2;
    default: return 3;
    }
}

}  // namespace

// With none the range begins at 0, which textFromValue shows as なし. Strong focus takes the
// keyboard by click or Tab but not by the wheel, which wheelEvent counts on.
TimeBox::TimeBox(int most, bool none, QWidget* parent) : QSpinBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setRange(none ? 0 : 1, most);
    // The value changes only when typing is finished, by Enter or by leaving the box. Otherwise
    // typing 90 would first save a goal of 9 seconds.
    setKeyboardTracking(false);
    setAlignment(Qt::AlignRight);
}

void TimeBox::wheelEvent(QWheelEvent* event) {
    // A box that is merely under the pointer passes the wheel on to its parent, so scrolling past
    // it does not change a goal.
    if (hasFocus()) return QSpinBox::wheelEvent(event);
    event->ignore();
}

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

void ChoiceBox::wheelEvent(QWheelEvent* event) {
    if (hasFocus()) return QComboBox::wheelEvent(event);
    event->ignore();
}

// QSpinBox measures only the texts of its two ends, but a time between them can be wider, as 1分30秒
// is wider than 2分. The difference is added to its hint. The result is kept for the same font and
// range, for many texts are measured to find it.
QSize TimeBox::sizeHint() const {
    const QString key = font().key() + QStringLiteral("|%1|%2").arg(minimum()).arg(maximum());
    if (key == hintFor_) return hint_;
    const QFontMetrics metrics(font());
    const auto width = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    // The widest time has the most digits: among the first minute's and the last two
    // minutes' (a digit's width differs a little from another's).
    int widest = 0;
    for (int seconds = minimum(); seconds <= maximum(); ++seconds) {
        // Jumps over the middle of a long range. With a maximum of 600 it measures 0 to 59 and
        // then 481 to 600; with 120 the jump would lead back to 1, so the condition fails and each
        // second is measured.
        if (seconds >= 60 && seconds < maximum() - 119) seconds = maximum() - 119;
        widest = std::max(widest, width(textFromValue(seconds)));
    }
    const QSize hint = QSpinBox::sizeHint();
    const int ends = std::max(width(textFromValue(minimum())), width(textFromValue(maximum())));
    hintFor_ = key;
    hint_ = QSize(hint.width() + std::max(0, widest - ends), hint.height());
    return hint_;
}

QString TimeBox::textFromValue(int seconds) const {
    return seconds == 0 ? QStringLiteral("なし") : practiceTimeText(seconds * 1000LL);
}

// A text that is no time leaves the value as it was.
int TimeBox::valueFromText(const QString& text) const { return secondsOf(text).value_or(value()); }

// Never answers Invalid, which would refuse the key just typed. In a box from 10 to 120, the "1"
// on the way to "15" is out of range but must be allowed to stand; it is Intermediate until the
// time is whole.
QValidator::State TimeBox::validate(QString& text, int&) const {
    const std::optional<int> seconds = secondsOf(text);
    if (seconds && *seconds >= minimum() && *seconds <= maximum()) return QValidator::Acceptable;
    return QValidator::Intermediate;
}

// Lists each grid and each stack once: the grids sorted by operation and size, then the stacks in
// the order of their first runs. The sort comes before the cards are added, so it never moves
// them.
QList<PracticeChoice> practiceChoices(const QList<PracticeEntry>& grids, const QList<PracticeEntry>& cards) {
    QList<PracticeChoice> choices;
    for (const PracticeEntry& run : grids) {
        const PracticeChoice choice{
            .kind = PracticeKind::Grid,
            .sheet = run.sheet,
            .size = run.size,
            .set = {},
            .name = QStringLiteral("百ます計算　%1 %2").arg(sheetName(run.sheet), gridSizeName(run.size))};
        if (!choices.contains(choice)) choices << choice;
    }
    std::sort(choices.begin(), choices.end(), [](const PracticeChoice& a, const PracticeChoice& b) {
        // The pair compares the operation first and the size only within it, so all additions from
        // 10 to 100 come before the first subtraction.
        return std::pair(gridOrder(a.sheet), a.size) < std::pair(gridOrder(b.sheet), b.size);
    });
    QStringList sets;
    for (const PracticeEntry& run : cards) {
        // Stacks are told apart by their set alone, so a later run with another setName adds no
        // second entry; the first run gives the name shown in the list.
        if (sets.contains(run.set)) continue;
        sets << run.set;
        choices << PracticeChoice{
            .kind = PracticeKind::Cards,
            .sheet = run.sheet,
            .size = run.size,
            .set = run.set,
            .name = QStringLiteral("九九カード　%1").arg(run.setName.isEmpty() ? run.set : run.setName)};
    }
    return choices;
}

// Builds the widgets with no child and no runs. Goal changes pass from a box into goals_ and then
// through saveGoals to the book and the graphs; the runs are not read here but by load, after
// showFor has asked for them.
PracticePanel::PracticePanel(RecordBook& book, QWidget* parent)
    : QGroupBox(QStringLiteral("百ます計算と九九カード（かかった時間）"), parent), book_(book) {
    setObjectName(QStringLiteral("practice"));
    auto* layout = new QVBoxLayout(this);

    auto* open = new QHBoxLayout;
    openGrid_ = new QPushButton(QStringLiteral("百ます計算..."), this);
    openGrid_->setObjectName(QStringLiteral("openHundredGrid"));
    openCards_ = new QPushButton(QStringLiteral("九九カード..."), this);
    openCards_->setObjectName(QStringLiteral("openCards"));
    connect(openGrid_, &QPushButton::clicked, this, [this] {
        if (open_) open_(PracticeWindow::HundredGrid);
    });
    connect(openCards_, &QPushButton::clicked, this, [this] {
        if (open_) open_(PracticeWindow::Cards);
    });
    for (QPushButton* b : {openGrid_, openCards_}) {
        // Stays disabled until setServices brings something to open.
        b->setEnabled(false);
        open->addWidget(b);
    }
    open->addStretch(1);
    layout->addLayout(open);

    auto* goals = new QGridLayout;
    goals->addWidget(label(QStringLiteral("学年"), this), 0, 0);
    grade_ = new ChoiceBox(this);
    grade_->setObjectName(QStringLiteral("grade"));
    grade_->addItem(QStringLiteral("きめていない"));
    for (int grade = 1; grade <= 6; ++grade) grade_->addItem(QStringLiteral("%1年").arg(grade));
    // The signal activated comes only from the user's choice, not from setCurrentIndex. The index
    // is the grade itself because the entry for no grade takes 0.
    connect(grade_, &QComboBox::activated, this, [this](int grade) {
        goals_.grade = grade;
        // The boxes without a goal of their own follow the grade, so they are filled again before
        // the goals are saved.
        showGoals();
        saveGoals();
    });
    goals->addWidget(grade_, 0, 1, 1, 2);

    goals->addWidget(label(QStringLiteral("めあて"), this), 1, 0);
    for (size_t i = 0; i < kGridSizes.size(); ++i) {
        const int cells = kGridSizes[i];
        auto* box = new TimeBox(cells == 100 ? 600 : 300, true, this);
        box->setObjectName(QStringLiteral("gridGoal%1").arg(cells));
        box->setSingleStep(cells == 100 ? 5 : 1);
        box->setAccessibleName(gridSizeName(cells));
        // なし (0) is the 学年's goal, as the record keeps it.
        connect(box, &QSpinBox::valueChanged, this, [this, i](int seconds) {
            // Seconds become milliseconds, 90 to 90000, and 0 is kept as -1, which means no goal
            // of its own.
            goals_.gridGoalMilliseconds[i] = seconds > 0 ? seconds * 1000LL : -1;
            // Fills the box with the goal that now holds in its place. showGoals blocks the box's
            // signals, so this does not come back here and store that goal as the child's own.
            if (seconds == 0) showGoals();
            saveGoals();
        });
        gridGoals_[i] = box;
        // Label and box take two columns for each size: 1 and 2, 3 and 4, 5 and 6. The button
        // after them sits in column 7, so a fourth size would need it moved.
        goals->addWidget(label(gridSizeName(cells), this), 1, int(1 + 2 * i), Qt::AlignRight);
        goals->addWidget(box, 1, int(2 + 2 * i));
    }
    byGrade_ = new QPushButton(QStringLiteral("学年のめやすにする"), this);
    byGrade_->setObjectName(QStringLiteral("goalsByGrade"));
    connect(byGrade_, &QPushButton::clicked, this, [this] {
        // Only the grid goals go back to their defaults; the grade and the two test times stay.
        goals_.gridGoalMilliseconds = PracticeGoals{}.gridGoalMilliseconds;
        showGoals();
        saveGoals();
    });
    goals->addWidget(byGrade_, 1, 7);

    goals->addWidget(label(QStringLiteral("九九けんてい"), this), 2, 0);
    goals->addWidget(label(QStringLiteral("1つの段"), this), 2, 1, Qt::AlignRight);
    dan_ = new TimeBox(120, false, this);
    // Raising the minimum moves the value up to it and would report a change, so it is done before
    // valueChanged is connected.
    dan_->setMinimum(10);
    dan_->setObjectName(QStringLiteral("danSeconds"));
    dan_->setAccessibleName(QStringLiteral("1つの段"));
    goals->addWidget(dan_, 2, 2);
    goals->addWidget(label(QStringLiteral("とおし"), this), 2, 3, Qt::AlignRight);
    tooshi_ = new TimeBox(300, false, this);
    tooshi_->setMinimum(60);
    tooshi_->setSingleStep(5);
    tooshi_->setObjectName(QStringLiteral("tooshiSeconds"));
    tooshi_->setAccessibleName(QStringLiteral("とおし"));
    goals->addWidget(tooshi_, 2, 4);
    connect(dan_, &QSpinBox::valueChanged, this, [this](int seconds) {
        goals_.danSeconds = seconds;
        saveGoals();
    });
    connect(tooshi_, &QSpinBox::valueChanged, this, [this](int seconds) {
        goals_.tooshiSeconds = seconds;
        saveGoals();
    });
    goals->setColumnStretch(8, 1);
    layout->addLayout(goals);

    said_ = label(QString(), this);
    said_->setObjectName(QStringLiteral("practiceSaid"));
    said_->setWordWrap(true);
    // With the width ignored, a long message wraps inside the panel and does not force it wider.
    said_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    said_->hide();
    layout->addWidget(said_);

    auto* pick = new QHBoxLayout;
    pick_ = label(QStringLiteral("グラフ"), this);
    pick->addWidget(pick_);
    choice_ = new ChoiceBox(this);
    choice_->setObjectName(QStringLiteral("practiceChoice"));
    choice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(choice_, &QComboBox::currentIndexChanged, this, &PracticePanel::showChoice);
    pick->addWidget(choice_);
    pick->addStretch(1);
    layout->addLayout(pick);
    none_ = label(QStringLiteral("百ます計算も九九カードも、まだきろくがありません。"), this);
    none_->setObjectName(QStringLiteral("noPractice"));
    layout->addWidget(none_);

    auto* graphs = new QHBoxLayout;
    current_ = new PracticeGraph(this);
    current_->setObjectName(QStringLiteral("currentGridGraph"));
    all_ = new PracticeGraph(this);
    all_->setObjectName(QStringLiteral("allGridsGraph"));
    graphs->addWidget(current_, 0, Qt::AlignTop);
    graphs->addWidget(all_, 0, Qt::AlignTop);
    graphs->addStretch(1);
    layout->addLayout(graphs);
    // Needs all the widgets above to exist. With no choices yet it hides the picker and both
    // graphs.
    showChoice();
}

void PracticePanel::setServices(const ParentsServices& services) {
    open_ = services.openPractice;
    for (QPushButton* b : {openGrid_, openCards_}) b->setEnabled(bool(open_));
}

// Reads the goals at once but only marks the runs as stale; paintEvent then starts load. A panel
// that is not on the screen so reads no runs until it is shown. An empty child gets default goals
// and disabled controls.
void PracticePanel::showFor(const QString& child, const QDate& today) {
    child_ = child;
    today_ = today;
    goals_ = child.isEmpty() ? PracticeGoals{} : book_.goals(child);
    said_->clear();
    said_->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{grade_, byGrade_, dan_, tooshi_, choice_})
        w->setEnabled(!child.isEmpty());
    for (TimeBox* box : gridGoals_) box->setEnabled(!child.isEmpty());
    showGoals();
    stale_ = true;
    update();
}

// Copies goals_ into the controls with their signals blocked. Without that, setValue would call
// saveGoals and turn a goal that came from the grade into one of the child's own.
void PracticePanel::showGoals() {
    const QSignalBlocker quietGrade(grade_), quietDan(dan_), quietTooshi(tooshi_);
    grade_->setCurrentIndex(std::clamp(goals_.grade, 0, 6));
    for (size_t i = 0; i < kGridSizes.size(); ++i) {
        const QSignalBlocker quiet(gridGoals_[i]);
        // No goal at all is negative and becomes 0, shown as なし. Parts of a second are dropped.
        gridGoals_[i]->setValue(int(std::max<qint64>(0, gridGoal(goals_, kGridSizes[i])) / 1000));
    }
    dan_->setValue(goals_.danSeconds);
    tooshi_->setValue(goals_.tooshiSeconds);
}

// Without a child there is nobody to save for, so nothing is written. If the book does not keep
// the goals, goals_ still holds them and the graphs follow them until showFor reads the goals
// again.
void PracticePanel::saveGoals() {
    if (child_.isEmpty()) return;
    const bool kept = book_.setGoals(child_, goals_);
    // Before the record file is made there is nowhere to keep them.
    said_->setText(kept                 ? QString()
                   : book_.keepsNames() ? QStringLiteral("めあてを記録にのこせませんでした。")
                                        : QStringLiteral("めあては「記録をつける」にすると残ります。"));
    said_->setVisible(!kept);
    showChoice();
}

void PracticePanel::paintEvent(QPaintEvent* event) {
    QGroupBox::paintEvent(event);
    // Read once this paint is on the screen, not before it.
    if (stale_ && !loading_) {
        // Several paints can come before the timer fires; this flag lets only the first of them
        // start a load.
        loading_ = true;
        // A timer of zero runs once control is back in the event loop, so the panel appears before
        // the reading begins.
        QTimer::singleShot(0, this, &PracticePanel::load);
    }
}

void PracticePanel::load() {
    loading_ = false;
    // Must be cleared before showChoice at the end, which shows the text for no records only when
    // nothing is stale.
    stale_ = false;
    grids_ = child_.isEmpty() ? QList<PracticeEntry>{} : book_.practice(child_, PracticeKind::Grid);
    cards_ = child_.isEmpty() ? QList<PracticeEntry>{} : book_.practice(child_, PracticeKind::Cards);
    // Copied out while choice_ and choices_ still match, for the index means nothing once choices_
    // is replaced. It is compared as a whole, so the same grid also stays shown when another child
    // has it.
    const std::optional<PracticeChoice> before =
        choice_->currentIndex() >= 0 && choice_->currentIndex() < choices_.size()
            ? std::optional(choices_[choice_->currentIndex()])
            : std::nullopt;
    choices_ = practiceChoices(grids_, cards_);
    // What was shown stays; else the latest run's grid or stack.
    qsizetype shown = before ? choices_.indexOf(*before) : -1;
    if (shown < 0) {
        // Each list is oldest first, so comparing the two last runs is enough; at equal times the
        // grid wins. The pointer goes into grids_ or cards_, which must not change before the
        // search below is done.
        const PracticeEntry* latest = nullptr;
        for (const QList<PracticeEntry>* runs : {&grids_, &cards_})
            if (!runs->isEmpty() && (!latest || runs->last().at > latest->at)) latest = &runs->last();
        // With no runs latest is null and the loop ends before it is used. A stack is found by its
        // set, a grid by operation and size.
        for (qsizetype i = 0; latest && i < choices_.size(); ++i) {
            const PracticeChoice& c = choices_[i];
            if (c.kind == latest->kind &&
                (c.kind == PracticeKind::Cards ? c.set == latest->set
                                               : c.sheet == latest->sheet && c.size == latest->size))
                shown = i;
        }
    }
    // Clearing and refilling would report a new index several times and draw graphs that are
    // replaced at once; showChoice is called a single time at the end instead.
    const QSignalBlocker quiet(choice_);
    choice_->clear();
    for (const PracticeChoice& c : choices_) choice_->addItem(c.name);
    // With no choices there is no entry 0, the index stays -1, and showChoice takes that for
    // nothing to show.
    choice_->setCurrentIndex(int(shown < 0 ? 0 : shown));
    showChoice();
}

// Shows what choice_ points at from the runs already loaded, without reading the book, so it is
// cheap enough to call after each change of a goal.
void PracticePanel::showChoice() {
    const QDate today = today_.isValid() ? today_ : QDate::currentDate();
    const int at = choice_->currentIndex();
    const bool some = at >= 0 && at < choices_.size();
    for (QWidget* w : std::initializer_list<QWidget*>{pick_, choice_, current_}) w->setVisible(some);
    // While the runs are still to be read the text for no records stays hidden, so it does not
    // flash up for a child who has some.
    none_->setVisible(!some && !stale_);
    if (!some) {
        all_->hide();
        return;
    }
    const PracticeChoice& c = choices_[at];
    // A stack has one graph and takes the place of the current grid's; the second is hidden until
    // a grid is chosen again.
    if (c.kind == PracticeKind::Cards) {
        current_->setSeries(stackSeries(cards_, c.set, today));
        all_->hide();
        return;
    }
    // One goal serves both graphs. It comes from goals_ and not from the book, so a goal just
    // changed moves both lines.
    const qint64 goal = gridGoal(goals_, c.size);
    current_->setSeries(currentGridSeries(grids_, c.sheet, c.size, goal, today));
    all_->setSeries(allGridsSeries(grids_, c.sheet, c.size, goal, today));
    all_->show();
}

}  // namespace keisan::records
