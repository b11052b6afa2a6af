// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of a sheet window: left operand, sign, right operand, "=", answer, mark and
// correct answer, one control of each per row, built from the sheet's column table.
// The texts live in the controls alone; grading, clearing, the printed sheet and the
// graded sheet are read from them and written into them here, the same for every sheet.
// What filled the sheet, whether the child typed an answer, graded or saw the correct
// answers since the problems last changed, and when each answer was typed are kept beside
// them, for the graded sheet.

#include "core/NumericText.h"
#include "core/PrintedSheet.h"
#include "core/Sheet.h"
#include "ui/Design.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;

namespace keisan {

// A sheet's columns as design rows, each a prototype whose name is its column's and whose
// y is the offset from the row's top, and what the sheet is.
struct SheetTable {
    Sheet sheet;
    // What grading works out for a row before it marks it; none: the window writes the
    // correct answers itself, and grading only marks.
    std::optional<Operation> computes;
    const char* printedName;  // as a printed sheet's file is named: "たし算"
    const char* heading;      // the sheet's heading, "ロプタのたし算"
    int rows, top, pitch;     // how many, the first one's top and the distance between them (twips)
    ControlRow left, sign, right, equals, answer, mark, correct;
    // Where not 0, the answer boxes are named by number from this one ("Text3" to
    // "Text8"), else by index like the other columns ("Text3(0)").
    int firstAnswerNumber = 0;
    std::function<QWidget*()> makeAnswer{};  // a SheetBox of the window's own; none: a SheetBox
};

class SheetRows final : public QObject {
public:
    enum class Column { Left, Right, Answer, Mark, Correct };

    // Builds the columns on the window, in the table's order, and sets up each row's boxes.
    SheetRows(QWidget* window, SheetTable table);

    int count() const { return int(left_.size()); }
    QLineEdit* left(int row) const { return left_[row]; }
    QLineEdit* right(int row) const { return right_[row]; }
    QLineEdit* answer(int row) const { return answers_[row]; }
    QLabel* mark(int row) const { return marks_[row]; }
    QLabel* correct(int row) const { return correct_[row]; }
    QList<QWidget*> correctLabels() const;

    // The texts of a column, rows 0 on, and the same written back (N is the sheet's rows).
    template <std::size_t N>
    std::array<QString, N> texts(Column column) const {
        std::array<QString, N> t;
        for (std::size_t i = 0; i < N; ++i) t[i] = text(column, int(i));
        return t;
    }
    template <std::size_t N>
    void setTexts(Column column, const std::array<QString, N>& texts) {
        for (std::size_t i = 0; i < N; ++i) setText(column, int(i), texts[i]);
    }
    void clear(std::initializer_list<Column> columns);

    // Works out the correct answers where the sheet computes them and marks every row;
    // true when a row is marked wrong.
    bool grade();
    // The sheet as it stands, with the answers grading gives it.
    PrintedSheet printedSheet() const;
    // Every row's texts as they stand.
    QList<SheetRow> rows() const;

    // What filled the operands: an aid or level (`by`, its caption), writing its seeds or
    // stepping on from what the boxes held. The steps are counted from the seeds while
    // the same aid goes on filling the sheet.
    void filledBy(const void* by, const QString& caption, bool seeds);
    // The same with a step of the caller's own (the times table that 出題 set).
    void filledBy(const QString& caption, int step);
    // Writes the operands into the rows from the first, the rows beyond left empty, as an
    // aid fills the sheet: answers, marks and correct answers cleared; the next graded
    // sheet names `by` as what filled it, at no step of its own. False, and nothing
    // changes, when there are more operands than rows.
    bool fill(const QList<std::pair<QString, QString>>& operands, const QString& by);
    // Clears every box and label: nothing filled the sheet, and nothing was pressed.
    void reset();
    // A keypad key was pressed: input into the active answer box.
    void pressed();
    // The sheet as the last grading left it on the screen, with each answer's own time,
    // and what the grading was to the child's record: the first one since the problems
    // last changed with an answer typed is the child's attempt; later ones (and any after
    // the correct answers were shown) are corrections; one with nothing changed since the
    // last, or with nothing typed, is nothing.
    GradedSheet gradedSheet();

    // Where input times come from: a monotonic clock in milliseconds (the process's own
    // unless a test sets one; none sets it back).
    static void useClock(std::function<qint64()> milliseconds);
    // A gap between two inputs longer than this is a pause, left out of the times.
    static constexpr qint64 kPauseMilliseconds = 60000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text(Column column, int row) const;
    void setText(Column column, int row, const QString& text);
    void problemsChanged();
    void input();
    void answered(int row);

    SheetTable table_;
    QList<QLineEdit*> left_, right_, answers_;
    QList<QLabel*> marks_, correct_;
    const void* filler_ = nullptr;
    QString filledBy_;
    int step_ = -1;
    bool changed_ = true;    // since the last grading
    bool typed_ = false;     // an answer, since the problems last changed
    bool graded_ = false;    // the child's attempt graded, since then
    bool revealed_ = false;  // the correct answers shown, since then
    // Input into the answer boxes since the problems last changed: the last input's time,
    // the time at work (pauses left out) and the pauses so far; for each row, the time
    // at work at its answer's last key, its place in the order of answers, and the
    // pauses before it.
    qint64 lastInput_ = -1;
    qint64 atWork_ = 0;
    int pauses_ = 0;
    int answerCount_ = 0;
    struct Answered {
        qint64 atWork = -1;
        int order = -1;
        int pauses = 0;
    };
    QList<Answered> answeredAt_;
};

}  // namespace keisan
