// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetRows.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace keisan {
namespace {

qint64 sinceStart() {
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

std::function<qint64()>& clock() {
    static std::function<qint64()> milliseconds = sinceStart;
    return milliseconds;
}

template <typename T>
QList<T*> typed(const QList<QWidget*>& widgets) {
    QList<T*> list;
    list.reserve(widgets.size());
    for (QWidget* w : widgets) list.append(static_cast<T*>(w));
    return list;
}

}  // namespace

SheetRows::SheetRows(QWidget* window, SheetTable table) : QObject(window), table_(std::move(table)) {
    const SheetTable& t = table_;
    const auto column = [&](const ControlRow& row) { return buildColumn(window, row, t.rows, t.top, t.pitch); };
    left_ = typed<QLineEdit>(column(t.left));
    column(t.sign);
    right_ = typed<QLineEdit>(column(t.right));
    column(t.equals);
    answers_ = typed<QLineEdit>(
        t.firstAnswerNumber != 0
            ? buildNumberedColumn(window, t.answer, t.firstAnswerNumber, t.rows, t.top, t.pitch, t.makeAnswer)
            : buildColumn(window, t.answer, t.rows, t.top, t.pitch, t.makeAnswer));
    marks_ = typed<QLabel>(column(t.mark));
    correct_ = typed<QLabel>(column(t.correct));

    answeredAt_.resize(count());
    for (int i = 0; i < count(); ++i) {
        setUpRowBoxes(i, left_[i], right_[i], answers_[i]);
        answers_[i]->installEventFilter(this);
        connect(answers_[i], &QLineEdit::textChanged, this, [this] { changed_ = true; });
        // Typed, by keys, the keypad or an input method; never what the window writes.
        connect(answers_[i], &QLineEdit::textEdited, this, [this, i] { answered(i); });
        correct_[i]->installEventFilter(this);
        for (QLineEdit* operand : {left_[i], right_[i]}) {
            connect(operand, &QLineEdit::textChanged, this, [this] { problemsChanged(); });
            // Operands typed over what an aid wrote make a sheet of the parent's own.
            connect(operand, &QLineEdit::textEdited, this, [this] {
                filler_ = nullptr;
                filledBy_.clear();
                step_ = -1;
            });
        }
    }
}

void SheetRows::useClock(std::function<qint64()> milliseconds) {
    clock() = milliseconds ? std::move(milliseconds) : sinceStart;
}

void SheetRows::problemsChanged() {
    changed_ = true;
    typed_ = graded_ = revealed_ = false;
    lastInput_ = -1;
    atWork_ = 0;
    pauses_ = answerCount_ = 0;
    answeredAt_.fill({});
}

void SheetRows::input() {
    const qint64 now = clock()();
    if (lastInput_ >= 0) {
        if (now - lastInput_ > kPauseMilliseconds)
            ++pauses_;
        else
            atWork_ += std::max<qint64>(0, now - lastInput_);
    }
    lastInput_ = now;
}

void SheetRows::answered(int row) {
    if (lastInput_ < 0) input();  // text that came without a key of its own
    changed_ = true;
    if (!answers_[row]->text().trimmed().isEmpty()) typed_ = true;
    answeredAt_[row] = {.atWork = atWork_, .order = answerCount_++, .pauses = pauses_};
}

QList<QWidget*> SheetRows::correctLabels() const { return QList<QWidget*>(correct_.begin(), correct_.end()); }

QString SheetRows::text(Column column, int row) const {
    switch (column) {
    case Column::Left: return left_[row]->text();
    case Column::Right: return right_[row]->text();
    case Column::Answer: return answers_[row]->text();
    case Column::Mark: return marks_[row]->text();
    case Column::Correct: return correct_[row]->text();
    }
    return {};
}

void SheetRows::setText(Column column, int row, const QString& text) {
    switch (column) {
    case Column::Left: left_[row]->setText(text); break;
    case Column::Right: right_[row]->setText(text); break;
    case Column::Answer: answers_[row]->setText(text); break;
    case Column::Mark: marks_[row]->setText(text); break;
    case Column::Correct: correct_[row]->setText(text); break;
    }
}

void SheetRows::clear(std::initializer_list<Column> columns) {
    for (Column column : columns) {
        for (int i = 0; i < count(); ++i) {
            switch (column) {
            case Column::Left: left_[i]->clear(); break;
            case Column::Right: right_[i]->clear(); break;
            case Column::Answer: answers_[i]->clear(); break;
            case Column::Mark: marks_[i]->clear(); break;
            case Column::Correct: correct_[i]->clear(); break;
            }
        }
    }
}

bool SheetRows::grade() {
    if (const std::optional<Operation> op = table_.computes) {
        for (int i = 0; i < count(); ++i) correct_[i]->setText(answerText(*op, left_[i]->text(), right_[i]->text()));
    }
    bool anyWrong = false;
    for (int i = 0; i < count(); ++i) {
        marks_[i]->setText(markFor(correct_[i]->text(), answers_[i]->text()));
        anyWrong = anyWrong || marks_[i]->text() == wrongMark();
    }
    return anyWrong;
}

PrintedSheet SheetRows::printedSheet() const {
    PrintedSheet sheet{.name = QString::fromUtf8(table_.printedName),
                       .heading = QString::fromUtf8(table_.heading),
                       .sign = QString::fromUtf8(table_.sign.caption),
                       .rows = {}};
    const std::optional<Operation> op = table_.computes;
    for (int i = 0; i < count(); ++i) {
        const QString left = left_[i]->text(), right = right_[i]->text();
        sheet.rows << printedRow(left, right, op ? answerText(*op, left, right) : correct_[i]->text());
    }
    return sheet;
}

void SheetRows::filledBy(const void* by, const QString& caption, bool seeds) {
    const int step = seeds ? 0 : (by == filler_ && step_ >= 0 ? step_ + 1 : -1);
    filledBy(caption, step);
    filler_ = by;
}

void SheetRows::filledBy(const QString& caption, int step) {
    filler_ = nullptr;
    filledBy_ = caption;
    step_ = step;
    problemsChanged();
}

bool SheetRows::fill(const QList<std::pair<QString, QString>>& operands, const QString& by) {
    if (operands.size() > count()) return false;
    clear({Column::Answer, Column::Mark, Column::Correct});
    for (int i = 0; i < count(); ++i) {
        const bool given = i < operands.size();
        left_[i]->setText(given ? operands[i].first : QString());
        right_[i]->setText(given ? operands[i].second : QString());
    }
    filledBy(by, -1);
    return true;
}

void SheetRows::reset() {
    clear({Column::Left, Column::Right, Column::Answer, Column::Mark, Column::Correct});
    filler_ = nullptr;
    filledBy_.clear();
    step_ = -1;
    problemsChanged();
}

void SheetRows::pressed() { input(); }

QList<SheetRow> SheetRows::rows() const {
    QList<SheetRow> rows;
    rows.reserve(count());
    for (int i = 0; i < count(); ++i) {
        rows << SheetRow{.left = left_[i]->text(),
                         .right = right_[i]->text(),
                         .answer = answers_[i]->text(),
                         .mark = marks_[i]->text(),
                         .correct = correct_[i]->text()};
    }
    return rows;
}

GradedSheet SheetRows::gradedSheet() {
    GradedSheet graded{.sheet = table_.sheet, .filledBy = filledBy_, .step = step_, .rows = {}};
    if (!typed_ || !changed_)
        graded.grading = Grading::Nothing;
    else if (graded_ || revealed_)
        graded.grading = Grading::Correction;
    graded.rows = rows();
    // Each answer's time runs from the answer before it in the order they were typed.
    QList<int> order;
    for (int i = 0; i < count(); ++i) {
        if (answeredAt_[i].order >= 0 && !answers_[i]->text().trimmed().isEmpty()) order << i;
    }
    std::sort(order.begin(), order.end(), [this](int a, int b) { return answeredAt_[a].order < answeredAt_[b].order; });
    Answered before{.atWork = 0};
    for (int i : order) {
        const Answered& at = answeredAt_[i];
        graded.rows[i].milliseconds = at.pauses == before.pauses ? at.atWork - before.atWork : -1;
        before = at;
    }
    if (!order.isEmpty()) graded.milliseconds = before.atWork;
    if (graded.grading == Grading::Attempt) graded_ = true;
    changed_ = false;
    return graded;
}

// A key pressed in an answer box, or text an input method commits to it, is the child's
// input; a correct answer shown is the answers revealed.
bool SheetRows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (correct_.contains(qobject_cast<QLabel*>(watched))) revealed_ = true;
    } else if (event->type() == QEvent::KeyPress || (event->type() == QEvent::InputMethod &&
                                                     !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()))
        input();
    return QObject::eventFilter(watched, event);
}

}  // namespace keisan
