/*
 * Turns rows of a design table, measured in twips, into Qt widgets, and gives windows their look
 * and place. buildControl makes one control from one row; the two column builders repeat a row
 * downwards through buildRows, which changes its name and height on the page and hands it to
 * buildControl. A point size of zero or less in a row leaves the inherited font in place.
 * placeCentred and placeAt use the window's current size, so applyWindowDesign, which sets it, has
 * to come first.
 */
#include "Design.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cmath>
#include <string>

namespace keisan {

// Rounds to the nearest pixel, halves away from zero.
int twips(int value) {
    return int(std::lround(double(value) / kTwipsPerPixel));
}

QFont japaneseFont(const FontSpec& spec) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    if (spec.pointSize > 0) font.setPointSizeF(spec.pointSize);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

namespace {

QString rgbCss(const Rgb& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b);
}

// Buttons are drawn flat in their own fill on every style: Fusion would turn a
// palette colour into a pale gradient.
QString buttonStyle(const Rgb& fill) {
    // A factor of 115 divides the brightness by 1.15: a grey of 230 is pressed as 200.
    const QColor pressed = fill.color().darker(115);
    return QStringLiteral(
               "QPushButton { background-color: %1; border: 1px solid rgb(96,96,96); border-radius: 2px; padding: 0px; }"
               "QPushButton:pressed { background-color: %2; border-color: rgb(0,0,0); }"
               "QPushButton:focus { border: 2px solid rgb(0,0,0); }"
               "QPushButton:disabled { color: rgb(128,128,128); }")
        .arg(rgbCss(fill), pressed.name());
}

void setFill(QWidget* w, QPalette::ColorRole role, const Rgb& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::All, role, c.color());
    w->setPalette(p);
}

}  // namespace

// own is a widget the caller has made already. It must be a QLineEdit for a Box row and a
// QPushButton for a Button row, as the casts below do not check.
QWidget* buildControl(QWidget* parent, const ControlRow& row, QWidget* own) {
    const QString caption = QString::fromUtf8(row.caption);
    QWidget* w = own;
    switch (row.kind) {
    case Kind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(row.align | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);  // a caption longer than its label goes on to a second line
        label->setAutoFillBackground(row.fill.has_value());
        if (row.fill) setFill(label, QPalette::Window, *row.fill);
        if (row.text) setFill(label, QPalette::WindowText, *row.text);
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
        // Inside a dialog, an auto-default button could be pressed by Enter.
        button->setAutoDefault(false);
        if (row.fill) button->setStyleSheet(buttonStyle(*row.fill));
        w = button;
        break;
    }
    case Kind::Frame: {
        auto* frame = new QGroupBox(caption, parent);
        w = frame;
        break;
    }
    }
    // setParent hides the widget, which is why the visibility is set after it, at the end.
    if (own) w->setParent(parent);
    w->setObjectName(QString::fromLatin1(row.name));
    if (row.font.pointSize > 0) w->setFont(japaneseFont(row.font));
    w->setGeometry(twips(row.x), twips(row.y), twips(row.width), twips(row.height));
    w->setEnabled(row.enabled);
    // A frame goes beneath its siblings, so it does not cover controls built before it that stand
    // inside it.
    if (row.kind == Kind::Frame) w->lower();
    w->setVisible(row.visible);
    return w;
}

namespace {

QList<QWidget*> buildRows(QWidget* parent, ControlRow row, int count, int y0, int pitch,
                          const std::function<std::string(int)>& nameOf,
                          const std::function<QWidget*()>& make) {
    QList<QWidget*> built;
    const int offset = row.y;
    for (int i = 0; i < count; ++i) {
        const std::string name = nameOf(i);
        // row.name points into name, which lives for this round only; buildControl copies it into
        // the object name.
        row.name = name.c_str();
        // The prototype's own y is an offset inside each row: with y0 100, pitch 50 and offset 10,
        // the rows stand at 110, 160 and 210.
        row.y = y0 + pitch * i + offset;
        built.append(buildControl(parent, row, make ? make() : nullptr));
    }
    return built;
}

}  // namespace

QList<QWidget*> buildColumn(QWidget* parent, ControlRow prototype, int count, int y0, int pitch,
                            const std::function<QWidget*()>& make) {
    const std::string base = prototype.name;
    return buildRows(parent, prototype, count, y0, pitch,
                     [&](int i) { return base + "(" + std::to_string(i) + ")"; }, make);
}

QList<QWidget*> buildNumberedColumn(QWidget* parent, ControlRow prototype, int firstNumber, int count,
                                    int y0, int pitch, const std::function<QWidget*()>& make) {
    // With firstNumber 4 and count 2, a base of "Box" gives Box4 and Box5, where buildColumn gives
    // Box(0) and Box(1).
    const std::string base = prototype.name;
    return buildRows(parent, prototype, count, y0, pitch,
                     [&](int i) { return base + std::to_string(firstNumber + i); }, make);
}

void applyWindowDesign(QWidget* window, const WindowRow& row) {
    window->setObjectName(QString::fromLatin1(row.name));
    window->setWindowTitle(QString::fromUtf8(row.caption));
    window->resize(twips(row.width), twips(row.height));
    window->setAutoFillBackground(true);
    setFill(window, QPalette::Window, row.fill);
    if (row.font.pointSize > 0) window->setFont(japaneseFont(row.font));
}

void setOperandBox(QWidget* box) {
    // Tab passes the box by, though a click or setFocus() still reaches it; with the input method
    // off, keys arrive as plain characters and not as text being composed.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

QString rowBoxName(int row, const char* role) {
    return QStringLiteral("%1行目の%2").arg(row + 1).arg(QString::fromUtf8(role));
}

// CustomizeWindowHint drops the default decorations, and the title hint asks for the caption
// alone, without close, minimise and maximise buttons.
Qt::WindowFlags captionOnlyFlags() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

void placeCentred(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // setGeometry places the client area; move() would place the frame.
    window->setGeometry(QRect(area.center() - QPoint(window->width() / 2, window->height() / 2), window->size()));
}

void placeAt(QWidget* window, int xTwips, int yTwips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // geometry() counts from the screen's very corner, panels included, unlike the
    // availableGeometry() used for centring.
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    window->setGeometry(QRect(origin + QPoint(twips(xTwips), twips(yTwips)), window->size()));
}

}  // namespace keisan
