// SPDX-License-Identifier: GPL-3.0-or-later
#include "Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace keisan {

int twips(int value) { return int(std::lround(double(value) / kTwipsPerPixel)); }

namespace {

// A face as the font configuration knows it: every family name it has, in every language
// (Qt lists a face under one of them only, the one in the user's language: "IPA Pゴシック"
// in ja_JP.UTF-8, "IPAPGothic" elsewhere).
struct Face {
    QStringList names;
    bool designed = false;  // the designed face or IPA P Gothic, made to its measures
};

QStringList familyNames(FcPattern* font) {
    QStringList names;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const QString family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        if (!names.contains(family)) names << family;
    }
    return names;
}

bool writesJapanese(FcPattern* font) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

// The installed faces that write Japanese and have one of the names.
Face installedFace(std::initializer_list<const char*> names, bool designed) {
    FcPattern* pattern = FcPatternCreate();
    for (const char* name : names) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    Face face{{}, designed};
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        if (!writesJapanese(fonts->fonts[i])) continue;
        for (const QString& name : familyNames(fonts->fonts[i]))
            if (!face.names.contains(name)) face.names << name;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return face;
}

// What the font configuration chooses for a Japanese sans-serif text, when it writes Japanese.
Face nearestGothic() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    Face face;
    if (font && writesJapanese(font)) face.names = familyNames(font);
    if (font) FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    return face;
}

// The designed face first, then the closest free ones, then whatever gothic the system
// has for Japanese; the first one installed is the face.
const Face& foundFace() {
    static const Face face = [] {
        for (Face found : {installedFace({"ＭＳ Ｐゴシック", "MS PGothic"}, true), installedFace({"IPAPGothic"}, true),
                           installedFace({"Noto Sans CJK JP"}, false)}) {
            if (!found.names.isEmpty()) return found;
        }
        return nearestGothic();
    }();
    return face;
}

// The face under the name Qt's font database lists it by, used alone: it has every
// character of the windows, so Qt need not look for fallback faces (a font-configuration
// search for each size and script). Without a Japanese face, the list of the wanted ones
// and the default sans face.
const QStringList& gothicFamilies() {
    static const QStringList families = [] {
        const Face& face = foundFace();
        if (!face.designed) {
            std::fprintf(stderr, "keisan: the Japanese face IPA P Gothic (fonts-ipafont-gothic) is not installed; %s\n",
                         face.names.isEmpty()
                             ? "no face that writes Japanese was found"
                             : qPrintable(QStringLiteral("the windows are drawn in %1").arg(face.names.constFirst())));
            std::fflush(stderr);
        }
        for (const QString& name : face.names) {
            if (QFontDatabase::writingSystems(name).contains(QFontDatabase::Japanese)) return QStringList{name};
        }
        if (!face.names.isEmpty()) return face.names;
        return QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                           QStringLiteral("Noto Sans CJK JP")};
    }();
    return families;
}

}  // namespace

void findJapaneseFace() { (void)foundFace(); }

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

    // A caption wider or taller than its button (a desktop font larger than the design's)
    // is drawn in the same face at the largest size at which it is whole inside the
    // button; a caption that fits is drawn as the base style draws it.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const qreal size = element == CE_PushButtonLabel && button && widget && !button->text.isEmpty()
                               ? captionSize(*button, painter->font(), widget->rect())
                               : 0;
        if (size <= 0) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QFont smaller = painter->font();
        smaller.setPointSizeF(size);
        QStyleOptionButton fitted = *button;
        fitted.fontMetrics = QFontMetrics(smaller);
        painter->save();
        painter->setFont(smaller);
        QProxyStyle::drawControl(element, &fitted, painter, widget);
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

    // The point size at which the caption is drawn whole, or 0 for the button's own font.
    // The base style centres the caption in the option's rectangle and cuts it there;
    // its ink must also keep clear of the two-pixel frame of a focused button, by a pixel.
    qreal captionSize(const QStyleOptionButton& button, const QFont& font, const QRect& whole) const {
        const QRectF room = QRectF(button.rect).intersected(QRectF(whole).adjusted(3, 3, -3, -3));
        // Most captions are well inside: their advance, with room for ink past it, and
        // their line height say so without measuring outlines.
        const QFontMetrics& quick = button.fontMetrics;
        const int overhang = font.italic() ? quick.height() / 3 : 2;
        if (quick.horizontalAdvance(button.text) + 2 * overhang <= room.width() && quick.height() <= room.height())
            return 0;
        const QString key = button.text + u'\n' + font.key() + u'\n' + QString::number(room.width()) + u'x' +
                            QString::number(room.height()) + u'+' + QString::number(button.rect.width()) + u'x' +
                            QString::number(button.rect.height());
        if (const auto known = captionSizes_.constFind(key); known != captionSizes_.cend()) return *known;
        const auto ink = [&](const QFont& f) {
            const QFontMetricsF metrics(f);
            const QRectF r(button.rect);
            const QPointF origin(r.left() + (r.width() - metrics.horizontalAdvance(button.text)) / 2,
                                 r.top() + (r.height() - metrics.height()) / 2 + metrics.ascent());
            return metrics.tightBoundingRect(button.text).translated(origin);
        };
        constexpr qreal slack = 0.01;  // rounding of the outlines' extents
        const QRectF inside = room.adjusted(-slack, -slack, slack, slack);
        qreal size = 0;
        if (const QRectF drawn = ink(font); !inside.contains(drawn) && font.pointSizeF() > 0) {
            // Smaller in steps of a quarter point from a first guess by the ink's size.
            const qreal scale = std::min(room.width() / drawn.width(), room.height() / std::max(drawn.height(), 1.0));
            QFont smaller = font;
            for (size = std::floor(std::min(1.0, scale) * font.pointSizeF() * 4) / 4; size > 1; size -= 0.25) {
                smaller.setPointSizeF(size);
                if (inside.contains(ink(smaller))) break;
            }
        }
        captionSizes_.insert(key, size);
        return size;
    }

    // The caption sizes worked out, by caption, font and room: a caption is measured once.
    mutable QHash<QString, qreal> captionSizes_;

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

}  // namespace

void setButtonFill(QAbstractButton* button, Rgb fill) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, fill.color());
    button->setPalette(palette);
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

}  // namespace keisan
