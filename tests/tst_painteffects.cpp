/*
 * Tests the transparent and normal picture painters of PaintEffects. Each test paints onto a
 * GdiSurface made from a QImage and then reads the destination's pixels back. Small fixed pictures
 * (a framed square and a half see-through icon) give positions whose expected colours can be
 * worked out by hand. A reference model, expectedTransparent, checks random paintings with and
 * without the halftone palette. liveObjectCount snapshots taken before and after the calls check
 * that painting leaves no GDI objects behind.
 */
#include "GdiSurface.h"
#include "compositing/Gdi.h"
#include "compositing/PaintEffects.h"
#include "compositing/RuntimeError.h"
#include "platform/Units.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace gdi;

namespace {

// Colours are written as QRgb values and pass through rgbToBgr wherever a GDI colour argument is
// expected, as the mask and context colours below do.
constexpr QRgb kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu;
constexpr QRgb kWhite = 0xffffffffu, kBlack = 0xff000000u, kGrey = 0xffc0c0c0u;

using Surface = GdiSurface;

// 6 x 6: a red frame one pixel wide around blue, with one red pixel inside.
QImage framedPicture() {
    QImage image = filled(6, 6, kRed);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            image.setPixel(x, y, kBlue);
    // The lone red pixel inside breaks the blue area's symmetry, so a wrong source offset shows up
    // as a wrong colour.
    image.setPixel(3, 2, kRed);
    return image;
}

// 8 x 8: the left half see-through, the right half opaque green.
Icon halfIcon() {
    QImage colour = filled(8, 8, kGreen);
    // The mask is 255 over the left half with black colour under it, the icon convention for
    // see-through pixels; the right half has mask 0 and stays opaque green.
    QImage mask(8, 8, QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) {
            colour.setPixel(x, y, kBlack);
            mask.setPixel(x, y, 255);
        }
    return Icon(colour, mask);
}

// What a transparent painting must give: the source pixel where it differs
// from the mask colour, the destination elsewhere, and the destination
// wherever the rectangle has no source pixel.
QImage expectedTransparent(const QImage& dest, const QImage& source, QRect rect, QPoint from,
                           QRgb mask) {
    // The rectangle's right() and bottom() are inclusive, so a zero width or height leaves the
    // loops empty. For example, with rect (2, 3, 6, 6) and from (0, 0), destination (4, 5) reads
    // source (2, 2).
    QImage result = dest;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QPoint s = from + QPoint(x - rect.left(), y - rect.top());
            if (!dest.rect().contains(x, y) || !source.rect().contains(s))
                continue;
            // Only the low 24 bits are compared, so alpha never decides whether a pixel counts as
            // the mask colour.
            if ((source.pixel(s) & 0xffffff) != (mask & 0xffffff))
                result.setPixel(x, y, source.pixel(s));
        }
    return result;
}

} // namespace

// The picture painter, judged by the destination's pixels.
class TestPaintEffects : public QObject {
    Q_OBJECT

private slots:
    // mask is the colour argument given to the painter; frame is the colour the picture's red
    // pixels are turned into, which must match that mask.
    void maskColouredPixelsLetTheDestinationThrough_data() {
        QTest::addColumn<uint>("mask");
        QTest::addColumn<QRgb>("frame");
        QTest::newRow("plain colour") << rgbToBgr(kRed) << kRed;
        // Button face is light grey in the classic scheme.
        QTest::newRow("system colour") << 0x8000000Fu << kGrey;
    }
    void maskColouredPixelsLetTheDestinationThrough() {
        QFETCH(uint, mask);
        QFETCH(QRgb, frame);
        PaintEffects effects;
        QImage picture = framedPicture();
        // This recolours both the frame and the inner red pixel at (3, 2), so both must vanish.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (picture.pixel(x, y) == kRed)
                    picture.setPixel(x, y, frame);
        Surface source(picture);
        Surface dest(filled(10, 10, kGreen));
        // Destination (x, y) shows source (x - 2, y - 3). So (2, 3) and (7, 8) are frame corners,
        // (5, 5) is the inner pixel (3, 2), and (8, 8) lies past the rectangle's right edge at x =
        // 7.
        effects.PaintTransparentDC(dest.dc, 2, 3, 6, 6, source.dc, 0, 0, mask, 0);
        const QImage result = dest.image();
        QCOMPARE(result.pixel(2, 3), kGreen); // the frame
        QCOMPARE(result.pixel(7, 8), kGreen);
        QCOMPARE(result.pixel(3, 4), kBlue);  // inside it
        QCOMPARE(result.pixel(5, 5), kGreen); // the mask colour inside too
        QCOMPARE(result.pixel(6, 7), kBlue);
        QCOMPARE(result.pixel(8, 8), kGreen); // outside the rectangle
    }

    void aMonochromeSourceTakesItsContextsColours() {
        PaintEffects effects;
        // Rows are padded to two bytes; the set high bit makes pixel 0 white.
        const uchar bits[] = {0x80, 0}; // one row: white then black
        const gdi::HBITMAP bitmap = CreateBitmap(2, 1, 1, 1, bits);
        const gdi::HDC source = CreateCompatibleDC(0);
        // The previous object is kept so that it can be selected back before the bitmap is
        // deleted.
        const HGDIOBJ kept = SelectObject(source, bitmap);
        // When a monochrome source is converted, its black bits take the text colour and its white
        // bits take the background colour. Here the white pixel becomes blue, which equals the
        // mask and lets green through, and the black pixel becomes red.
        SetTextColor(source, rgbToBgr(kRed));
        SetBkColor(source, rgbToBgr(kBlue));
        Surface dest(filled(2, 1, kGreen));
        effects.PaintTransparentDC(dest.dc, 0, 0, 2, 1, source, 0, 0, rgbToBgr(kBlue), 0);
        QCOMPARE(dest.image().pixel(0, 0), kGreen);
        QCOMPARE(dest.image().pixel(1, 0), kRed);
        SelectObject(source, kept);
        DeleteObject(bitmap);
        DeleteDC(source);
    }

    // Each row must fail before anything is drawn: a null source context, a size too large for
    // intermediate bitmaps, a negative width, or nothing to paint.
    void whatCannotBePaintedLeavesTheDestination_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("validSource");
        QTest::newRow("no source context") << 4 << 4 << false;
        QTest::newRow("too large to make") << 100000 << 100000 << true;
        QTest::newRow("negative") << -4 << 4 << true;
        QTest::newRow("empty") << 0 << 0 << true;
    }
    void whatCannotBePaintedLeavesTheDestination() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, validSource);
        PaintEffects effects;
        Surface source(filled(4, 4, kBlue));
        Surface dest(filled(6, 6, kGreen));
        // The snapshot lets the test also check that an early return frees whatever it had
        // created.
        const int live = liveObjectCount();
        effects.PaintTransparentDC(dest.dc, 1, 1, width, height, validSource ? source.dc : 0, 0, 0,
                                   rgbToBgr(kRed), 0);
        QCOMPARE(dest.image(), filled(6, 6, kGreen));
        QCOMPARE(liveObjectCount(), live);
    }

    void randomPaintingsShowSourceOrDestination() {
        // Few colours, so that source pixels equal the mask colour often.
        const QRgb colours[] = {kRed, kGreen, kBlue, kWhite, kBlack, 0xff123456u};
        // A fixed seed makes each failure reproducible from the round number in the message.
        QRandomGenerator random(20261209);
        PaintEffects effects;
        const auto pick = [&](int count) { return int(random.bounded(count)); };
        const auto randomImage = [&]() {
            // Sizes range from 1 to 24 in each direction.
            QImage image(1 + pick(24), 1 + pick(24), QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, colours[pick(6)]);
            return image;
        };
        for (int round = 0; round < 300; ++round) {
            const QImage sourceImage = randomImage();
            const QImage destImage = randomImage();
            // Offsets from -5 to 28 and extents up to 29 let rectangles and source positions start
            // off the images and run past them.
            const QRect rect(pick(34) - 5, pick(34) - 5, pick(30), pick(30));
            const QPoint from(pick(34) - 5, pick(34) - 5);
            const QRgb mask = colours[pick(6)];
            const QImage expected = expectedTransparent(destImage, sourceImage, rect, from, mask);
            // Each round paints twice, once without a palette and once with the halftone palette,
            // and both must match the same expected image.
            for (const gdi::HPALETTE palette :
                 {gdi::HPALETTE(0), effects.halftonePaletteHandle()}) {
                // Fresh surfaces for each palette keep the second painting from seeing the first
                // one's result.
                Surface source(sourceImage);
                Surface dest(destImage);
                effects.PaintTransparentDC(dest.dc, rect.x(), rect.y(), rect.width(), rect.height(),
                                           source.dc, from.x(), from.y(), rgbToBgr(mask), palette);
                if (dest.image() != expected)
                    QFAIL(
                        qPrintable(QStringLiteral("round %1, palette %2").arg(round).arg(palette)));
            }
        }
    }

    void bitmapPicturesArePaintedFromTheirOffset() {
        PaintEffects effects;
        const gdi::HBITMAP bitmap = createBitmapFromImage(framedPicture());
        const StdPicture picture{StdPicture::vbPicTypeBitmap, bitmap};
        Surface dest(filled(8, 8, kGreen));
        // Destination (x, y) shows source (x + 2, y + 2): (0, 0) is blue at (2, 2), (1, 0) is the
        // red pixel (3, 2), and (3, 3) is the frame corner (5, 5).
        effects.PaintTransparentStdPic(dest.dc, 0, 0, 4, 4, &picture, 2, 2, rgbToBgr(kRed), 0);
        const QImage result = dest.image();
        QCOMPARE(result.pixel(0, 0), kBlue);
        QCOMPARE(result.pixel(1, 0), kGreen); // (3, 2) is red
        QCOMPARE(result.pixel(3, 3), kGreen); // the frame's corner
        QCOMPARE(result.pixel(4, 4), kGreen); // outside
        // The bitmap is free again afterwards.
        QCOMPARE(DeleteObject(bitmap), BOOL(1));
    }

    void iconPicturesIgnoreTheSourceOffset_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("from");
        QTest::newRow("icon size") << QSize(8, 8) << QPoint(0, 0);
        QTest::newRow("offset ignored") << QSize(8, 8) << QPoint(3, 5);
        QTest::newRow("larger than the icon") << QSize(40, 36) << QPoint(0, 0);
        QTest::newRow("smaller than the icon") << QSize(6, 5) << QPoint(1, 1);
    }
    void iconPicturesIgnoreTheSourceOffset() {
        QFETCH(QSize, size);
        QFETCH(QPoint, from);
        PaintEffects effects;
        const gdi::HICON icon = createIconHandle(halfIcon());
        const StdPicture picture{StdPicture::vbPicTypeIcon, icon};
        Surface dest(filled(50, 50, kWhite));
        // Each row's from value must make no difference to the result.
        effects.PaintTransparentStdPic(dest.dc, 1, 2, size.width(), size.height(), &picture,
                                       from.x(), from.y(), rgbToBgr(kRed), 0);
        // DrawIcon draws at the system size: the 8 x 8 icon covers 32 x 32,
        // its left half see-through.
        const QImage result = dest.image();
        // Example: size 6 x 5 gives painted (1, 2, 6, 5), where x - 1 stays below 16, so every
        // pixel stays white. Size 40 x 36 is capped to 32 x 32, and x = 17 to 32 turn green.
        const QRect painted(1, 2, std::min(size.width(), 32), std::min(size.height(), 32));
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                const bool green = painted.contains(x, y) && x - 1 >= 16;
                QCOMPARE(result.pixel(x, y), green ? kGreen : kWhite);
            }
        DestroyIcon(icon);
    }

    void normalPaintingCopiesBitmapsAndStretchesIcons() {
        PaintEffects effects;
        const gdi::HBITMAP bitmap = createBitmapFromImage(framedPicture());
        const StdPicture bitmapPicture{StdPicture::vbPicTypeBitmap, bitmap};
        Surface dest(filled(40, 40, kWhite));
        // Destination (x, y) shows source (x + 1, y + 1), copied at 1:1 and not stretched to 10 x
        // 10. So (4, 4) is frame pixel (5, 5), and (5, 5) falls past the 6 x 6 picture.
        effects.PaintNormalStdPic(dest.dc, 0, 0, 10, 10, &bitmapPicture, 1, 1, 0);
        QImage result = dest.image();
        QCOMPARE(result.pixel(0, 0), kBlue);
        QCOMPARE(result.pixel(2, 1), kRed); // (3, 2) of the picture
        QCOMPARE(result.pixel(3, 3), kBlue);
        QCOMPARE(result.pixel(4, 4), kRed);   // the frame, not stretched
        QCOMPARE(result.pixel(5, 5), kWhite); // beyond the picture
        DeleteObject(bitmap);

        const gdi::HICON icon = createIconHandle(halfIcon());
        const StdPicture iconPicture{StdPicture::vbPicTypeIcon, icon};
        // The 8 x 8 icon is stretched to 16 x 24, two pixels per column and three per row. Its
        // see-through half covers x = 10 to 17, its green half covers x = 18 to 25, and it spans y
        // = 10 to 33.
        effects.PaintNormalStdPic(dest.dc, 10, 10, 16, 24, &iconPicture, 5, 5, 0);
        result = dest.image();
        QCOMPARE(result.pixel(17, 33), kWhite); // see-through half
        QCOMPARE(result.pixel(18, 10), kGreen);
        QCOMPARE(result.pixel(25, 33), kGreen);
        QCOMPARE(result.pixel(26, 34), kWhite);
        DestroyIcon(icon);
    }

    void picturesThatAreNotBitmapsOrIcons_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("type");
        QTest::newRow("no picture object") << false << 0;
        QTest::newRow("empty picture") << true << int(StdPicture::vbPicTypeNone);
        QTest::newRow("metafile") << true << int(StdPicture::vbPicTypeMetafile);
        QTest::newRow("enhanced metafile") << true << int(StdPicture::vbPicTypeEMetafile);
    }
    void picturesThatAreNotBitmapsOrIcons() {
        QFETCH(bool, present);
        QFETCH(int, type);
        PaintEffects effects;
        const gdi::HBITMAP bitmap = createBitmapFromImage(framedPicture());
        // A real bitmap handle goes with every type, so only the type field decides whether
        // painting happens.
        const StdPicture picture{qint16(type), bitmap};
        const StdPicture* source = present ? &picture : nullptr;
        Surface dest(filled(8, 8, kGreen));
        // Transparent painting of such a picture is silent and does nothing. Normal painting
        // raises error 481 and must still leave the destination unchanged.
        effects.PaintTransparentStdPic(dest.dc, 0, 0, 6, 6, source, 0, 0, 0, 0);
        QCOMPARE(dest.image(), filled(8, 8, kGreen));
        try {
            effects.PaintNormalStdPic(dest.dc, 0, 0, 6, 6, source, 0, 0, 0);
            QFAIL("no error raised");
        } catch (const RuntimeError& error) {
            QCOMPARE(error.number(), 481);
        }
        QCOMPARE(dest.image(), filled(8, 8, kGreen));
        DeleteObject(bitmap);
    }

    void onlyTheHalftonePaletteOutlivesACall() {
        const int before = liveObjectCount();
        {
            PaintEffects effects;
            // Building a PaintEffects adds exactly one live object, which outlives its calls.
            QCOMPARE(liveObjectCount(), before + 1);
            const gdi::HBITMAP bitmap = createBitmapFromImage(framedPicture());
            const gdi::HICON icon = createIconHandle(halfIcon());
            const StdPicture bitmapPicture{StdPicture::vbPicTypeBitmap, bitmap};
            const StdPicture iconPicture{StdPicture::vbPicTypeIcon, icon};
            Surface dest(filled(8, 8, kGreen));
            // The count is taken after the test's own bitmap, icon and surface exist, so only
            // objects made by the painters are counted.
            const int ready = liveObjectCount();
            effects.PaintTransparentStdPic(dest.dc, 0, 0, 6, 6, &bitmapPicture, 0, 0, 0, 0);
            effects.PaintTransparentStdPic(dest.dc, 0, 0, 6, 6, &iconPicture, 0, 0, 0, 0);
            effects.PaintNormalStdPic(dest.dc, 0, 0, 6, 6, &bitmapPicture, 0, 0, 0);
            effects.PaintNormalStdPic(dest.dc, 0, 0, 6, 6, &iconPicture, 0, 0, 0);
            QCOMPARE(liveObjectCount(), ready);
            DeleteObject(bitmap);
            DestroyIcon(icon);
        }
        // Destroying the PaintEffects releases its one object.
        QCOMPARE(liveObjectCount(), before);
    }
};

// The test runs under a core application with no GUI; the moc include below supplies the Q_OBJECT
// code for a class defined in this .cpp.
QTEST_GUILESS_MAIN(TestPaintEffects)
#include "tst_painteffects.moc"
