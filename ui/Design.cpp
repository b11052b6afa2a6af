// SPDX-License-Identifier: GPL-3.0-or-later
#include "Design.h"

#include "FittedLabel.h"
#include "HoldToReveal.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <string>

namespace keisan {

int twips(int value) { return int(std::lround(double(value) / kTwipsPerPixel)); }

namespace {

// The designed face first, then the closest free ones. The first that is installed and
// writes Japanese is used alone: it has every character of the windows, so Qt need
// not look for fallback faces (a font-configuration search for each size and script).
const QStringList& gothicFamilies() {
    static const QStringList families = [] {
        const QStringList wanted{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                 QStringLiteral("Noto Sans CJK JP")};
        for (const QString& family : wanted) {
            if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)) return QStringList{family};
        }
        return wanted;
    }();
    return families;
}

}  // namespace

QFont japaneseFont(const FontSpec& wanted) {
    QFont font;
    const QStringList& families = gothicFamilies();
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    // Unhinted outlines render at a third of the auto-hinter's cost, some 1 ms of every
    // start; at these sizes the glyphs look the same.
    font.setHintingPreference(QFont::PreferNoHinting);
    if (families.size() == 1) font.setStyleStrategy(QFont::NoFontMerging);
    if (wanted.pointSize > 0) font.setPointSizeF(wanted.pointSize);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

namespace {

// The sheet windows' flat look. Buttons are drawn in their own fill: Fusion would turn
// a palette colour into a pale gradient. A proxy style does it, not a style sheet per
// button, which costs a drill window some 3 ms to parse each time it opens. Text boxes
// get a plain sunken frame, which paints in a fraction of Fusion's rounded one.
class FlatStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelLineEdit && qobject_cast<const QLineEdit*>(widget) &&
            !qobject_cast<const QComboBox*>(widget->parentWidget())) {
            drawBox(option, painter);
            return;
        }
        if (element == PE_FrameGroupBox) {
            // Below the title, where Fusion puts its frame: a line of the caption's
            // height (or an indicator's) and 3 pixels.
            const int title =
                std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height());
            drawFrame(option->rect.adjusted(0, title + 3, 0, 0), option->palette.color(QPalette::Window), painter);
            return;
        }
        if (element != PE_PanelButtonCommand || !qobject_cast<const QPushButton*>(widget)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const bool down = option->state & (State_Sunken | State_On);
        const bool focus = option->state & State_HasFocus;
        QColor fill = option->palette.color(QPalette::Button);
        if (down) fill = fill.darker(115);
        painter->save();
        painter->fillRect(option->rect, fill);
        painter->setPen(QPen(focus || down ? QColor(0, 0, 0) : QColor(96, 96, 96), focus ? 2 : 1));
        painter->setBrush(Qt::NoBrush);
        const int inset = focus ? 1 : 0;
        painter->drawRect(option->rect.adjusted(inset, inset, -1, -1));
        painter->restore();
    }

private:
    // A group-box frame as a faint shade of the window's fill with a darker edge, as
    // Fusion's looks. Fusion draws its frame from an image file, and reading the first
    // image file loads every image-format plugin (some 2 MiB and 3 ms, on the first paint
    // of a window with a frame). The shades are mixed here and filled opaque: the raster
    // engine blends a translucent fill of this size on pooled threads.
    static void drawFrame(const QRect& r, const QColor& fill, QPainter* painter) {
        const auto shade = [&fill](int keep) {
            return QColor(fill.red() * keep / 255, fill.green() * keep / 255, fill.blue() * keep / 255);
        };
        painter->fillRect(r.adjusted(1, 1, -1, -1), shade(251));
        const QColor edge = shade(227);
        painter->fillRect(QRect(r.left() + 1, r.top(), r.width() - 2, 1), edge);
        painter->fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 2, 1), edge);
        painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), edge);
        painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), edge);
    }

    static void drawBox(const QStyleOption* option, QPainter* painter) {
        const QRect r = option->rect;
        painter->fillRect(r, option->palette.brush(QPalette::Base));
        if (option->state & State_HasFocus) {
            painter->setPen(option->palette.color(QPalette::Highlight));
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            return;
        }
        // One-pixel rectangles, which the raster engine fills far faster than it draws lines.
        const QColor dark(128, 128, 128), light(224, 224, 224);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), dark);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), dark);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), light);
    }
};

// Sets the colours in one palette change, and none where the widget already shows
// them (a sign label on a window of its own fill).
void setColours(QWidget* w, std::initializer_list<std::pair<QPalette::ColorRole, std::optional<Rgb>>> colours) {
    QPalette p = w->palette();
    for (const auto& [role, colour] : colours) {
        if (colour) p.setColor(QPalette::All, role, colour->color());
    }
    if (p != w->palette()) w->setPalette(p);
}

}  // namespace

QWidget* buildControl(QWidget* parent, const ControlRow& row, QWidget* own) {
    const QString caption = QString::fromUtf8(row.caption);
    QWidget* w = own;
    switch (row.kind) {
    case Kind::Label: {
        auto* label = new FittedLabel(caption, parent);
        label->setAlignment(row.align | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(row.wrap);
        label->setAutoFillBackground(row.fill.has_value());
        setColours(label, {{QPalette::Window, row.fill}, {QPalette::WindowText, row.text}});
        if (row.border) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(1);
        }
        w = label;
        break;
    }
    case Kind::Box: {
        auto* box = own ? static_cast<QLineEdit*>(own) : new QLineEdit(parent);
        box->setAlignment(row.align | Qt::AlignVCenter);
        box->setText(caption);
        if (row.fill) {
            QPalette p = box->palette();
            p.setColor(QPalette::All, QPalette::Base, row.fill->color());
            // Text on a dark fill stays readable when the box is disabled.
            p.setColor(QPalette::Disabled, QPalette::Text, QColor(230, 230, 230));
            box->setPalette(p);
        }
        w = box;
        break;
    }
    case Kind::Button: {
        auto* button = own ? static_cast<QPushButton*>(own) : new QPushButton(parent);
        button->setText(caption);
        button->setAutoDefault(false);
        setColours(button, {{QPalette::Button, row.fill}});
        w = button;
        break;
    }
    case Kind::Frame: {
        auto* frame = new QGroupBox(caption, parent);
        w = frame;
        break;
    }
    }
    if (own) w->setParent(parent);
    w->setObjectName(QString::fromLatin1(row.name));
    if (row.font.pointSize > 0) w->setFont(japaneseFont(row.font));
    w->setGeometry(twips(row.x), twips(row.y), twips(row.width), twips(row.height));
    w->setEnabled(row.enabled);
    if (row.kind == Kind::Frame) w->lower();
    w->setVisible(row.visible);
    return w;
}

namespace {

QList<QWidget*> buildRows(QWidget* parent, ControlRow row, int count, int y0, int pitch,
                          const std::function<std::string(int)>& nameOf, const std::function<QWidget*()>& make) {
    QList<QWidget*> built;
    const int offset = row.y;
    for (int i = 0; i < count; ++i) {
        const std::string name = nameOf(i);
        row.name = name.c_str();
        row.y = y0 + pitch * i + offset;
        built.append(buildControl(parent, row, make ? make() : nullptr));
    }
    return built;
}

}  // namespace

QList<QWidget*> buildColumn(QWidget* parent, ControlRow prototype, int count, int y0, int pitch,
                            const std::function<QWidget*()>& make) {
    const std::string base = prototype.name;
    return buildRows(
        parent, prototype, count, y0, pitch, [&](int i) { return base + "(" + std::to_string(i) + ")"; }, make);
}

QList<QWidget*> buildNumberedColumn(QWidget* parent, ControlRow prototype, int firstNumber, int count, int y0,
                                    int pitch, const std::function<QWidget*()>& make) {
    const std::string base = prototype.name;
    return buildRows(
        parent, prototype, count, y0, pitch, [&](int i) { return base + std::to_string(firstNumber + i); }, make);
}

void applyWindowDesign(QWidget* window, const WindowRow& row) {
    window->setObjectName(QString::fromLatin1(row.name));
    window->setWindowTitle(QString::fromUtf8(row.caption));
    window->resize(twips(row.width), twips(row.height));
    window->setAutoFillBackground(true);
    setColours(window, {{QPalette::Window, row.fill}});
    if (row.font.pointSize > 0) window->setFont(japaneseFont(row.font));
}

void setUpRowBoxes(int row, QWidget* left, QWidget* right, QWidget* answer) {
    const auto name = [row](const char* role) {
        return QStringLiteral("%1行目の%2").arg(row + 1).arg(QString::fromUtf8(role));
    };
    for (QWidget* operand : {left, right}) {
        operand->setFocusPolicy(Qt::ClickFocus);
        operand->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    left->setAccessibleName(name("左の数"));
    right->setAccessibleName(name("右の数"));
    answer->setAccessibleName(name("こたえ"));
}

QPushButton* buildButtons(QWidget* window, std::span<const ButtonRow> rows, WindowSet& windows,
                          const SheetActions& actions, const QList<QWidget*>& revealed) {
    QPushButton* reveal = nullptr;
    for (const ButtonRow& row : rows) {
        auto* button = static_cast<QPushButton*>(buildControl(window, row.control));
        if (row.role != Role::HomePage) button->setFocusPolicy(Qt::ClickFocus);
        const auto onClick = [window, button](auto&& handler) {
            QObject::connect(button, &QPushButton::clicked, window, handler);
        };
        switch (row.role) {
        case Role::Grade: onClick(actions.grade); break;
        case Role::Reset: onClick(actions.reset); break;
        case Role::Questions: onClick(actions.questions); break;
        case Role::Aid: onClick([aid = row.aid, act = actions.aid] { act(*aid); }); break;
        case Role::Level: onClick([level = row.level, act = actions.level] { act(*level); }); break;
        case Role::Reveal:
            reveal = button;
            new HoldToReveal(button, revealed);
            break;
        case Role::Time: onClick([&windows] { windows.openStudyTime(); }); break;
        case Role::Quit: onClick([&windows] { windows.quit(); }); break;
        case Role::HomePage: onClick([&windows] { windows.openBrowser(); }); break;
        case Role::Navigate: onClick([window, &windows, to = row.target] { windows.navigate(window, to); }); break;
        }
    }
    return reveal;
}

void setUpApplication(const QString& style) {
    QStyle* base = style.isEmpty() ? nullptr : QStyleFactory::create(style);
    if (!base) base = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(new FlatStyle(base));
    // The Japanese face at the platform's size, so that no caption waits for a
    // fallback face to be looked up.
    QApplication::setFont(japaneseFont({QApplication::font().pointSizeF()}));
    QApplication::setQuitOnLastWindowClosed(false);
}

Qt::WindowFlags captionOnlyFlags() { return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint; }

void placeCentred(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // setGeometry places the client area; move() would place the frame.
    window->setGeometry(QRect(area.center() - QPoint(window->width() / 2, window->height() / 2), window->size()));
}

void placeAt(QWidget* window, int xTwips, int yTwips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    window->setGeometry(QRect(origin + QPoint(twips(xTwips), twips(yTwips)), window->size()));
}

}  // namespace keisan
