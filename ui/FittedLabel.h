// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label that draws its text whole inside its frame, on one line (or, for a caption
// that its design writes on two, at Qt's line breaks when it word-wraps). A text that
// fits is drawn where a plain label would put it, in the label's own font, one pixel in
// from the frame; a wider or taller one (a long correct answer, a large mark) is drawn
// in the same face at the largest size at which all of its ink fits. A child must never
// read a cut or broken number.

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPointF>

namespace keisan {

class FittedLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the current text out, once for each text, size and font: the font it is drawn
    // in (the label's own, or a smaller size of it) and where each of its lines goes.
    void fit();

    struct Line {
        QString text;
        QPointF origin;  // the start of its baseline
    };
    QString fittedText_;
    QFont fitted_;
    QList<Line> lines_;
    bool valid_ = false;
};

}  // namespace keisan
