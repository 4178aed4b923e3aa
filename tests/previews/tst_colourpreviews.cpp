/*
 * Drives renderColourPreviews once per colour mode, each time over a freshly built scene. Every
 * written preview file is rebuilt independently: the same photo is rendered with the hair snapshot
 * passed through naturalColour or mixFlatColour at kColourPreviewLevel. The last checks confirm
 * that a run leaves the hair layer current, with the fifteenth colour on it, and leaves the
 * snapshot unchanged.
 */
#include "canvas/Composition.h"
#include "colour/NaturalColour.h"
#include "colour/Recolour.h"
#include "imaging/ImageIO.h"
#include "previews/ColourSeries.h"
#include "previews/PreviewRender.h"
#include "support/TempContent.h"

#include <QTest>

using namespace morvane;
using morvane::test::TempContent;

namespace {

// The photo with a 20 x 30 hairstyle inside it whose lightness runs down
// its rows, with the hair layer's snapshot taken and the photo current.
void makeScene(Composition& composition)
{
    composition.photo().image = test::makePhotoImage(QSize(64, 48));
    composition.addHairLayer();
    QImage hair(20, 30, QImage::Format_ARGB32);
    // The two leftmost columns are fully transparent and the colour grows down the rows, from (60,
    // 40, 25) in row 0 to (205, 156, 112) in row 29, so the hair spans a range of lightness to
    // recolour.
    for (int y = 0; y < hair.height(); ++y)
        for (int x = 0; x < hair.width(); ++x)
            hair.setPixel(x, y, qRgba(60 + 5 * y, 40 + 4 * y, 25 + 3 * y, x < 2 ? 0 : 255));
    composition.hair().image = hair;
    composition.hair().position = QPoint(4, 4);
    composition.setHairSnapshot(hair);
    composition.setCurrentLayer(Composition::kPhotoLayer);
}

QImage recoloured(const QImage& hair, ColourValue colour, ColourMode mode)
{
    return mode == ColourMode::Natural ? naturalColour(hair, colour, kColourPreviewLevel)
                                       : mixFlatColour(hair, colour, kColourPreviewLevel);
}

} // namespace

class TestColourPreviews : public QObject {
    Q_OBJECT
private slots:
    void eachPictureIsTheHairInTheModeSet();
};

// Both runs write fifteen pictures, each the photo with the snapshot
// recoloured in the mode's own way; the natural ones differ from the mixed.
void TestColourPreviews::eachPictureIsTheHairInTheModeSet()
{
    TempContent content;
    std::vector<QImage> mixed;
    // Mix runs first, so its pictures are already stored when the Natural run compares against
    // them.
    for (const ColourMode mode : {ColourMode::Mix, ColourMode::Natural}) {
        Composition composition;
        makeScene(composition);
        const QImage snapshot = composition.hairSnapshot();
        renderColourPreviews(content.paths(), composition, mode);

        for (int k = 1; k <= 15; ++k) {
            // Preview files are numbered from 1, while the series is indexed from 0.
            const ColourValue colour = kColourPreviewSeries[size_t(k - 1)];
            // Both sides are converted to RGB32, so only colour is compared, not alpha or image
            // format.
            const QImage picture = imaging::readImage(content.paths().previewFile(k))
                                       .convertToFormat(QImage::Format_RGB32);
            Layer hair = composition.hair();
            hair.image = recoloured(snapshot, colour, mode);
            QCOMPARE(picture, renderPreviewPicture(composition.photo(), hair)
                                  .convertToFormat(QImage::Format_RGB32));
            if (mode == ColourMode::Mix)
                mixed.push_back(picture);
            else
                QVERIFY(picture != mixed[size_t(k - 1)]);
        }
        QCOMPARE(composition.currentLayer(), int(Composition::kHairLayer));
        // Index 14 is the fifteenth and last colour of the series.
        QCOMPARE(composition.hair().image, recoloured(snapshot, kColourPreviewSeries[14], mode));
        QCOMPARE(composition.hairSnapshot(), snapshot);
    }
}

QTEST_GUILESS_MAIN(TestColourPreviews)
#include "tst_colourpreviews.moc"
