// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridCell.h"

#include "core/HundredGrid.h"
#include "ui/Look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QValidator>

namespace keisan::hundredgrid {
namespace {

// Every way text comes in (keys, an input method's commit, a paste, a drop) passes here.
class CellValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        const std::optional<QString> kept = gridCellText(input);
        if (!kept) return Invalid;
        input = *kept;  // the same length: the caret stays where it is
        return Acceptable;
    }
};

constexpr FontSpec kCellFont{18, true};
constexpr FontSpec kMarkFont{11, true};

}  // namespace

GridCell::GridCell(int index, const QString& problem, QWidget* parent) : QLineEdit(parent), index_(index) {
    setObjectName(QStringLiteral("cell%1").arg(index));
    setAccessibleName(problem);
    setValidator(new CellValidator(this));
    setFont(japaneseFont(kCellFont));
    setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void GridCell::setMarked(const QString& mark, const QString& correct) {
    mark_ = mark;
    correct_ = correct;
    setAccessibleDescription(correct.isEmpty() ? mark : mark + u' ' + correct);
    update();
}

bool GridCell::event(QEvent* event) {
    // Tab moves on in reading order, as Enter does, not to the next widget of the window.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier)) {
                Q_EMIT moveBack(index_);
                return true;
            }
            if (key->key() == Qt::Key_Tab) {
                Q_EMIT moveOn(index_);
                return true;
            }
        }
    }
    return QLineEdit::event(event);
}

void GridCell::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Right: Q_EMIT moveOn(index_); return;
    case Qt::Key_Left:
    case Qt::Key_Backspace:
        if (text().isEmpty()) {
            Q_EMIT moveBack(index_);
            return;
        }
        break;
    default: break;
    }
    QLineEdit::keyPressEvent(event);
}

void GridCell::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    Q_EMIT entered(index_);
}

void GridCell::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (mark_.isEmpty()) return;
    QPainter painter(this);
    painter.setFont(japaneseFont(kMarkFont));
    const int corner = height() * 2 / 5;
    const auto patch = [&](const QRect& place, const QString& text) {
        painter.fillRect(place, colour::mark.color());
        painter.setPen(colour::markText.color());
        painter.drawText(place, Qt::AlignCenter, text);
    };
    patch(QRect(1, 1, corner, corner), mark_);
    if (!correct_.isEmpty()) patch(QRect(width() / 2, 1, width() - width() / 2 - 1, corner), correct_);
}

}  // namespace keisan::hundredgrid
