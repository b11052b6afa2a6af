// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's look: the designs' unit (twips) and colours, the Japanese face, and the
// application's set-up with the flat style that draws the sheet windows.

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractButton;

namespace keisan {

constexpr int kTwipsPerPixel = 15;
int twips(int value);  // twips to device-independent pixels

// Colours of the designs.
struct Rgb {
    int r = 0, g = 0, b = 0;
    QColor color() const { return QColor(r, g, b); }
};
namespace colour {
constexpr Rgb sheetWindow{192, 192, 255};
constexpr Rgb mark{128, 255, 128};
constexpr Rgb markText{255, 0, 0};
constexpr Rgb heading{128, 255, 128};
constexpr Rgb aidsTitle{255, 128, 128};
constexpr Rgb sheetButton{255, 224, 192};
constexpr Rgb navigationButton{255, 192, 192};
constexpr Rgb homeButton{192, 255, 255};
constexpr Rgb key{255, 255, 128};
constexpr Rgb disabledOperand{0, 0, 192};
}  // namespace colour

// A font of the designs: the Japanese proportional Gothic face at a point size.
// pointSize 0 means "the container's font".
struct FontSpec {
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
};
QFont japaneseFont(const FontSpec& wanted);
// Looks the face up in the font configuration by all of its family names, the same in
// every locale: the designed face, IPA P Gothic, Noto Sans CJK JP or, failing those, the
// gothic the system has for Japanese (the windows then say so once, on standard error).
// It needs no application object and may run on another thread before there is one;
// japaneseFont() does it when it has not been done.
void findJapaneseFace();

// Once it exists: the program's look (buttons drawn flat in their own fill, the
// palette's Button colour, plain text boxes and frames, over Fusion or over the style
// named), the interface font, and no quitting when the last window hides: the program
// ends only through the window set.
void setUpApplication(const QString& style = {});

// A button drawn flat in its own fill (the palette's Button colour).
void setButtonFill(QAbstractButton* button, Rgb fill);

}  // namespace keisan
