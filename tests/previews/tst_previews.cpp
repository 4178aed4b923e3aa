/*
 * Tests previews in two ways. renderPreviewPicture is called alone on hand-made photo and hair
 * layers. The preview runs are driven by clicking BT_PREVIEW or BT_CORES on a WorkspaceHost, with
 * Fixture supplying settings, numbered hairstyles and a placed photo. A run writes numbered png
 * files into the preview folder and lists them on the preview page. The cases check picture sizes
 * and pixels, the file set after repeated runs, a missing hairstyle, the colour mix, and how
 * refresh handles an empty canvas or a name that is no number.
 */
#include "canvas/Composition.h"
#include "canvas/LayerMerge.h"
#include "canvas/TryOn.h"
#include "colour/ColorsPage.h"
#include "colour/ColourSwatch.h"
#include "colour/TrackBar.h"
#include "common/Error.h"
#include "imaging/ImageIO.h"
#include "library/ContentPaths.h"
#include "library/ThumbnailView.h"
#include "previews/ColourSeries.h"
#include "previews/PreviewPage.h"
#include "previews/PreviewRender.h"
#include "previews/PreviewRuns.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/MainActions.h"
#include "widgets/PageControl.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

const QString kGroup = QStringLiteral("Styles2");
const QString kType = QStringLiteral("Long and Dark");

// The preview runs on a workspace over a content tree with `hairstyles`
// hairstyles of Styles2 / Long and Dark and a photo placed on the canvas.
struct Fixture {
    // Members are destroyed in reverse order, so runs and host go before dialogs and content,
    // which the host was built over.
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<PreviewRuns> runs;

    explicit Fixture(const QList<int>& hairstyles)
    {
        // StylesButton and TypeButton name kGroup and kType, the group and type whose hairstyles a
        // run previews.
        content.writeSettings({QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                               QStringLiteral("PercColorMix=30"),
                               QStringLiteral("IntensityMakeUp=5"),
                               QStringLiteral("StylesButton=") + kGroup,
                               QStringLiteral("TypeButton=") + kType,
                               QStringLiteral("AutoTime=2"), QStringLiteral("SalonName=S"),
                               QStringLiteral("Language=EN")});
        for (int number : hairstyles)
            content.addHairstyle(kGroup, kType, number, QSize(20 + number, 30));
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        WorkspaceHost& h = *host;
        runs = std::make_unique<PreviewRuns>(h.context(), h.pages(), h.previewPage(),
                                             h.colorsPage(), h.tryOn());
        h.start();
        h.tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick,
                                   content.addPhoto(QStringLiteral("client.jpg"), QSize(64, 48)));
    }

    Composition& composition() { return host->composition(); }
    // The button is looked up by object name and must exist, since the returned pointer is used
    // without a check.
    void click(const char* button) { host->actions().button(QLatin1String(button))->click(); }
    QStringList previewFiles() const
    {
        // QDir::Files lists neither folders nor hidden files, and names.sort() then orders them as
        // text, so 10.png comes before 2.png.
        QStringList names = QDir(content.paths().previewFolder()).entryList(QDir::Files);
        names.sort();
        return names;
    }
    QStringList listCaptions() const
    {
        QStringList captions;
        const ThumbnailView* view = host->previewPage().view();
        // Captions are read in view order and left unsorted, so comparing them with numbered()
        // checks number order.
        for (int i = 0; i < view->count(); ++i)
            captions.append(view->item(i).caption);
        return captions;
    }
};

// numbered(1, 3, ".png") gives 1.png, 2.png and 3.png; a from greater than to gives an empty list.
QStringList numbered(int from, int to, const QString& suffix = QString())
{
    QStringList names;
    for (int n = from; n <= to; ++n)
        names.append(QString::number(n) + suffix);
    return names;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Fills the whole image with colour, then clears the last transparentRightColumns columns to fully
// transparent; a 20-wide layer with 10 keeps columns 0 to 9 opaque.
Layer layer(QSize size, QPoint position, QRgb colour, int transparentRightColumns = 0)
{
    Layer result;
    result.image = QImage(size, QImage::Format_ARGB32);
    result.image.fill(colour);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() - transparentRightColumns; x < size.width(); ++x)
            result.image.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    result.position = position;
    return result;
}

} // namespace

class TestPreviews : public QObject {
    Q_OBJECT
private slots:
    void aTurnedHairstyleIsPreviewedTurned();
    void pictureCoversBothLayersScaledToThePhotoWidth_data();
    void pictureCoversBothLayersScaledToThePhotoWidth();
    void hairWithinThePhotoGivesTheMergedPicture();
    void hairstyleRunGivesOnePictureANumberInNumberOrder();
    void aSecondRunLeavesOnlyItsOwnFiles();
    void aMissingHairstyleIsLeftOutAndNamed();
    void colourPreviewMixes45PercentHairWith55PercentSeriesColour();
    void theListIsNotRefreshedWithoutAHairLayer();
    void aPictureNameThatIsNoNumberStopsTheOrdering();
};

void TestPreviews::pictureCoversBothLayersScaledToThePhotoWidth_data()
{
    QTest::addColumn<QSize>("hairSize");
    QTest::addColumn<QPoint>("hairAt");
    QTest::addColumn<int>("transparentColumns");
    QTest::addColumn<QSize>("expected");
    // The photo is 40 x 30.
    QTest::newRow("hair inside the photo") << QSize(10, 10) << QPoint(5, 5) << 0 << QSize(40, 30);
    // Union 50 x 30, scaled to 40 wide: the photo part comes out smaller.
    QTest::newRow("hair sticking out on the right") << QSize(20, 10) << QPoint(30, 0) << 0
                                                    << QSize(40, 24);
    // The union runs from (-10, -10) to (40, 30), which is 50 x 40; scaled to 40 wide by 0.8, that
    // becomes 40 x 32.
    QTest::newRow("hair sticking out above and left") << QSize(20, 20) << QPoint(-10, -10) << 0
                                                      << QSize(40, 32);
    // The transparent part of the hair beyond the photo is trimmed away
    // after scaling: 40 / 50 of the 40 opaque union columns is 32.
    QTest::newRow("transparent hair beyond the photo") << QSize(20, 10) << QPoint(30, 0) << 10
                                                       << QSize(32, 24);
}

void TestPreviews::pictureCoversBothLayersScaledToThePhotoWidth()
{
    QFETCH(QSize, hairSize);
    QFETCH(QPoint, hairAt);
    QFETCH(int, transparentColumns);
    QFETCH(QSize, expected);
    Layer photo = layer(QSize(40, 30), QPoint(0, 0), qRgb(0, 0, 255));
    photo.image = photo.image.convertToFormat(QImage::Format_RGB32);
    const Layer hair = layer(hairSize, hairAt, qRgba(255, 0, 0, 255), transparentColumns);

    const QImage picture = renderPreviewPicture(photo, hair);
    QCOMPARE(picture.size(), expected);
    // The middle of the bottom row is always photo, and nothing is smoothed.
    QCOMPARE(picture.pixel(picture.width() / 2, picture.height() - 1), qRgb(0, 0, 255));
    if (hairAt.x() < 0) // the hair's own corner, and no photo above the photo's top
        QCOMPARE(picture.pixel(0, 0), qRgb(255, 0, 0));
}

void TestPreviews::hairWithinThePhotoGivesTheMergedPicture()
{
    // Half-transparent hair, shown larger than its own size, inside the photo.
    Composition composition;
    composition.photo().image = test::makePhotoImage(QSize(48, 40));
    composition.addHairLayer();
    composition.hair().image = test::makeHairImage(QSize(12, 10), qRgb(200, 120, 30));
    composition.hair().position = QPoint(7, 5);
    // Shown at 30 x 25 from a 12 x 10 image and placed at (7, 5), the hair reaches (37, 30), still
    // inside the 48 x 40 photo, so the picture keeps the photo's size.
    composition.hair().shownWidth = 30;
    composition.hair().shownHeight = 25;

    const QImage picture = renderPreviewPicture(composition.photo(), composition.hair());
    const QImage merged = mergeLayers(composition);
    QCOMPARE(picture.size(), merged.size());
    int worst = 0;
    for (int y = 0; y < merged.height(); ++y) {
        for (int x = 0; x < merged.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = merged.pixel(x, y);
            QCOMPARE(qAlpha(a), 255);
            // worst keeps the largest colour-channel difference over all pixels, while every
            // picture pixel must also be fully opaque.
            worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                          qAbs(qBlue(a) - qBlue(b))});
        }
    }
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst))); // rounding of the blend only
}

void TestPreviews::hairstyleRunGivesOnePictureANumberInNumberOrder()
{
    Fixture f({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // The position and the hidden state are set before the run, so the checks afterwards show that
    // the run keeps the place and makes the hair visible again.
    f.composition().hair().position = QPoint(3, 2);
    f.host->tryOn().hideHairstyle();
    f.click("BT_PREVIEW");

    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(f.previewFiles(), sorted(numbered(1, 12, ".png")));
    QCOMPARE(f.listCaptions(), numbered(1, 12));
    QCOMPARE(f.host->pages().currentIndex(), 4);
    QCOMPARE(f.host->previewPage().styleGroupLabel()->text(), kGroup);
    QCOMPARE(f.host->previewPage().hairTypeLabel()->text(), kType);
    // Each picture is its own hairstyle (20 + n wide, at x = 3 on the photo).
    const QImage seventh = imaging::readImage(f.content.paths().previewFile(7));
    // Hairstyle 7 is 27 wide at x = 3 and ends at 30, inside the 64 x 48 photo, so its picture has
    // the photo's size.
    QCOMPARE(seventh.size(), QSize(64, 48));
    // The canvas ends with the last hairstyle, visible, at the user's place.
    const Layer& hair = f.composition().hair();
    QCOMPARE(hair.image.size(), QSize(32, 30));
    QCOMPARE(hair.position, QPoint(3, 2));
    QVERIFY(hair.visible);
    QCOMPARE(f.composition().currentLayer(), int(Composition::kHairLayer));
    QCOMPARE(f.host->tryOn().currentHairstyleNumber(), QStringLiteral("1"));
}

void TestPreviews::aSecondRunLeavesOnlyItsOwnFiles()
{
    Fixture f({1, 2, 3});
    // Leftovers of several kinds: a numbered picture the run does not make, a text file, a hidden
    // file and a folder.
    f.content.writeFile(QStringLiteral("Preview/25.png"), "left over");
    f.content.writeFile(QStringLiteral("Preview/notes.txt"), "left over");
    f.content.writeFile(QStringLiteral("Preview/.hidden"), "left over");
    QDir(f.content.paths().previewFolder()).mkdir(QStringLiteral("kept"));
    f.click("BT_PREVIEW");
    f.click("BT_PREVIEW");
    QCOMPARE(f.previewFiles(), sorted(numbered(1, 3, ".png")));
    QVERIFY(QDir(f.content.paths().previewFolder() + QStringLiteral("/kept")).exists());
    // Checked directly, because previewFiles() never lists hidden files.
    QVERIFY(!QFile::exists(f.content.paths().previewFolder() + QStringLiteral("/.hidden")));

    // A preview folder removed by hand is made again rather than failing every picture.
    QVERIFY(QDir(f.content.paths().previewFolder()).removeRecursively());
    f.click("BT_PREVIEW");
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(f.previewFiles(), sorted(numbered(1, 3, ".png")));
}

void TestPreviews::aMissingHairstyleIsLeftOutAndNamed()
{
    // The list holds three hairstyles, but number 3 has no picture.
    Fixture f({1, 2, 4});
    f.click("BT_PREVIEW");
    QCOMPARE(f.previewFiles(), sorted({QStringLiteral("1.png"), QStringLiteral("2.png")}));
    QCOMPARE(f.listCaptions(), numbered(1, 2));
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().startsWith(QStringLiteral("Hairstyle 3 left out: ")),
             qPrintable(f.dialogs.errors.first()));
    // The hair left on the canvas is 22 wide, which is hairstyle 2, the last one that produced a
    // picture.
    QCOMPARE(f.composition().hair().image.size(), QSize(22, 30)); // hairstyle 2
}

void TestPreviews::colourPreviewMixes45PercentHairWith55PercentSeriesColour()
{
    Fixture f({1});
    const QRgb own = qRgb(100, 60, 200);
    QImage flatHair(20, 30, QImage::Format_ARGB32);
    flatHair.fill(own);
    f.composition().hair().image = flatHair;
    f.composition().setHairSnapshot(flatHair);
    f.composition().hair().position = QPoint(4, 4);
    f.host->tryOn().hideHairstyle();
    TrackBar* level = f.host->colorsPage().colourMixLevel();
    // The bar is moved to 70, yet the pictures use a 45 / 55 mix, and afterwards the bar must read
    // 70 again.
    level->setValue(70);
    f.click("BT_CORES");

    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(f.previewFiles(), sorted(numbered(1, 15, ".png")));
    QCOMPARE(f.listCaptions(), numbered(1, 15));
    // Whole-number mix, halves to even: (own * 45 + colour * 55) / 100.
    auto mix = [](int ownChannel, int colourChannel) {
        const int sum = ownChannel * 45 + colourChannel * 55;
        const int whole = sum / 100;
        const int rest = sum % 100;
        // Round half to even: a rest of exactly 50 rounds up only when whole is odd, so 9550 gives
        // 96 but 5050 stays 50.
        return rest > 50 || (rest == 50 && whole % 2 == 1) ? whole + 1 : whole;
    };
    for (int k = 1; k <= 15; ++k) {
        const QImage picture = imaging::readImage(f.content.paths().previewFile(k));
        const QRgb series = toQColor(kColourPreviewSeries[k - 1]).rgb();
        // Pixel (10, 10) lies inside the flat, opaque hair, which covers (4, 4) to (23, 33), so it
        // is a pure mix.
        QCOMPARE(picture.pixel(10, 10), qRgb(mix(qRed(own), qRed(series)),
                                              mix(qGreen(own), qGreen(series)),
                                              mix(qBlue(own), qBlue(series))));
    }
    // Afterwards: the hair in colour 15, shown, the bar back at its value.
    QCOMPARE(level->value(), 70);
    QCOMPARE(f.host->colorsPage().resultSwatch()->colour(), toQColor(kColourPreviewSeries[14]));
    // With 10 for every colour channel the mix is (50, 32, 96), because the sums 5050, 3250 and
    // 9550 all end on a tie of 50.
    QCOMPARE(f.composition().hair().image.pixel(0, 0), qRgb(mix(100, 10), mix(60, 10), mix(200, 10)));
    QVERIFY(f.composition().hair().visible);
    QCOMPARE(f.composition().hairSnapshot(), flatHair);
}

void TestPreviews::theListIsNotRefreshedWithoutAHairLayer()
{
    // Settings exist but there are no hairstyles, no start and no hair layer, so the picture
    // written straight into the preview folder must not be listed.
    TempContent content;
    content.writeDefaultSettings();
    ScriptedDialogs dialogs;
    WorkspaceHost host(content.paths(), dialogs);
    PreviewRuns runs(host.context(), host.pages(),
                     host.previewPage(), host.colorsPage(), host.tryOn());
    imaging::writeImage(content.paths().previewFile(1), test::makeHairImage(QSize(8, 8)));
    host.previewPage().refresh();
    QCOMPARE(host.previewPage().view()->count(), 0);
}

void TestPreviews::aPictureNameThatIsNoNumberStopsTheOrdering()
{
    Fixture f({1, 2});
    f.click("BT_PREVIEW");
    // extra.png is a real picture whose name is no number, and 3.png holds no picture at all;
    // refresh must then throw Error.
    imaging::writeImage(f.content.paths().previewFolder() + QStringLiteral("/extra.png"),
                        test::makeHairImage(QSize(8, 8)));
    f.content.writeFile(QStringLiteral("Preview/3.png"), "not a picture");
    QVERIFY_THROWS_EXCEPTION(Error, f.host->previewPage().refresh());
    // The items added so far stay listed; the unreadable file is not among them.
    QCOMPARE(sorted(f.listCaptions()), sorted({"1", "2", "extra"}));
}

void TestPreviews::aTurnedHairstyleIsPreviewedTurned()
{
    Layer photo;
    photo.image = QImage(40, 30, QImage::Format_RGB32);
    photo.image.fill(QColor(100, 100, 100));
    Layer hair;
    hair.image = QImage(20, 20, QImage::Format_ARGB32);
    hair.image.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            hair.image.setPixelColor(x, y, QColor(255, 0, 0));
    // The hair spans columns 10 to 29 and rows 5 to 24 inside the 40 x 30 photo, and a square
    // turned a quarter keeps its box, so the picture stays 40 x 30.
    hair.position = QPoint(10, 5);
    hair.angle = -90; // the left half turned to the bottom
    const QImage picture = renderPreviewPicture(photo, hair);
    QCOMPARE(picture.size(), QSize(40, 30));
    // Row 21 lies below the hair's middle row 15, where the red half lands; row 9 lies above it,
    // where the turned transparent half lets the grey photo through.
    QCOMPARE(picture.pixelColor(20, 21), QColor(255, 0, 0));
    QCOMPARE(picture.pixelColor(20, 9), QColor(100, 100, 100));
}

QTEST_MAIN(TestPreviews)
#include "tst_previews.moc"
