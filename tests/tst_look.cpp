// SPDX-License-Identifier: GPL-3.0-or-later
// Every window rendered as it opens and compared with its picture in docs/screenshots/
// (docs/screenshots/scale2/ at a scale factor of 2), so that a control moved, resized
// or restyled by mistake fails here. When a design changes on purpose, tools/screenshots
// renders the pictures again.
//
// Renders on the same Debian packages give the same pixels; the tolerance only absorbs
// a font renderer's rounding: a pixel differs when one of its channels is off by more
// than 24, and a window fails when more than 16 of its pixels differ.
#include "TestSupport.h"
#include "support/WindowPictures.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>

using namespace keisan::test;

class LookTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theDesignedFaceInEveryLocale();
    void everyWindowLooksAsItsPicture();
};

namespace {

constexpr int kChannelTolerance = 24;
constexpr int kPixelTolerance = 16;

int differingPixels(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const bool same = qAbs(qRed(p[col]) - qRed(q[col])) <= kChannelTolerance &&
                              qAbs(qGreen(p[col]) - qGreen(q[col])) <= kChannelTolerance &&
                              qAbs(qBlue(p[col]) - qBlue(q[col])) <= kChannelTolerance;
            count += same ? 0 : 1;
        }
    }
    return count;
}

}  // namespace

// IPA P Gothic is drawn, in a Japanese locale too, where Qt's font database lists it as
// "IPA Pゴシック" only, and although Noto Sans CJK JP is installed beside it.
void LookTest::theDesignedFaceInEveryLocale() {
    const QStringList names{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")};
    for (const QFont& font : {keisan::japaneseFont({15.75, true}), QApplication::font()}) {
        const QFontInfo drawn(font);
        QVERIFY2(names.contains(drawn.family()), qPrintable(drawn.family()));
    }
}

void LookTest::everyWindowLooksAsItsPicture() {
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
    const QDir pictures(QStringLiteral(KEISAN_SOURCE_DIR "/docs/screenshots") +
                        (scale == QLatin1String("2") ? QStringLiteral("/scale2") : QString()));
    QStringList seen;
    const bool all = pictureEveryWindow([&](const QString& name, const QImage& now) {
        seen << name;
        const QImage expected(pictures.filePath(name + QStringLiteral(".png")));
        if (expected.isNull()) {
            QFAIL(qPrintable(QStringLiteral("no picture of %1 in docs/screenshots").arg(name)));
            return;
        }
        const QString saved = QDir::current().filePath(
            QStringLiteral("look-%1-%2.png").arg(scale.isEmpty() ? QStringLiteral("1") : scale, name));
        if (now.size() != expected.size()) {
            now.save(saved);
            QFAIL(qPrintable(QStringLiteral("%1 is %2×%3, its picture %4×%5 (rendered to %6)")
                                 .arg(name)
                                 .arg(now.width())
                                 .arg(now.height())
                                 .arg(expected.width())
                                 .arg(expected.height())
                                 .arg(saved)));
            return;
        }
        const int differing = differingPixels(now, expected);
        if (differing > kPixelTolerance) now.save(saved);
        QVERIFY2(differing <= kPixelTolerance,
                 qPrintable(QStringLiteral("%1: %2 pixels differ from its picture (rendered to %3)")
                                .arg(name)
                                .arg(differing)
                                .arg(saved)));
    });
    QVERIFY2(all, "a window could not be opened");
    QCOMPARE(seen, (QStringList{QStringLiteral("Form6"), QStringLiteral("Form1"), QStringLiteral("Form2"),
                                QStringLiteral("Form3"), QStringLiteral("Form4"), QStringLiteral("Form5"),
                                QStringLiteral("frmBrowser")}));
}

KEISAN_TEST_MAIN(LookTest)
#include "tst_look.moc"
