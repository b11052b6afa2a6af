// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildChooser.h"

#include "ui/ClickGuard.h"
#include "ui/Look.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace keisan::records {
namespace {

const FontSpec kHeading{20, true};
const FontSpec kName{24};
constexpr int kLeastButtonHeight = 48;

// The names' face at its size, or smaller where a name would be wider than `room`.
QFont nameFont(const QString& name, qreal room) {
    QFont font = japaneseFont(kName);
    for (qreal width = QFontMetricsF(font).horizontalAdvance(name); width > room && font.pointSizeF() > 6;
         width = QFontMetricsF(font).horizontalAdvance(name))
        font.setPointSizeF(std::max(6.0, font.pointSizeF() * room / width - 0.25));
    return font;
}

}  // namespace

ChildChooser::ChildChooser(RecordBook& book, ClickGuard* guard, QWidget* over)
    : book_(book), guard_(guard), over_(over) {
    setObjectName(QStringLiteral("childChooser"));
    setWindowTitle(QStringLiteral("だれがするの？"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour::sheetWindow.color());
    colours.setColor(QPalette::WindowText, QColor(0, 0, 0));
    colours.setColor(QPalette::Button, colour::sheetButton.color());
    colours.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    setPalette(colours);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(12);
    auto* heading = new QLabel(windowTitle(), this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setFont(japaneseFont(kHeading));
    heading->setAlignment(Qt::AlignCenter);
    heading->setMargin(2);
    layout->addWidget(heading);

    const QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    const int padding = 2 * style()->pixelMetric(QStyle::PM_ButtonMargin) + 32;
    const qreal room = screen->availableGeometry().width() * 0.8 - padding;
    const QStringList children = book.children();
    const QString current = book.currentChild();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QString& child = children[i];
        auto* button = new QPushButton(QString(child).replace(u'&', QStringLiteral("&&")), this);
        button->setObjectName(QStringLiteral("child%1").arg(i));
        button->setProperty("child", child);
        button->setFont(nameFont(child, room));
        const QFontMetrics metrics(button->font());
        button->setMinimumHeight(std::max(kLeastButtonHeight, metrics.height() * 3 / 2));
        button->setMinimumWidth(metrics.horizontalAdvance(button->text()) + padding);
        connect(button, &QPushButton::clicked, this, [this, child] {
            // After Enter the last press is long past: arming then swallows nothing.
            if (guard_) guard_->arm();
            book_.setCurrentChild(child);
            accept();
        });
        layout->addWidget(button);
        if (child == current) {
            button->setDefault(true);
            button->setFocus();
        }
    }

    // Stacked above the window it asks over, and centred on it.
    if (over) {
        winId();
        windowHandle()->setTransientParent(over->window()->windowHandle());
    }
}

QPushButton* ChildChooser::buttonOf(const QString& child) const {
    for (auto* button : findChildren<QPushButton*>())
        if (button->property("child").toString() == child) return button;
    return nullptr;
}

void ChildChooser::done(int result) {
    QDialog::done(result);
    if (over_) over_->window()->activateWindow();
}

}  // namespace keisan::records
