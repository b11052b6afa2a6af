// SPDX-License-Identifier: GPL-3.0-or-later
// The floors the program is measured against on X, written as anyone would write a
// bare Qt window: no application attributes, no style, no font settings beyond the
// label's.
//   keisan-bare-window          a window of the times-table window's size with its
//                               heading label "ロプタの九九" in the Japanese face
//   keisan-bare-window --pair   the same with one button where the times-table window
//                               has "かけ算にもどる"; a click on it opens a window of the
//                               multiplication window's size with one label, and
//                               closes the first
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr int kTwipsPerPixel = 15;
QRect twips(int x, int y, int w, int h) {
    return {x / kTwipsPerPixel, y / kTwipsPerPixel, w / kTwipsPerPixel, h / kTwipsPerPixel};
}

QLabel* heading(QWidget* window, const QString& text) {
    auto* label = new QLabel(text, window);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(15.75);
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(twips(360, 120, 2775, 375));
    return label;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(twips(0, 0, 5910, 7590).size());
    heading(&window, QStringLiteral("ロプタの九九"));
    if (QCoreApplication::arguments().contains(QStringLiteral("--pair"))) {
        auto* button = new QPushButton(QStringLiteral("かけ算にもどる"), &window);
        button->setGeometry(twips(3960, 6960, 1695, 375));
        QObject::connect(button, &QPushButton::clicked, &window, [&window] {
            auto* next = new QWidget;
            next->setAttribute(Qt::WA_DeleteOnClose);
            next->resize(twips(0, 0, 8040, 7500).size());
            heading(next, QStringLiteral("ロプタのかけ算"));
            next->show();
            window.hide();
        });
    }
    window.show();
    return app.exec();
}
