// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardsWindow.h"

#include "CheckTableView.h"
#include "core/CardCheck.h"
#include "core/KukuReadings.h"
#include "core/NumericText.h"
#include "ui/CheckTablePainter.h"
#include "ui/Look.h"
#include "ui/Placement.h"
#include "ui/PracticeKeeper.h"
#include "ui/PracticeKeypad.h"
#include "ui/SheetPrinter.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace keisan::cards {
namespace {

constexpr int kHintMilliseconds = 1500;  // a wrong card's right answer stays this long
const QColor kCardFill(255, 255, 250);

QLabel* label(QWidget* parent, const char* name, double points, bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(japaneseFont({points, bold, false}));
    label->setAlignment(Qt::AlignCenter);
    label->setIndent(0);
    return label;
}

QComboBox* choice(QWidget* parent, const char* name, const QString& accessible) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible);
    box->setFont(japaneseFont({14, false, false}));
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

}  // namespace

CardsWindow::CardsWindow(PracticeKeeper& keeper, SheetPrinter& printer, QWidget* parent)
    : QWidget(parent), keeper_(keeper), printer_(printer) {
    setObjectName(QStringLiteral("cardsWindow"));
    setWindowTitle(QStringLiteral("九九カード"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    monotonic_.start();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour::sheetWindow.color());
    setPalette(palette);
    setAutoFillBackground(true);

    stackChoice_ = choice(this, "stackChoice", QStringLiteral("カード"));
    for (const CardStack stack : allStacks()) stackChoice_->addItem(stackName(stack));
    stackChoice_->setCurrentIndex(1);  // 2の段, where the 九九 begins in class
    orderChoice_ = choice(this, "orderChoice", QStringLiteral("じゅんばん"));
    modeChoice_ = choice(this, "modeChoice", QStringLiteral("やりかた"));
    modeChoice_->addItems(
        {QStringLiteral("れんしゅう"), QStringLiteral("けんてい"), QStringLiteral("おうちの人がきく")});
    clockChoice_ = choice(this, "clockChoice", QStringLiteral("とけい"));
    for (ClockShown shown : {ClockShown::Hidden, ClockShown::OwnBest, ClockShown::Stopwatch})
        clockChoice_->addItem(clockShownName(shown));
    clockChoice_->setCurrentIndex(1);
    fillOrders();

    startButton_ = new QPushButton(QStringLiteral("はじめる"), this);
    startButton_->setObjectName(QStringLiteral("startButton"));
    startButton_->setFont(japaneseFont({16, true, false}));
    startButton_->setFocusPolicy(Qt::NoFocus);

    auto* cardFrame = new QFrame(this);
    cardFrame->setObjectName(QStringLiteral("cardFrame"));
    cardFrame->setFrameShape(QFrame::Box);
    cardFrame->setLineWidth(2);
    cardFrame->setAutoFillBackground(true);
    QPalette cardPalette = cardFrame->palette();
    cardPalette.setColor(QPalette::Window, kCardFill);
    cardFrame->setPalette(cardPalette);
    card_ = label(cardFrame, "card", 60, true);
    card_->setMinimumWidth(420);
    reading_ = label(cardFrame, "reading", 28);
    reading_->setVisible(false);
    auto* cardLayout = new QVBoxLayout(cardFrame);
    cardLayout->addWidget(card_);
    cardLayout->addWidget(reading_);

    answer_ = new QLineEdit(this);
    answer_->setObjectName(QStringLiteral("answer"));
    answer_->setAccessibleName(QStringLiteral("こたえ"));
    answer_->setFont(japaneseFont({40, true, false}));
    answer_->setAlignment(Qt::AlignCenter);
    answer_->setMaxLength(4);
    answer_->setFixedWidth(200);
    answer_->setEnabled(false);
    answer_->installEventFilter(this);

    right_ = new QPushButton(QStringLiteral("○ (J)"), this);
    right_->setObjectName(QStringLiteral("rightButton"));
    wrong_ = new QPushButton(QStringLiteral("× (F)"), this);
    wrong_->setObjectName(QStringLiteral("wrongButton"));
    for (QPushButton* button : {right_, wrong_}) {
        button->setFont(japaneseFont({36, true, false}));
        button->setMinimumSize(200, 110);
        button->setFocusPolicy(Qt::NoFocus);
        button->setVisible(false);
        button->installEventFilter(this);
    }
    startButton_->installEventFilter(this);

    keypad_ = new PracticeKeypad(this);
    for (QPushButton* key : keypad_->findChildren<QPushButton*>()) key->installEventFilter(this);

    clock_ = label(this, "clock", 16);
    message_ = label(this, "message", 16, true);
    message_->setMinimumHeight(40);
    left_ = label(this, "cardsLeft", 12);
    table_ = new CheckTableView(this);
    printButton_ = new QPushButton(QStringLiteral("いんさつ..."), this);
    printButton_->setObjectName(QStringLiteral("printButton"));
    printButton_->setFont(japaneseFont({12, false, false}));
    printButton_->setFocusPolicy(Qt::NoFocus);

    // The sheets' flat buttons in their fills: a sheet's button colour, and for the parent
    // who listens ○ in the marks' green and × in a soft red.
    setButtonFill(startButton_, colour::sheetButton);
    setButtonFill(printButton_, colour::sheetButton);
    setButtonFill(right_, colour::mark);
    setButtonFill(wrong_, colour::navigationButton);

    auto* choices = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(stackChoice_), static_cast<QWidget*>(orderChoice_),
                       static_cast<QWidget*>(modeChoice_), static_cast<QWidget*>(clockChoice_)})
        choices->addWidget(w);
    choices->addWidget(startButton_);

    auto* answerRow = new QHBoxLayout;
    answerRow->addStretch();
    answerRow->addWidget(answer_);
    answerRow->addWidget(right_);
    answerRow->addWidget(wrong_);
    answerRow->addStretch();

    auto* play = new QVBoxLayout;
    play->addWidget(cardFrame, 1);
    play->addLayout(answerRow);
    play->addWidget(message_);
    auto* status = new QHBoxLayout;
    status->addWidget(left_);
    status->addWidget(clock_);
    play->addLayout(status);

    auto* side = new QVBoxLayout;
    side->addWidget(table_, 1);
    side->addWidget(printButton_);
    auto* middle = new QHBoxLayout;
    middle->addLayout(play, 3);
    middle->addWidget(keypad_, 0, Qt::AlignTop);
    middle->addLayout(side, 2);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(choices);
    whole->addLayout(middle, 1);
    // Wide enough for the card and the table; within a 1366 × 768 screen with its frame,
    // centred like the program's other windows.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() - QSize(16, 48) : QSize(1000, 560);
    resize(QSize(1000, 560).boundedTo(room).expandedTo(minimumSizeHint()));
    placeCentred(this);

    ticker_ = new QTimer(this);
    ticker_->setInterval(100);
    connect(ticker_, &QTimer::timeout, this, &CardsWindow::tick);
    hint_ = new QTimer(this);
    hint_->setSingleShot(true);
    hint_->setInterval(kHintMilliseconds);
    connect(hint_, &QTimer::timeout, this, [this] {
        if (running_) say({});
    });

    connect(stackChoice_, &QComboBox::currentIndexChanged, this, [this] {
        fillOrders();
        chosen();
    });
    connect(orderChoice_, &QComboBox::currentIndexChanged, this, &CardsWindow::chosen);
    connect(modeChoice_, &QComboBox::currentIndexChanged, this, &CardsWindow::chosen);
    connect(startButton_, &QPushButton::clicked, this, &CardsWindow::start);
    connect(right_, &QPushButton::clicked, this, [this] { answered(true, {}); });
    connect(wrong_, &QPushButton::clicked, this, [this] { answered(false, {}); });
    connect(keypad_, &PracticeKeypad::digit, this, [this](const QString& digit) {
        if (answer_->isEnabled()) answer_->insert(digit);
    });
    connect(keypad_, &PracticeKeypad::erase, answer_, &QLineEdit::clear);
    connect(keypad_, &PracticeKeypad::next, this, [this] {
        if (answer_->isEnabled() && !answer_->text().trimmed().isEmpty()) answered(false, answer_->text());
    });
    connect(printButton_, &QPushButton::clicked, this, &CardsWindow::print);
    chosen();
}

CardStack CardsWindow::stack() const { return allStacks().value(stackChoice_->currentIndex()); }

CardOrder CardsWindow::order() const { return ordersOf(stack()).value(orderChoice_->currentIndex(), CardOrder::Agari); }

CardsWindow::Mode CardsWindow::mode() const { return static_cast<Mode>(modeChoice_->currentIndex()); }

QList<CheckStamp> CardsWindow::stamps() const {
    QList<CheckStamp> stamps = keeper_.checkStamps();
    for (const CheckStamp& stamp : passedHere_)
        if (!stampOf(stamps, stamp.cell)) stamps.append(stamp);
    return stamps;
}

void CardsWindow::fillOrders() {
    const QSignalBlocker blocker(orderChoice_);
    const int was = orderChoice_->currentIndex();
    orderChoice_->clear();
    for (const CardOrder order : ordersOf(stack())) orderChoice_->addItem(orderName(stack(), order));
    orderChoice_->setCurrentIndex(std::clamp(was, 0, orderChoice_->count() - 1));
}

void CardsWindow::chosen() {
    if (running_) return;
    const bool checked = mode() != Mode::Practice;
    CheckCell cell;
    const bool checkable = checkCellOf(stack(), order(), &cell);
    startButton_->setEnabled(!checked || checkable);
    const bool oral = mode() == Mode::Oral;
    answer_->setVisible(!oral);
    keypad_->setVisible(!oral);
    right_->setVisible(oral);
    wrong_->setVisible(oral);
    reading_->setVisible(oral && stackSheet(stack()) == Sheet::TimesTable);
    if (checked && !checkable)
        say(QStringLiteral("けんていは 1〜9の段か、九九ぜんぶ じゅんばん（とおし）で できます"));
    else if (checked)
        say(QStringLiteral("%1：%2まいを %3秒いないで")
                .arg(checkCellName(cell))
                .arg(stackCards(stack()).size())
                .arg(checkLimitSeconds(cell, keeper_.goals())));
    else
        say({});
    table_->show(stamps(), keeper_.practisingChild());
}

void CardsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    table_->show(stamps(), keeper_.practisingChild());
}

bool CardsWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress: noteInput(static_cast<QInputEvent*>(event)); break;
    default: break;
    }
    if (watched == answer_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!answer_->text().trimmed().isEmpty()) answered(false, answer_->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CardsWindow::keyPressEvent(QKeyEvent* event) {
    noteInput(event);
    if (running_ && mode() == Mode::Oral && !event->isAutoRepeat()) {
        if (event->key() == Qt::Key_J) return answered(true, {});
        if (event->key() == Qt::Key_F) return answered(false, {});
    }
    QWidget::keyPressEvent(event);
}

void CardsWindow::noteInput(const QInputEvent* event) {
    inputStamp_ = static_cast<qint64>(event->timestamp());
    inputMonotonic_ = monotonic_.elapsed();
}

qint64 CardsWindow::inputTime() const {
    if (inputMonotonic_ < 0) return monotonic_.elapsed() + (eventClock_ ? stampOffset_ : 0);
    if (!eventClock_) return inputMonotonic_;
    // An event made inside the program carries no time of the server's: its moment on
    // the monotonic clock, moved onto the server's.
    return inputStamp_ > 0 ? inputStamp_ : inputMonotonic_ + stampOffset_;
}

void CardsWindow::start() {
    checking_ = mode() != Mode::Practice;
    if (checking_ && !checkCellOf(stack(), order(), &cell_)) return;
    const QList<Card> dealt = dealtCards(stack(), order(), keeper_.practisingChild(), QDate::currentDate());
    run_ = {};
    run_.kind = PracticeKind::Cards;
    run_.sheet = stackSheet(stack());
    run_.set = stackSet(stack(), order());
    run_.setName = stackSetName(stack(), order());
    run_.size = static_cast<int>(dealt.size());
    run_.oral = mode() == Mode::Oral;
    cards_ = dealt;
    place_ = 0;
    deck_ = PracticeDeck(dealt);
    // Only the X server's event times are a clock; other platforms' (and made-up events')
    // are not.
    eventClock_ = inputMonotonic_ >= 0 && inputStamp_ > 0 && QGuiApplication::platformName() == u"xcb";
    stampOffset_ = eventClock_ ? inputStamp_ - inputMonotonic_ : 0;
    startedAt_ = inputTime();
    shownFrom_ = monotonic_.elapsed();
    lastAnswerAt_ = startedAt_;
    running_ = true;
    for (QComboBox* box : {stackChoice_, orderChoice_, modeChoice_, clockChoice_}) box->setEnabled(false);
    startButton_->setEnabled(false);
    say({});
    clock_->clear();
    if (static_cast<ClockShown>(clockChoice_->currentIndex()) == ClockShown::Stopwatch) {
        clock_->setText(practiceTimeText(0));
        ticker_->start();
    }
    answer_->setEnabled(true);
    answer_->clear();
    showCard();
    if (mode() != Mode::Oral)
        answer_->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void CardsWindow::showCard() {
    const Card card = checking_ ? cards_.value(place_) : deck_.current();
    setCardText(card.text());
    reading_->setText(card.sheet == Sheet::TimesTable ? kukuReading(card.left, card.right) : QString());
    const int left = checking_ ? static_cast<int>(cards_.size()) - place_ : deck_.left();
    left_->setText(QStringLiteral("のこり %1まい").arg(left));
}

void CardsWindow::setCardText(const QString& text) {
    card_->setText(text);
    card_->setAccessibleName(text);
}

void CardsWindow::say(const QString& text, bool alarm) {
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, alarm ? QColor(200, 0, 0) : QColor(0, 0, 0));
    message_->setPalette(palette);
    message_->setText(text);
}

void CardsWindow::answered(bool right, const QString& typed) {
    if (!running_) return;
    const qint64 at = inputTime();
    const Card card = checking_ ? cards_.value(place_) : deck_.current();
    const bool oral = mode() == Mode::Oral;
    if (!oral) {
        const std::optional<double> value = strictTextValue(typed.trimmed());
        right = value && *value == card.answer();
    }
    SheetRow row{.left = QString::number(card.left),
                 .right = QString::number(card.right),
                 .answer = oral ? (right ? QString::number(card.answer()) : QStringLiteral("?")) : typed.trimmed(),
                 .mark = right ? rightMark() : wrongMark(),
                 .correct = QString::number(card.answer()),
                 .milliseconds = std::max<qint64>(0, at - lastAnswerAt_)};
    run_.answers.append(row);
    lastAnswerAt_ = at;
    run_.milliseconds = std::max<qint64>(0, at - startedAt_);
    answer_->clear();
    if (!right) ++run_.wrong;
    if (checking_) {
        if (!right) return finish(false, place_ + 1);
        ++place_;
        if (place_ >= cards_.size()) return finish(true, 0);
    } else {
        deck_.answered(right);
        if (!right) {
            say(QStringLiteral("%1 = %2").arg(card.text()).arg(card.answer()), true);
            hint_->start();
        } else if (!hint_->isActive()) {
            say({});
        }
        if (deck_.finished()) return finish(true, 0);
    }
    showCard();
}

void CardsWindow::finish(bool passedAll, int wrongAt) {
    running_ = false;
    ticker_->stop();
    hint_->stop();
    answer_->setEnabled(false);
    for (QComboBox* box : {stackChoice_, orderChoice_, modeChoice_, clockChoice_}) box->setEnabled(true);
    startButton_->setEnabled(true);
    const qint64 best = keeper_.bestTime(run_.set);
    if (checking_) {
        const int limit = checkLimitSeconds(cell_, keeper_.goals());
        const CheckOutcome outcome =
            checkOutcome(cell_, static_cast<int>(cards_.size()), wrongAt, run_.milliseconds, limit);
        run_.check = cell_;
        run_.passed = outcome.passed && passedAll;
        if (run_.passed) {
            passedHere_.removeIf([this](const CheckStamp& stamp) { return stamp.cell == cell_; });
            passedHere_.append({cell_, QDate::currentDate(), run_.milliseconds});
        }
        say(outcome.sentence, !run_.passed);
    } else {
        say(QStringLiteral("おわり！ %1まい できました").arg(run_.size));
    }
    setCardText(run_.passed || !checking_ ? QStringLiteral("おわり") : QStringLiteral("もういちど"));
    reading_->clear();
    left_->clear();
    const ClockShown shown = static_cast<ClockShown>(clockChoice_->currentIndex());
    const QString time = practiceTimeText(run_.milliseconds);
    if (shown == ClockShown::Stopwatch)
        clock_->setText(time);
    else if (shown == ClockShown::OwnBest)
        clock_->setText(best >= 0 ? QStringLiteral("きょう %1（じぶんのきろく %2）").arg(time, practiceTimeText(best))
                                  : QStringLiteral("きょう %1").arg(time));
    lastRun_ = run_;
    keeper_.kept(run_);
    table_->show(stamps(), keeper_.practisingChild());
}

void CardsWindow::tick() {
    if (!running_) return;
    clock_->setText(practiceTimeText(monotonic_.elapsed() - shownFrom_));
}

void CardsWindow::print() {
    const QList<CheckStamp> passed = stamps();
    const QString child = keeper_.practisingChild();
    printer_.printPages(
        this, QStringLiteral("九九けんてい"),
        [passed, child](QPagedPaintDevice& device) { return paintCheckPages(device, passed, child); },
        PrintRequest::Preview);
}

}  // namespace keisan::cards
