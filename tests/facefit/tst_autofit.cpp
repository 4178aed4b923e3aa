#include "PortraitPainter.h"

#include "app/MainWindow.h"
#include "canvas/Composition.h"
#include "canvas/TryOn.h"
#include "facefit/FaceFinder.h"
#include "facefit/FaceFit.h"
#include "facefit/FaceSidecar.h"
#include "facefit/HairFitter.h"
#include "gallery/GalleryController.h"
#include "gallery/GalleryFolder.h"
#include "gallery/GalleryPage.h"
#include "imaging/ImageIO.h"
#include "library/StylesPage.h"
#include "library/ThumbnailView.h"
#include "settings/PreferencesDialog.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "widgets/MainActions.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;

namespace {

const QString kGroup = QStringLiteral("Styles2");
const QString kType = QStringLiteral("Long and Dark");
const QString kPerson = QStringLiteral("Ana");
const QString kNoFace = QStringLiteral("No face was found on this photo: place the hairstyle by hand.");

// Two hairstyles of different sizes, each with the face box it was drawn around.
const QSize kHairSize[] = {QSize(300, 360), QSize(240, 400)};
const QRect kHairBox[] = {QRect(90, 110, 120, 140), QRect(50, 120, 140, 150)};

struct Fixture {
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    explicit Fixture(const QString& autoFitLine = QStringLiteral("AutoFit=1"))
    {
        QStringList settings{"Version=1.0", "ThumbsSize=185", "PercColorMix=30", "IntensityMakeUp=5",
                             "StylesButton=" + kGroup, "TypeButton=" + kType, "AutoTime=2",
                             "SalonName=S", "Language=EN"};
        if (!autoFitLine.isEmpty())
            settings.append(autoFitLine);
        content.writeSettings(settings);
        for (int i = 0; i < 2; ++i) {
            content.addHairstyle(kGroup, kType, i + 1, kHairSize[i]);
            writeFaceSidecar(hairstyle(i + 1), kHairBox[i]);
        }
        // Drawn as the demo draws its clients, written through the JPEG codec.
        for (int i = 0; i < 2; ++i)
            imaging::writeImage(portrait(i), demo::paintPortrait(demo::demoPortraits().at(i)),
                                imaging::WriteOptions{92});
        const QImage plain = test::makePhotoImage(QSize(500, 400));
        imaging::writeImage(facelessPhoto(), plain);
        QDir().mkdir(content.paths().personFolder(kPerson));
        window = std::make_unique<MainWindow>(content.paths(), dialogs);
        window->formActivate();
    }

    QString hairstyle(int number) const { return content.paths().hairstyleFile(kGroup, kType, number); }
    QString portrait(int index) const
    {
        return content.paths().photosFolder() + QStringLiteral("/client%1.jpg").arg(index);
    }
    QString facelessPhoto() const { return content.paths().photosFolder() + QStringLiteral("/wall.png"); }
    Composition& composition() { return window->assembly().composition(); }
    HairFitter& fitter() { return window->assembly().workspace().hairFitter(); }
    QAction* action(const char* name) { return window->assembly().actions().action(QLatin1String(name)); }

    void pick(const QString& photo)
    {
        window->assembly().tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick, photo);
    }
    // The face on the canvas's photo, found again here, in canvas pixels.
    CanvasFace face()
    {
        const std::optional<FoundFace> found = FaceFinder().find(composition().photo().image);
        return found ? faceOnCanvas(*found, composition().photo()) : CanvasFace{};
    }
    // The stylist drags and resizes the hairstyle; the release recomputes the ratios.
    void moveHair(const QRect& rect)
    {
        Layer& hair = composition().hair();
        hair.position = rect.topLeft();
        hair.shownWidth = rect.width();
        hair.shownHeight = rect.height();
        composition().recomputeHairRatios();
        composition().notifyChanged();
    }
};

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// With the photo's eyes found, the hair's eyes (from its sidecar, else from
// its face box) as shown lie on them, within a pixel and a half (whole
// pixels of size and place); without them, the hair's face box as shown
// sits on the face, centres and widths within a pixel. Either way the
// ratios are those of the shown size.
void verifyFitted(Composition& composition, const CanvasFace& face, const QRect& hairBox,
                  bool ratiosFollow = true, const std::optional<EyePair>& hairEyes = std::nullopt)
{
    QVERIFY(face.box.isValid());
    const Layer& hair = composition.hair();
    const double sx = double(hair.shownWidth) / hair.image.width();
    const double sy = double(hair.shownHeight) / hair.image.height();
    if (face.eyes) {
        const EyePair laid = hairEyes.value_or(eyesInFaceBox(hairBox)).mapped(hair.imageToCanvas());
        QVERIFY2(distance(laid.left, face.eyes->left) <= 1.5 && distance(laid.right, face.eyes->right) <= 1.5,
                 qPrintable(QStringLiteral("eyes laid at %1,%2 %3,%4")
                                .arg(laid.left.x()).arg(laid.left.y()).arg(laid.right.x()).arg(laid.right.y())));
    } else {
        QVERIFY(!hair.turned());
        const QPointF centre(hair.position.x() + (hairBox.x() + hairBox.width() / 2.0) * sx,
                             hair.position.y() + (hairBox.y() + hairBox.height() / 2.0) * sy);
        QVERIFY2(std::abs(centre.x() - face.box.center().x()) <= 1.0, qPrintable(QString::number(centre.x())));
        QVERIFY2(std::abs(centre.y() - face.box.center().y()) <= 1.0, qPrintable(QString::number(centre.y())));
        QVERIFY(std::abs(hairBox.width() * sx - face.box.width()) <= 1.0);
    }
    if (!ratiosFollow)
        return;
    QCOMPARE(composition.hairWidthRatio(), sx);
    QCOMPARE(composition.hairHeightRatio(), sy);
}

} // namespace

class TestAutoFit : public QObject {
    Q_OBJECT
private slots:
    void photoPickAndEachNextHairstyleAreFitted();
    void withoutAutoFitThePlacementIsAsBefore_data();
    void withoutAutoFitThePlacementIsAsBefore();
    void aFacelessPhotoKeepsThePlacementSilently();
    void fitToFaceOnDemand();
    void fitToFaceWithoutAFaceChangesNothing();
    void flippedHairIsFittedByItsMirroredBox();
    void reopeningAGalleryItemNeverRefits();
    void rememberFitCarriesToTheNextClient();
    void aLeaningClientGetsTurnedHair();
    void rememberFitOfAReadOnlyCatalogueGoesToTheUserRoot();
    void preferencesSwitchTheFitAtOnce();
    void hairstylePreviewRunIsFitted();
};

void TestAutoFit::photoPickAndEachNextHairstyleAreFitted()
{
    Fixture f;
    f.pick(f.portrait(0));
    QVERIFY(f.dialogs.messages.isEmpty());
    const CanvasFace face = f.face();
    QVERIFY(face.eyes);
    verifyFitted(f.composition(), face, kHairBox[0]);

    f.window->assembly().tryOn().ApplyHairstyle(f.hairstyle(2));
    verifyFitted(f.composition(), face, kHairBox[1]);
    // One search for the photo, however many hairstyles.
    QCOMPARE(f.fitter().faceSearches(), 1);

    f.pick(f.portrait(1));
    verifyFitted(f.composition(), f.face(), kHairBox[0]);
    QCOMPARE(f.fitter().faceSearches(), 2);
}

void TestAutoFit::withoutAutoFitThePlacementIsAsBefore_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("absent") << QString();
    QTest::newRow("off") << QStringLiteral("AutoFit=0");
    QTest::newRow("not a switch") << QStringLiteral("AutoFit=yes");
}

void TestAutoFit::withoutAutoFitThePlacementIsAsBefore()
{
    QFETCH(QString, line);
    Fixture f(line);
    QVERIFY(!f.fitter().autoFit());
    f.pick(f.portrait(0));
    QCOMPARE(f.composition().hair().shownRect(), QRect(QPoint(0, 0), kHairSize[0]));
    f.window->assembly().tryOn().ApplyHairstyle(f.hairstyle(2));
    QCOMPARE(f.composition().hair().shownRect(), QRect(QPoint(0, 0), kHairSize[1]));
    // Nothing was searched, so no cascade was read.
    QCOMPARE(f.fitter().faceSearches(), 0);
}

void TestAutoFit::aFacelessPhotoKeepsThePlacementSilently()
{
    Fixture f;
    f.pick(f.facelessPhoto());
    QCOMPARE(f.composition().hair().shownRect(), QRect(QPoint(0, 0), kHairSize[0]));
    f.window->assembly().tryOn().ApplyHairstyle(f.hairstyle(2));
    QCOMPARE(f.composition().hair().shownRect(), QRect(QPoint(0, 0), kHairSize[1]));
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.fitter().faceSearches(), 1);
}

void TestAutoFit::fitToFaceOnDemand()
{
    Fixture f(QStringLiteral("AutoFit=0"));
    f.pick(f.portrait(0));
    QVERIFY(f.action("FitToFace1")->isEnabled());
    QVERIFY(f.window->assembly().actions().button(QStringLiteral("BT_FIT"))->isEnabled());
    f.window->assembly().actions().button(QStringLiteral("BT_FIT"))->click();
    verifyFitted(f.composition(), f.face(), kHairBox[0]);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestAutoFit::fitToFaceWithoutAFaceChangesNothing()
{
    Fixture f(QStringLiteral("AutoFit=0"));
    f.pick(f.facelessPhoto());
    const QRect byHand(17, 23, 150, 180);
    f.moveHair(byHand);
    const double ratio = f.composition().hairWidthRatio();
    f.action("FitToFace1")->trigger();
    QCOMPARE(f.dialogs.messageTexts(), QStringList{kNoFace});
    QCOMPARE(f.dialogs.messages.first().kind, MessageKind::Information);
    QCOMPARE(f.composition().hair().shownRect(), byHand);
    QCOMPARE(f.composition().hairWidthRatio(), ratio);

    // The Portuguese interface says it in Portuguese.
    f.window->assembly().state().portuguese = true;
    f.dialogs.messages.clear();
    f.action("FitToFace1")->trigger();
    QCOMPARE(f.dialogs.messageTexts(),
             QStringList{QString::fromUtf8("Nenhum rosto foi encontrado nesta foto: ajuste o cabelo à mão.")});
}

void TestAutoFit::flippedHairIsFittedByItsMirroredBox()
{
    Fixture f;
    f.pick(f.portrait(0));
    f.action("Flip1")->trigger();
    f.moveHair(QRect(0, 0, 100, 120));
    f.action("FitToFace1")->trigger();
    const QRect box = kHairBox[0];
    verifyFitted(f.composition(), f.face(),
                 QRect(kHairSize[0].width() - box.right() - 1, box.y(), box.width(), box.height()));
}

void TestAutoFit::reopeningAGalleryItemNeverRefits()
{
    Fixture f;
    f.pick(f.portrait(0));
    const QRect byHand(40, 30, 260, 312);
    f.moveHair(byHand);
    QComboBox* persons = f.window->assembly().galleryPage().personList();
    persons->setCurrentIndex(persons->findText(kPerson));
    f.window->assembly().actions().button(QStringLiteral("BT_GALLERY"))->click();
    QVERIFY(f.dialogs.errors.isEmpty());
    // A second item without a layer file: reopened as the photo, with the
    // carried scale.
    GalleryFolder folder(f.content.paths(), kPerson);
    folder.savePicture(imaging::readImage(f.portrait(1)), 1);
    f.window->assembly().galleryController().RefrescaGaleria(kPerson);

    f.pick(f.portrait(1)); // somewhere else meanwhile
    ThumbnailView* items = f.window->assembly().galleryPage().view();
    QCOMPARE(items->count(), 2);
    const int withLayers = QFileInfo(items->item(0).path).fileName() == QLatin1String("1.png") ? 0 : 1;
    f.window->assembly().galleryController().reopenItem(withLayers);
    QCOMPARE(f.composition().hair().shownRect(), byHand);

    // The reopened hair is not the hairstyle laid before it: Remember Fit
    // writes nothing for that one, and F7 estimates from the hair itself.
    const QByteArray sidecar = [&] {
        QFile file(faceSidecarPath(f.hairstyle(1)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    f.action("RememberFit1")->trigger();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().kind, MessageKind::Information);
    QFile after(faceSidecarPath(f.hairstyle(1)));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), sidecar);
    f.dialogs.messages.clear();

    f.moveHair(QRect(5, 6, 150, 180));
    f.window->assembly().galleryController().reopenItem(1 - withLayers);
    QVERIFY(f.composition().hasHairLayer());
    QCOMPARE(f.composition().hair().shownRect(), QRect(0, 0, 150, 180));
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestAutoFit::rememberFitCarriesToTheNextClient()
{
    Fixture f;
    f.pick(f.portrait(0));
    const CanvasFace face = f.face();
    // The stylist sets it lower and a little wider than the fit did.
    const QRect fitted = f.composition().hair().shownRect();
    const QRect byHand(fitted.x() - 6, fitted.y() + 14, fitted.width() + 12,
                       fitted.height() + 14);
    f.moveHair(byHand);
    QStatusBar* status = f.window->statusBar();
    QVERIFY(!status->isVisibleTo(f.window.get()));
    f.action("RememberFit1")->trigger();
    QVERIFY(f.dialogs.messages.isEmpty());
    // No box to click away, but a note that it worked.
    QCOMPARE(status->currentMessage(), QStringLiteral("Fit remembered for hairstyle 1"));
    QVERIFY(status->isVisibleTo(f.window.get()));
    status->clearMessage();
    QVERIFY(!status->isVisibleTo(f.window.get()));

    const HairstyleSidecar remembered = sidecarFromPlacement(face, f.composition().hair());
    const std::optional<HairstyleSidecar> stored = readSidecar(f.hairstyle(1), kHairSize[0]);
    QVERIFY(stored && stored->eyes);
    QCOMPARE(stored->face, remembered.face);
    QVERIFY(distance(stored->eyes->left, remembered.eyes->left) <= 0.71);
    QVERIFY(distance(stored->eyes->right, remembered.eyes->right) <= 0.71);
    // The same hairstyle on the next client sits the remembered way.
    f.pick(f.portrait(1));
    verifyFitted(f.composition(), f.face(), stored->face, true, stored->eyes);
    // Back on the first client it comes back where the stylist put it.
    f.pick(f.portrait(0));
    const QRect again = f.composition().hair().shownRect();
    QVERIFY(std::abs(again.x() - byHand.x()) <= 2 && std::abs(again.y() - byHand.y()) <= 2);
    QVERIFY(std::abs(again.width() - byHand.width()) <= 2);
}

// A client leaning her head: the hairstyle is turned so that its eyes lie
// on hers; a fit remembered on her is kept in the upright picture's pixels
// and serves the next, upright client; Flip mirrors the turn.
void TestAutoFit::aLeaningClientGetsTurnedHair()
{
    Fixture f;
    demo::PortraitDesign leaning = demo::demoPortraits().at(1);
    leaning.tilt = 12;
    const QString path = f.content.paths().photosFolder() + QStringLiteral("/leaning.jpg");
    imaging::writeImage(path, demo::paintPortrait(leaning), imaging::WriteOptions{92});
    f.pick(path);
    const CanvasFace face = f.face();
    QVERIFY(face.eyes);
    verifyFitted(f.composition(), face, kHairBox[0]);
    QVERIFY2(std::abs(f.composition().hair().angle - 12) <= 3,
             qPrintable(QString::number(f.composition().hair().angle)));

    f.action("RememberFit1")->trigger();
    QVERIFY(f.dialogs.messages.isEmpty());
    const std::optional<HairstyleSidecar> stored = readSidecar(f.hairstyle(1), kHairSize[0]);
    QVERIFY(stored && stored->eyes);
    // Upright in the picture: the remembered eyes are level as the picture's own were.
    const EyePair drawn = eyesInFaceBox(kHairBox[0]);
    QVERIFY(distance(stored->eyes->left, drawn.left) <= 1.5 && distance(stored->eyes->right, drawn.right) <= 1.5);
    QVERIFY(std::abs(stored->face.width() - kHairBox[0].width()) <= 0.1 * kHairBox[0].width());

    const double angle = f.composition().hair().angle;
    f.action("Flip1")->trigger();
    QCOMPARE(f.composition().hair().angle, -angle);
    f.action("Flip1")->trigger();
    QCOMPARE(f.composition().hair().angle, angle);

    // Added to the gallery and reopened, the hair comes back turned.
    const Layer fitted = f.composition().hair();
    QComboBox* persons = f.window->assembly().galleryPage().personList();
    persons->setCurrentIndex(persons->findText(kPerson));
    f.window->assembly().actions().button(QStringLiteral("BT_GALLERY"))->click();
    QVERIFY(f.dialogs.errors.isEmpty());
    f.composition().hair().angle = 0;
    f.window->assembly().galleryController().reopenItem(0);
    QCOMPARE(f.composition().hair().angle, fitted.angle);
    QCOMPARE(f.composition().hair().shownRect(), fitted.shownRect());

    f.pick(f.portrait(1));
    QVERIFY(std::abs(f.composition().hair().angle) < 5);
    verifyFitted(f.composition(), f.face(), stored->face, true, stored->eyes);
}

// The shipped catalogue cannot be written: its style group is a link into
// a folder where the sidecar's name is taken. The fit is kept in the user's
// content root, read before the shipped sidecar, and the catalogue is left
// as it was. Where neither place takes it, the error says so.
void TestAutoFit::rememberFitOfAReadOnlyCatalogueGoesToTheUserRoot()
{
    Fixture f;
    QTemporaryDir package;
    const QString shipped = package.filePath(QStringLiteral("Styles2"));
    const QString group = f.content.root() + kGroup;
    QVERIFY(QDir().rename(group, shipped));
    QVERIFY(QFile::link(shipped, group));
    const QString sidecar = faceSidecarPath(f.hairstyle(2));
    QVERIFY(QFile::remove(sidecar));
    QVERIFY(QDir().mkdir(sidecar)); // a folder where the file goes
    const QString shippedType = shipped + QLatin1Char('/') + kType;
    const QStringList before = QDir(shippedType).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    f.pick(f.portrait(0));
    f.window->assembly().tryOn().ApplyHairstyle(f.hairstyle(2));
    const QRect fitted = f.composition().hair().shownRect();
    f.moveHair(fitted.translated(5, 9));
    f.action("RememberFit1")->trigger();
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messageTexts().join(QLatin1Char('\n'))));
    QCOMPARE(QDir(shippedType).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    const QString kept = rememberedSidecarPath(f.content.root(), f.hairstyle(2));
    QCOMPARE(kept, f.content.root() + QStringLiteral("Fits/") + kGroup + QLatin1Char('/') + kType
                       + QStringLiteral("/2.fit"));
    QVERIFY(QFileInfo(kept).isFile());

    // Read before the catalogue's own: the next client gets it.
    const std::optional<HairstyleSidecar> stored =
        readSidecar(f.hairstyle(2), kHairSize[1], f.content.root());
    QVERIFY(stored);
    f.pick(f.portrait(1));
    f.window->assembly().tryOn().ApplyHairstyle(f.hairstyle(2));
    verifyFitted(f.composition(), f.face(), stored->face, true, stored->eyes);

    // A writable hairstyle keeps its sidecar beside it.
    f.window->assembly().tryOn().ApplyHairstyle(f.hairstyle(1));
    f.moveHair(f.composition().hair().shownRect().translated(-4, 3));
    f.action("RememberFit1")->trigger();
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(QFileInfo(rememberedSidecarPath(f.content.root(), f.hairstyle(1))).path().endsWith(kType));
    QVERIFY(!QFileInfo::exists(rememberedSidecarPath(f.content.root(), f.hairstyle(1))));
    QVERIFY(readSidecar(f.hairstyle(1), kHairSize[0])->eyes);

    // Neither place takes it: a clear error, nothing changed.
    f.window->assembly().tryOn().ApplyHairstyle(f.hairstyle(2));
    QVERIFY(QFile::remove(kept));
    QVERIFY(QDir(f.content.root() + QStringLiteral("Fits/") + kGroup).removeRecursively());
    QVERIFY(QDir(f.content.root() + QStringLiteral("Fits")).removeRecursively());
    f.content.writeFile(QStringLiteral("Fits"), "a file where the folder goes");
    f.moveHair(f.composition().hair().shownRect().translated(3, 4));
    f.action("RememberFit1")->trigger();
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.window->statusBar()->currentMessage().isEmpty());
    QVERIFY2(f.dialogs.errors.first().contains(QStringLiteral("could not be remembered")),
             qPrintable(f.dialogs.errors.first()));
    QVERIFY(QFileInfo(sidecar).isDir());

    // Hair dragged far off the face is no fit to keep.
    f.moveHair(QRect(-2000, -2000, 40, 40));
    f.action("RememberFit1")->trigger();
    QCOMPARE(f.dialogs.errors.size(), 2);
}

void TestAutoFit::preferencesSwitchTheFitAtOnce()
{
    Fixture f{QString()};
    SettingsFile settings(f.content.paths().settingsFile());
    PreferencesDialog preferences(PreferencesDialog::Setup{settings, f.dialogs, false, {}},
                                  f.window.get());
    f.window->setPreferencesDialog(&preferences);
    auto* box = preferences.findChild<QCheckBox*>(QStringLiteral("cbAutoFit"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Fit each hairstyle to the face"));
    QVERIFY(!box->isChecked());

    box->setChecked(true);
    preferences.findChild<QPushButton*>(QStringLiteral("BT_GRAVAR"))->click();
    QCOMPARE(settings.read(QStringLiteral("AutoFit")), QStringLiteral("1"));
    QVERIFY(f.fitter().autoFit());
    f.pick(f.portrait(0));
    verifyFitted(f.composition(), f.face(), kHairBox[0]);

    box->setChecked(false);
    preferences.findChild<QPushButton*>(QStringLiteral("BT_GRAVAR"))->click();
    QCOMPARE(settings.read(QStringLiteral("AutoFit")), QStringLiteral("0"));
    QVERIFY(!f.fitter().autoFit());
    f.moveHair(QRect(0, 0, 10, 12));
    f.window->assembly().tryOn().ApplyHairstyle(f.hairstyle(2));
    QCOMPARE(f.composition().hair().position, QPoint(0, 0));

    // A dialog opened on the file now shows the switch as saved.
    PreferencesDialog reopened(PreferencesDialog::Setup{settings, f.dialogs, true, {}});
    auto* again = reopened.findChild<QCheckBox*>(QStringLiteral("cbAutoFit"));
    QVERIFY(!again->isChecked());
    QCOMPARE(again->text(), QStringLiteral("Ajustar cada penteado ao rosto"));
}

void TestAutoFit::hairstylePreviewRunIsFitted()
{
    Fixture f;
    f.pick(f.portrait(0));
    f.moveHair(QRect(0, 0, 50, 60));
    const double ratio = f.composition().hairWidthRatio();
    f.action("PreviewHaistyles1")->trigger();
    QVERIFY(f.dialogs.errors.isEmpty());
    // The canvas ends with the last hairstyle, fitted as its preview was;
    // the run leaves the ratios as they were.
    QCOMPARE(f.composition().hair().image.size(), kHairSize[1]);
    verifyFitted(f.composition(), f.face(), kHairBox[1], false);
    QCOMPARE(f.composition().hairWidthRatio(), ratio);
    QVERIFY(QFileInfo::exists(f.content.paths().previewFile(1)));
}

QTEST_MAIN(TestAutoFit)
#include "tst_autofit.moc"
