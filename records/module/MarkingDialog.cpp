// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkingDialog.h"

#include "core/NumericText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace keisan::records {

MarkingDialog::MarkingDialog(const QString& sheet, FactKind kind, const QList<Fact>& facts, QWidget* parent)
    : QDialog(parent), facts_(facts) {
    setObjectName(QStringLiteral("markingDialog"));
    setWindowTitle(QStringLiteral("プリントの丸つけ"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(sheet, this);
    title->setObjectName(QStringLiteral("markedSheet"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* help =
        new QLabel(QStringLiteral("プリントの問題と同じか たしかめて、丸つけのとおりに ○ か × をおしてください。"
                                  "どちらもおさない問題は、記録しません。"),
                   this);
    help->setWordWrap(true);
    layout->addWidget(help);

    auto* grid = new QGridLayout;
    for (int i = 0; i < facts.size(); ++i) {
        const Fact& fact = facts[i];
        auto* row = new QLabel(
            QStringLiteral("%1 = %2").arg(factText(fact), answerText(operationOf(kind), fact.left, fact.right)), this);
        row->setObjectName(QStringLiteral("markedFact"));
        row->setFont(bold);
        grid->addWidget(row, i, 0);
        auto* right = new QPushButton(rightMark(), this);
        auto* wrong = new QPushButton(wrongMark(), this);
        right->setObjectName(QStringLiteral("markRight"));
        wrong->setObjectName(QStringLiteral("markWrong"));
        // Pressed again, a mark is taken back; ○ and × never both. A click leaves the focus
        // where it was: the flat look draws a pressed mark with the focus as an unpressed one.
        for (auto [mark, other] : {std::pair{right, wrong}, std::pair{wrong, right}}) {
            mark->setCheckable(true);
            mark->setAutoDefault(false);
            mark->setFocusPolicy(Qt::TabFocus);
            connect(mark, &QPushButton::toggled, other, [other](bool on) {
                if (on) other->setChecked(false);
            });
        }
        grid->addWidget(right, i, 1);
        grid->addWidget(wrong, i, 2);
        right_ << right;
        wrong_ << wrong;
    }
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* record = new QPushButton(QStringLiteral("記録する"), this);
    auto* cancel = new QPushButton(QStringLiteral("やめる"), this);
    record->setObjectName(QStringLiteral("recordMarks"));
    cancel->setObjectName(QStringLiteral("cancelMarks"));
    // Enter records nothing by itself.
    for (QPushButton* b : {record, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(record, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(record);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QList<std::optional<bool>> MarkingDialog::marks() const {
    QList<std::optional<bool>> marks;
    for (int i = 0; i < facts_.size(); ++i) {
        if (right_[i]->isChecked())
            marks << true;
        else if (wrong_[i]->isChecked())
            marks << false;
        else
            marks << std::nullopt;
    }
    return marks;
}

}  // namespace keisan::records
