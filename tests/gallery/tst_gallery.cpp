/*
 * Qt Test suite for the gallery. It covers making person folders through a scripted dialog, saving
 * the try-on canvas as numbered picture and layer-file pairs, and reopening those items after a
 * restart. It also covers broken items, deleting items and whole folders, and Save As. Each test
 * first fills a TempContent tree with Fixture::prepare and only then builds a Fixture, whose
 * WorkspaceHost starts over that tree. Every dialog answer (dialogScripts, answers, saveChoices)
 * is queued on ScriptedDialogs before the action that opens the dialog. What was shown is then
 * read back from errors, messages and saveRequests.
 */
#include "canvas/Composition.h"
#include "canvas/TryOn.h"
#include "gallery/GalleryController.h"
#include "gallery/GalleryFolder.h"
#include "gallery/GalleryPage.h"
#include "gallery/HiddenText.h"
#include "gallery/LayerFile.h"
#include "gallery/NewFolderDialog.h"
#include "gallery/PlacementText.h"
#include "imaging/ImageIO.h"
#include "library/PhotosPage.h"
#include "library/StylesPage.h"
#include "library/ThumbnailView.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/MainActions.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

// The same group and type are written into the settings and used for the three hairstyles, so the
// two agree.
const QString kGroup = QStringLiteral("Styles2");
const QString kType = QStringLiteral("Long and Dark");
// The one person folder prepare creates; openPerson and personPath default to it.
const QString kPerson = QStringLiteral("Ana");

// Ready-made broken gallery files live under the gallery subfolder of the directory named by
// MORVANE_TEST_DATA.
QString fixture(const QString& name)
{
    return qEnvironmentVariable("MORVANE_TEST_DATA") + QStringLiteral("/gallery/") + name;
}

// Sorted so comparisons do not depend on directory order; hidden files are left out because
// QDir::Hidden is not in the filter.
QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The New Gallery Folder dialog answered: OK with a name, Cancel, or its close box.
std::function<int(QDialog&)> typeAndPress(const QString& name, const QString& button)
{
    // Name and button are captured by value, so the script outlives the caller's strings; the text
    // is set before the click so OK sees the name, and the dialog's result code is returned as the
    // scripted answer.
    return [name, button](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(name);
        if (button == QLatin1String("close"))
            dialog.close();
        else
            dialog.findChild<QPushButton*>(button)->click();
        return dialog.result();
    };
}

// A content tree with three hairstyles of different sizes, a photo and a
// person folder, and the gallery commands on a workspace over it, its start
// values taken.
struct Fixture {
    // Not owned: the TempContent must outlive the Fixture.
    TempContent& content;
    // Declared before host, which is built over it, so it is destroyed after the host.
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    // Declared after host, so it is destroyed first, while the host pages it was built over still
    // exist.
    std::unique_ptr<GalleryController> controller;

    explicit Fixture(TempContent& tree) : content(tree)
    {
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        WorkspaceHost& h = *host;
        controller = std::make_unique<GalleryController>(
            h.context(), h.pages(), h.galleryPage(), h.photosPage(), h.tryOn());
        // Start-up runs only once the controller exists over the host's pages and try-on.
        h.start();
    }

    // Must run before a Fixture is made over the same tree. The hairstyles are numbered 1 to 3
    // with sizes 40x50, 60x30 and 80x90. Tests pick them as "1.png" to "3.png" and check those
    // sizes. The photo is 120x90.
    static void prepare(TempContent& content)
    {
        content.writeSettings({QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                               QStringLiteral("PercColorMix=30"), QStringLiteral("IntensityMakeUp=5"),
                               QStringLiteral("StylesButton=") + kGroup,
                               QStringLiteral("TypeButton=") + kType, QStringLiteral("AutoTime=2"),
                               QStringLiteral("SalonName=S"), QStringLiteral("Language=EN")});
        content.addHairstyle(kGroup, kType, 1, QSize(40, 50));
        content.addHairstyle(kGroup, kType, 2, QSize(60, 30));
        content.addHairstyle(kGroup, kType, 3, QSize(80, 90));
        content.addPhoto(QStringLiteral("client.jpg"), QSize(120, 90));
        QDir().mkdir(content.paths().personFolder(kPerson));
    }

    Composition& composition() { return host->composition(); }
    GalleryController& gallery() { return *controller; }
    GalleryPage& page() { return host->galleryPage(); }
    ThumbnailView& view() { return *page().view(); }
    QString personPath() const { return content.paths().personFolder(kPerson); }
    QToolButton* pageButton(const char* name) { return page().findChild<QToolButton*>(QLatin1String(name)); }
    QToolButton* toolButton(const char* name) { return host->actions().button(QLatin1String(name)); }

    void placePhoto()
    {
        host->tryOn().PlacePhoto(TryOn::PhotoEntry::OpenPhoto,
                                   content.paths().photosFolder() + QStringLiteral("/client.jpg"));
    }
    void openPerson(const QString& person = kPerson)
    {
        // findText gives -1 for a name not listed, and setCurrentIndex(-1) leaves the list with no
        // current item.
        QComboBox* list = page().personList();
        list->setCurrentIndex(list->findText(person));
    }
    // The stylist drags and resizes the hairstyle; the release recomputes the ratios.
    void moveHair(QPoint position, QSize shown)
    {
        // Ratios come from the shown size against the hairstyle's image size: hairstyle 1 (40x50)
        // shown 20x60 gives 0.5 and 1.2.
        composition().hair().position = position;
        composition().hair().shownWidth = shown.width();
        composition().hair().shownHeight = shown.height();
        // Ratios are recomputed before the change is announced, so listeners see the new values.
        composition().recomputeHairRatios();
        composition().notifyChanged();
    }
    void clickItem(int index)
    {
        // Clicks the centre of the cell, in viewport coordinates.
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, view().cellRect(index).center());
    }
    QString photoPath() const
    {
        return host->tryOn().currentPhotoPath();
    }
};

// Two canvases match when layer count, current layer and every layer's image, shown rectangle,
// visibility, frame and lock agree.
void compareCanvas(const Composition& actual, const Composition& expected)
{
    QCOMPARE(actual.layerCount(), expected.layerCount());
    QCOMPARE(actual.currentLayer(), expected.currentLayer());
    for (int index = 0; index < expected.layerCount(); ++index) {
        const Layer& a = actual.layer(index);
        const Layer& e = expected.layer(index);
        QCOMPARE(a.image, e.image);
        QCOMPARE(a.shownRect(), e.shownRect());
        QCOMPARE(a.visible, e.visible);
        QCOMPARE(a.frame, e.frame);
        QCOMPARE(a.locked, e.locked);
    }
}

// A copy of the canvas layers, to compare with later.
std::unique_ptr<Composition> copyOf(const Composition& source)
{
    // The snapshot goes through the same LayerFile encoding that gallery items use, so it is
    // independent of later canvas changes.
    auto copy = std::make_unique<Composition>();
    LayerFile::apply(LayerFile::decode(LayerFile::encode(source), QStringLiteral("copy")), *copy);
    return copy;
}

} // namespace

// Each slot is one test; each _data slot supplies the rows its test fetches with QFETCH.
class TestGallery : public QObject {
    Q_OBJECT
private slots:
    void theFolderDialogCreatesOnlyOnOk_data();
    void theFolderDialogCreatesOnlyOnOk();
    void theFolderDialogSpeaksBothLanguages_data();
    void theFolderDialogSpeaksBothLanguages();
    void resultsComeBackAfterARestart();
    void withoutAnOpenFolderNothingIsSavedAndGalleryModeStays();
    void typedTextOpensOnlyTheFolderItNames_data();
    void typedTextOpensOnlyTheFolderItNames();
    void withThePhotoCurrentThePhotoIsStoredAndTheHairHidden();
    void anItemWithoutLayerFileBecomesThePhoto();
    void aTruncatedItemWithoutLayerFileLeavesTheCanvas();
    void aBrokenItemShowsAnErrorAndKeepsTheCanvasSound_data();
    void aBrokenItemShowsAnErrorAndKeepsTheCanvasSound();
    void deletingTheSelectedItems_data();
    void deletingTheSelectedItems();
    void deletingThePersonFolder_data();
    void deletingThePersonFolder();
    void saveAsWritesTheMergedPictureCutToThePhoto_data();
    void saveAsWritesTheMergedPictureCutToThePhoto();
};

// The button column holds the object name to press: BitBtn1 is OK, BitBtn2 is Cancel, "close" uses
// the close box. Persons is the expected list, and open is the expected open person.
void TestGallery::theFolderDialogCreatesOnlyOnOk_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("persons"); // the list afterwards
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("error");
    const QStringList before{"Ana", "Zeca"};
    // Only this row creates a folder; the created person is listed in sorted place and opened.
    QTest::newRow("ok") << "Maria" << "BitBtn1" << QStringList{"Ana", "Maria", "Zeca"} << "Maria" << "";
    QTest::newRow("cancel") << "Maria" << "BitBtn2" << before << "" << "";
    QTest::newRow("close box") << "Maria" << "close" << before << "" << "";
    // A name already listed, or present only on disk, creates nothing and shows neither error nor
    // message.
    QTest::newRow("exists") << "Zeca" << "BitBtn1" << before << "" << "";
    QTest::newRow("exists on disk, not listed") << "Late" << "BitBtn1" << before << "" << "";
    QTest::newRow("empty") << "" << "BitBtn1" << before << "" << "";
    // Only the escaping and nested names produce an error text.
    QTest::newRow("escaping") << "../Photos2" << "BitBtn1" << before << ""
                              << "Cannot create the folder ../Photos2.";
    QTest::newRow("nested, parent missing") << "Bia/2010" << "BitBtn1" << before << ""
                                            << "Cannot create the folder Bia/2010. No such file or directory.";
}

void TestGallery::theFolderDialogCreatesOnlyOnOk()
{
    QFETCH(QString, name);
    QFETCH(QString, button);
    QFETCH(QStringList, persons);
    QFETCH(QString, open);
    QFETCH(QString, error);
    // Zeca exists before start-up and is listed; Late is made afterwards, so it is on disk but not
    // in the list.
    TempContent content;
    Fixture::prepare(content);
    QDir().mkdir(content.paths().personFolder(QStringLiteral("Zeca")));
    Fixture f(content);
    QDir().mkdir(content.paths().personFolder(QStringLiteral("Late"))); // made after start-up

    // Each run follows a successful creation: Cancel must not reuse its answer.
    f.dialogs.dialogScripts.push_back(typeAndPress(QStringLiteral("Temp1"), QStringLiteral("BitBtn1")));
    f.host->actions().action(QStringLiteral("Createapersonsfolder1"))->trigger();
    // Removing Temp1 from disk and from the list restores the start state the rows expect.
    QDir(content.paths().personFolder(QStringLiteral("Temp1"))).removeRecursively();
    f.page().removePerson(QStringLiteral("Temp1"));

    f.dialogs.dialogScripts.push_back(typeAndPress(name, button));
    f.pageButton("BT_FOLDER")->click();
    // The last dialog shown must be the folder dialog, whatever button was used.
    QCOMPARE(f.dialogs.dialogsShown.last(), QStringLiteral("TF_FOLDER"));
    QStringList listed;
    for (int index = 0; index < f.page().personList()->count(); ++index)
        listed.append(f.page().personList()->itemText(index));
    QCOMPARE(listed, persons);
    QCOMPARE(f.page().openPerson(), open);
    // Confirmation follows the button, not the outcome: the exists, empty and escaping rows press
    // OK and expect true though nothing is made.
    QCOMPARE(f.host->state().folderDialogConfirmed, button == QLatin1String("BitBtn1"));
    QCOMPARE(f.dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(f.dialogs.messages.size(), 0);
    // Ana, Late and Zeca stay on disk in every row; only the ok row adds a folder, giving Ana,
    // Late, Maria, Zeca.
    QStringList folders{"Ana", "Late", "Zeca"};
    if (!open.isEmpty()) {
        folders.append(open);
        folders.sort();
    }
    QCOMPARE(entries(content.paths().galleryFolder()), folders);
    // The escaping name must not have made a folder beside the gallery.
    QVERIFY(!QFileInfo::exists(content.root() + QStringLiteral("Photos2")));
}

void TestGallery::theFolderDialogSpeaksBothLanguages_data()
{
    QTest::addColumn<bool>("portuguese");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("English") << false << QStringList{"New Gallery Folder", "New Folder Name:", "OK", "Cancel"};
    QTest::newRow("Portuguese") << true
                                << QStringList{"Criar Pasta Galeria", "Nome Nova Galeria:", "OK", "Cancelar"};
}

// Checks the title, label and both button texts in each language, the fixed size and OK as the
// default button.
void TestGallery::theFolderDialogSpeaksBothLanguages()
{
    QFETCH(bool, portuguese);
    QFETCH(QStringList, texts);
    NewFolderDialog dialog(portuguese);
    QCOMPARE((QStringList{dialog.windowTitle(),
                          dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                          dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(),
                          dialog.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->text()}),
             texts);
    QCOMPARE(dialog.size(), QSize(320, 166));
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->isDefault());
    // Esc ends the dialog as Cancel does.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.confirmed());
}

// Two saves are made in one session, then a second Fixture over the same tree stands in for the
// restart. Each saved item must bring back its canvas, its ratios, its hairstyle and its photo
// path.
void TestGallery::resultsComeBackAfterARestart()
{
    TempContent content;
    Fixture::prepare(content);
    std::unique_ptr<Composition> first;
    std::unique_ptr<Composition> second;
    {
        Fixture f(content);
        f.placePhoto();
        f.dialogs.dialogScripts.push_back(typeAndPress(QStringLiteral("Maria"), QStringLiteral("BitBtn1")));
        f.pageButton("BT_FOLDER")->click();
        // Hairstyle 1 (40 x 50) at half its width and 1.2 times its height.
        f.moveHair(QPoint(7, -3), QSize(20, 60));
        first = copyOf(f.composition());
        // Creating Maria opened it, so this saves item 1 and moves to page 3.
        f.toolButton("BT_GALLERY")->click();
        QCOMPARE(f.host->pages().currentIndex(), 3);
        QVERIFY(f.host->workspace().consultationState().savePurpose() == SavePurpose::PictureFile);
        QCOMPARE(f.view().count(), 1);

        // Hairstyle 2 is 60x30; shown 45x15 gives ratios 0.75 and 0.5.
        f.host->tryOn().ApplyHairstyle(QStringLiteral("2.png"));
        f.moveHair(QPoint(30, 11), QSize(45, 15));
        second = copyOf(f.composition());
        f.host->actions().action(QStringLiteral("AddtoGallery1"))->trigger();
        QCOMPARE(f.view().count(), 2);
        QVERIFY(f.dialogs.errors.isEmpty());
        // Both items have a picture and a layer file, numbered in saving order.
        QCOMPARE(entries(content.paths().personFolder(QStringLiteral("Maria"))),
                 (QStringList{"1.lyr", "1.png", "2.lyr", "2.png"}));
        // The picture is the hairstyle alone at its own size, with its transparency.
        const QImage picture = imaging::readImage(content.paths().personFolder(QStringLiteral("Maria"))
                                                  + QStringLiteral("/2.png"));
        // The stored picture keeps hairstyle 2's own 60x30, not its shown 45x15.
        QCOMPARE(picture.size(), QSize(60, 30));
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    }

    // The first Fixture went out of scope at the closing brace, so this one starts fresh over the
    // same files.
    Fixture f(content);
    QCOMPARE(f.page().openPerson(), QString());
    // The canvas is dirtied with another photo and hairstyle 3, so the restore has something to
    // overwrite.
    f.placePhoto(); // another client's work on the canvas meanwhile
    f.host->tryOn().ApplyHairstyle(QStringLiteral("3.png"));
    f.openPerson(QStringLiteral("Maria"));
    QCOMPARE(f.view().count(), 2);
    // Item order in the view is not assumed; the caption picks item 1.
    const int itemOne = f.view().item(0).caption == QLatin1String("1") ? 0 : 1;
    f.clickItem(itemOne);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(' ')));
    compareCanvas(f.composition(), *first);
    QCOMPARE(f.composition().hairWidthRatio(), 0.5);
    QCOMPARE(f.composition().hairHeightRatio(), 1.2);
    QCOMPARE(f.composition().hairstyleImageSize(), QSize(40, 50));
    QCOMPARE(f.photoPath(), content.paths().photosFolder() + QStringLiteral("/client.jpg"));

    // The next hairstyle picked takes the saved scale, at the same place.
    f.host->tryOn().ApplyHairstyle(QStringLiteral("3.png"));
    // Hairstyle 3 (80x90) at the restored ratios 0.5 and 1.2 shows as 40x108, at the saved
    // position (7, -3).
    QCOMPARE(f.composition().hair().shownRect(), QRect(7, -3, 40, 108));

    f.clickItem(1 - itemOne);
    compareCanvas(f.composition(), *second);
    QCOMPARE(f.composition().hairWidthRatio(), 0.75);
    QCOMPARE(f.composition().hairHeightRatio(), 0.5);
}

// Without an open folder the gallery button shows an information message and writes nothing, but
// the pending save stays a gallery save.
void TestGallery::withoutAnOpenFolderNothingIsSavedAndGalleryModeStays()
{
    TempContent content;
    Fixture::prepare(content);
    Fixture f(content);
    f.placePhoto();
    f.toolButton("BT_GALLERY")->click();
    QCOMPARE(f.dialogs.messageTexts(), QStringList{"First open or create a folder in the Gallery tab!"});
    QCOMPARE(f.dialogs.messages.first().kind, MessageKind::Information);
    QVERIFY(f.host->workspace().consultationState().savePurpose() == SavePurpose::GalleryItem);
    QCOMPARE(entries(f.personPath()), QStringList());

    // The next Save is a gallery save.
    f.openPerson();
    // With Ana open, Save completes the pending gallery save as item 1 and asks for no file name.
    f.toolButton("BT_SALVAR")->click();
    QCOMPARE(entries(f.personPath()), (QStringList{"1.lyr", "1.png"}));
    QVERIFY(f.host->workspace().consultationState().savePurpose() == SavePurpose::PictureFile);
    QVERIFY(f.dialogs.saveRequests.isEmpty());
}

// An empty savedTo means the typed text leaves no folder open.
void TestGallery::typedTextOpensOnlyTheFolderItNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("savedTo"); // empty: no folder is open
    QTest::newRow("another client's name") << "Maria" << "Maria";
    QTest::newRow("the open client's name") << "Bia" << "Bia";
    // Matching is case-sensitive: "maria" opens nothing.
    QTest::newRow("a name in other letter case") << "maria" << "";
    QTest::newRow("a name not in the list") << "Zoe" << "";
}

// Bia starts with one item that has a picture but no layer file. Typed text then opens the folder
// it names exactly, or closes the open folder. The gallery button saves only into an open folder.
void TestGallery::typedTextOpensOnlyTheFolderItNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, savedTo);
    TempContent content;
    Fixture::prepare(content);
    for (const QString& person : {QStringLiteral("Bia"), QStringLiteral("Maria")})
        QDir().mkdir(content.paths().personFolder(person));
    // The second argument is zero-based: index 0 is written as 1.png.
    GalleryFolder(content.paths(), QStringLiteral("Bia")).savePicture(test::makePhotoImage(QSize(6, 6)), 0);
    Fixture f(content);
    f.placePhoto();
    f.openPerson(QStringLiteral("Bia"));
    QCOMPARE(f.view().count(), 1);

    QLineEdit* field = f.page().personList()->lineEdit();
    // The typed text replaces the whole field rather than being appended to "Bia".
    field->selectAll();
    QTest::keyClicks(field, typed);
    QCOMPARE(f.page().personList()->currentText(), typed);
    QCOMPARE(f.page().openPerson(), savedTo);
    // The view shows the open folder's items, or none.
    QCOMPARE(f.view().count(), savedTo == QLatin1String("Bia") ? 1 : 0);

    f.toolButton("BT_GALLERY")->click();
    const QStringList bia{"1.png"};
    if (savedTo.isEmpty()) {
        QCOMPARE(f.dialogs.messageTexts(), QStringList{"First open or create a folder in the Gallery tab!"});
        QCOMPARE(entries(content.paths().personFolder(QStringLiteral("Bia"))), bia);
        QCOMPARE(entries(content.paths().personFolder(QStringLiteral("Maria"))), QStringList());
        QCOMPARE(f.view().count(), 0);
    } else {
        QVERIFY(f.dialogs.messageTexts().isEmpty());
        const QStringList folder = entries(content.paths().personFolder(savedTo));
        // The next number is the listed count plus one: Bia's one item gives 2, Maria's empty
        // folder gives 1.
        QCOMPARE(folder, savedTo == QLatin1String("Bia") ? (QStringList{"1.png", "2.lyr", "2.png"})
                                                         : (QStringList{"1.lyr", "1.png"}));
        if (savedTo != QLatin1String("Bia"))
            QCOMPARE(entries(content.paths().personFolder(QStringLiteral("Bia"))), bia);
        QCOMPARE(f.view().count(), savedTo == QLatin1String("Bia") ? 2 : 1);
    }
    // Ana is never touched in any row.
    QCOMPARE(entries(f.personPath()), QStringList());
}

void TestGallery::withThePhotoCurrentThePhotoIsStoredAndTheHairHidden()
{
    TempContent content;
    Fixture::prepare(content);
    Fixture f(content);
    f.placePhoto();
    f.openPerson();
    // Gaps: item 2 was deleted, so two listed items give number 3, which is taken.
    GalleryFolder folder(content.paths(), kPerson);
    folder.savePicture(test::makePhotoImage(QSize(5, 5)), 0);
    folder.savePicture(test::makePhotoImage(QSize(5, 5)), 2);
    f.gallery().RefrescaGaleria(kPerson);
    QCOMPARE(f.view().count(), 2);

    // With the photo layer current, the stored picture is the photo's size and the hair is hidden
    // on the canvas. The layer file still records the hair as visible and current layer 0.
    f.composition().setCurrentLayer(Composition::kPhotoLayer); // as the zoom tool does
    f.toolButton("BT_GALLERY")->click();
    QCOMPARE(entries(f.personPath()), (QStringList{"1.png", "3.png", "4.lyr", "4.png"}));
    QCOMPARE(imaging::readImage(folder.picturePath(4)).size(), f.composition().photo().image.size());
    QVERIFY(!f.composition().hair().visible);
    const LayerFileContent saved = LayerFile::load(folder.layerFilePath(4));
    QVERIFY(saved.layers[1].visible);
    QCOMPARE(saved.currentLayer, 0);
    // After the refresh the last item listed is the selected one.
    QCOMPARE(f.view().selectedIndexes(), QList<int>{f.view().count() - 1});
}

// A picture with no layer file becomes the photo. The hairstyle selected on the styles page is
// loaded hidden, the photo layer becomes current and Save stays enabled.
void TestGallery::anItemWithoutLayerFileBecomesThePhoto()
{
    TempContent content;
    Fixture::prepare(content);
    Fixture f(content);
    GalleryFolder(content.paths(), kPerson).savePicture(test::makePhotoImage(QSize(33, 22)), 0);
    // Selection is zero-based, so index 1 is hairstyle 2, 60x30.
    f.host->stylesPage().view()->setSelected(1); // hairstyle 2
    f.openPerson();
    f.clickItem(0);
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(f.composition().layerCount(), 2);
    QCOMPARE(f.composition().photo().image, test::makePhotoImage(QSize(33, 22)));
    QCOMPARE(f.composition().hair().image.size(), QSize(60, 30));
    QVERIFY(!f.composition().hair().visible);
    QCOMPARE(f.composition().currentLayer(), Composition::kPhotoLayer);
    QVERIFY(f.toolButton("BT_SALVAR")->isEnabled());

    // A click on empty space of the view changes nothing.
    const QImage photo = f.composition().photo().image;
    // With a single item, the viewport's bottom-right corner lies outside any cell.
    QTest::mouseClick(f.view().viewport(), Qt::LeftButton, {}, QPoint(f.view().viewport()->width() - 2,
                                                                       f.view().viewport()->height() - 2));
    QCOMPARE(f.composition().photo().image, photo);
}

// The item is listed while whole, then halved on disk. The click must report one error naming
// 1.png and leave the canvas as it was.
void TestGallery::aTruncatedItemWithoutLayerFileLeavesTheCanvas()
{
    TempContent content;
    Fixture::prepare(content);
    const QString path =
        GalleryFolder(content.paths(), kPerson).savePicture(test::makePhotoImage(QSize(300, 200)), 0);
    Fixture f(content);
    f.placePhoto();
    const std::unique_ptr<Composition> before = copyOf(f.composition());
    f.openPerson();
    QCOMPARE(f.view().count(), 1);
    // Cut short after it was listed (a copy still running, a failing disk).
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() / 2));
    file.close();

    f.clickItem(0);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().contains(QStringLiteral("1.png")), qPrintable(f.dialogs.errors.first()));
    compareCanvas(f.composition(), *before);
}

// Each row pairs a picture with a layer file, copied in as 1.png and 1.lyr. The error column is a
// substring the one error must contain, and layersLoaded tells whether the layer file still
// reaches the canvas.
void TestGallery::aBrokenItemShowsAnErrorAndKeepsTheCanvasSound_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("layers");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("layersLoaded");
    QTest::newRow("truncated layer file") << "item.png" << "truncated.lyr" << "is truncated" << false;
    QTest::newRow("altered layer file") << "item.png" << "altered.lyr" << "checksum" << false;
    QTest::newRow("absurd sizes") << "item.png" << "absurd-size.lyr" << "larger than allowed" << false;
    // In these two rows the layer file is sound and is applied; only the picture's hidden text
    // fails.
    QTest::newRow("picture without hidden text")
        << "no-text.png" << "item.lyr" << "'' is not a valid floating point value." << true;
    QTest::newRow("picture with garbage hidden text")
        << "garbage-text.png" << "item.lyr" << "'x,5' is not a valid floating point value." << true;
}

void TestGallery::aBrokenItemShowsAnErrorAndKeepsTheCanvasSound()
{
    QFETCH(QString, picture);
    QFETCH(QString, layers);
    QFETCH(QString, error);
    QFETCH(bool, layersLoaded);
    TempContent content;
    Fixture::prepare(content);
    QFile::copy(fixture(picture), content.paths().personFolder(kPerson) + QStringLiteral("/1.png"));
    QFile::copy(fixture(layers), content.paths().personFolder(kPerson) + QStringLiteral("/1.lyr"));
    Fixture f(content);
    f.placePhoto();
    // Hairstyle 1 (40x50) shown 20x25 sets both ratios to 0.5, so any change by the failed load
    // would show.
    f.moveHair(QPoint(3, 4), QSize(20, 25));
    const std::unique_ptr<Composition> before = copyOf(f.composition());
    const QString photoPath = f.photoPath();
    f.openPerson();
    f.clickItem(0);

    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().contains(error), qPrintable(f.dialogs.errors.first()));
    if (layersLoaded) {
        QCOMPARE(f.composition().photo().image.size(), QSize(6, 4));
        QCOMPARE(f.composition().hair().position, QPoint(-1, 2));
    } else {
        compareCanvas(f.composition(), *before);
    }
    // The values not read keep what they were.
    QCOMPARE(f.composition().hairWidthRatio(), 0.5);
    QCOMPARE(f.composition().hairHeightRatio(), 0.5);
    QCOMPARE(f.photoPath(), photoPath);
    QVERIFY(f.toolButton("BT_SALVAR")->isEnabled());
}

// Answer values are stored as ints and cast back when queued.
void TestGallery::deletingTheSelectedItems_data()
{
    QTest::addColumn<int>("answer"); // Answer
    QTest::newRow("yes") << int(Answer::Yes);
    QTest::newRow("no") << int(Answer::No);
}

// Ana holds two items with layer files plus an unlisted 2.jpg. Deleting removes only the selected
// item's .png and .lyr, and only when the answer is Yes.
void TestGallery::deletingTheSelectedItems()
{
    QFETCH(int, answer);
    TempContent content;
    Fixture::prepare(content);
    for (const char* name : {"1.png", "2.png"}) {
        imaging::writeImage(content.paths().personFolder(kPerson) + QLatin1Char('/') + QLatin1String(name),
                            test::makePhotoImage(QSize(4, 4)));
    }
    for (const char* name : {"1.lyr", "2.lyr", "2.jpg"})
        content.writeFile(QStringLiteral("Gallery/Ana/") + QLatin1String(name), "x");
    Fixture f(content);
    f.openPerson();
    // Right after the refresh the last item listed is selected: no click needed.
    const QString last = f.view().item(f.view().count() - 1).caption;
    QStringList left{"1.lyr", "1.png", "2.jpg", "2.lyr", "2.png"};
    if (answer == int(Answer::Yes)) {
        left.removeAll(last + QStringLiteral(".png"));
        left.removeAll(last + QStringLiteral(".lyr"));
    }
    f.dialogs.answers.push_back(Answer(answer));
    f.host->actions().action(QStringLiteral("Deletegalleryphotos1"))->trigger();
    QCOMPARE(f.dialogs.messageTexts(), QStringList{"Do you really want to DELETE the selected gallery photo?"});
    QCOMPARE(entries(f.personPath()), left);
    // Yes leaves one item listed; No keeps both.
    QCOMPARE(f.view().count(), answer == int(Answer::Yes) ? 1 : 2);
}

// Deleting the person folder asks twice; answers are queued in order. Removed says whether the
// folder is gone, left lists what remains when it is not, and warnings are messages expected after
// the questions.
void TestGallery::deletingThePersonFolder_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("leftovers"); // of saves cut short a while ago
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("warnings");
    const QList<int> yesYes{int(Answer::Yes), int(Answer::Yes)};
    QTest::newRow("only items") << QStringList{} << QStringList{} << yesYes << true << QStringList{}
                                << QStringList{};
    // A file the view does not list keeps the folder, though the items are gone, and adds a
    // warning.
    QTest::newRow("a file the view does not list")
        << QStringList{"readme.txt", "3.jpg"} << QStringList{} << yesYes << false
        << QStringList{"3.jpg", "readme.txt"} << QStringList{"Cannot remove directory Ana"};
    QTest::newRow("the client's notes and consultation sheets")
        << QStringList{"notes.txt", "consultation-2026-03-02.pdf", "consultation-2026-03-02-2.pdf"}
        << QStringList{} << yesYes << true << QStringList{} << QStringList{};
    // Leftovers are given modification times an hour old before start-up.
    QTest::newRow("leftovers of saves cut short")
        << QStringList{} << QStringList{"3.lyr", ".morvane-item.png-Ab12Cd.tmp"} << yesYes << true
        << QStringList{} << QStringList{};
    // No to the second question removes nothing.
    QTest::newRow("no to the second question")
        << QStringList{} << QStringList{} << QList<int>{int(Answer::Yes), int(Answer::No)} << false
        << QStringList{"1.lyr", "1.png", "2.png"} << QStringList{};
}

// Ana holds 1.png and 2.png from savePicture indexes 0 and 1, a 1.lyr, and each row's extra and
// leftover files.
void TestGallery::deletingThePersonFolder()
{
    QFETCH(QStringList, extra);
    QFETCH(QStringList, leftovers);
    QFETCH(QList<int>, answers);
    QFETCH(bool, removed);
    QFETCH(QStringList, left);
    QFETCH(QStringList, warnings);
    TempContent content;
    Fixture::prepare(content);
    GalleryFolder folder(content.paths(), kPerson);
    folder.savePicture(test::makePhotoImage(QSize(4, 4)), 0);
    folder.savePicture(test::makePhotoImage(QSize(4, 4)), 1);
    content.writeFile(QStringLiteral("Gallery/Ana/1.lyr"), "x");
    for (const QString& name : extra)
        content.writeFile(QStringLiteral("Gallery/Ana/") + name, "x");
    for (const QString& name : leftovers) {
        content.writeFile(QStringLiteral("Gallery/Ana/") + name, "x");
        QFile file(folder.path() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    Fixture f(content);
    f.openPerson();
    for (int answer : answers)
        f.dialogs.answers.push_back(Answer(answer));
    f.pageButton("BT_DELDIR")->click();

    QStringList expectedTexts{"Do you really want to DELETE ALL PHOTOS of Ana?"};
    // The second question appears only in rows that queue two answers.
    if (answers.size() > 1)
        expectedTexts.append(QStringLiteral("Are you sure? Confirm deletion of folder Ana?"));
    expectedTexts += warnings;
    QCOMPARE(f.dialogs.messageTexts(), expectedTexts);
    QCOMPARE(QFileInfo::exists(f.personPath()), !removed);
    if (!removed)
        QCOMPARE(entries(f.personPath()), left);
    QCOMPARE(f.page().personList()->findText(kPerson) >= 0, !removed);
    QCOMPARE(f.page().openPerson(), removed ? QString() : kPerson);
}

// The hairstyle is placed inside the photo, partly off each corner, or hidden; the suffix picks
// the file format.
void TestGallery::saveAsWritesTheMergedPictureCutToThePhoto_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("hairShown");
    QTest::addColumn<QString>("name");
    QTest::newRow("inside the photo") << QPoint(10, 10) << true << "result.jpg";
    QTest::newRow("out on the left and top") << QPoint(-15, -20) << true << "result.png";
    QTest::newRow("out on the right and bottom") << QPoint(100, 70) << true << "result.bmp";
    QTest::newRow("hairstyle hidden") << QPoint(10, 10) << false << "result.png";
}

// Save As writes the merged picture at the photo's 120x90 wherever the hair lies. It asks in the
// Photos folder with a JPEG quality option and "jpg" as the default suffix, and it refills the
// Photos list.
void TestGallery::saveAsWritesTheMergedPictureCutToThePhoto()
{
    QFETCH(QPoint, position);
    QFETCH(bool, hairShown);
    QFETCH(QString, name);
    TempContent content;
    Fixture::prepare(content);
    Fixture f(content);
    f.placePhoto();
    f.moveHair(position, QSize(40, 50));
    if (!hairShown)
        f.host->tryOn().hideHairstyle();
    const QString path = content.paths().photosFolder() + QLatin1Char('/') + name;
    f.dialogs.saveChoices.push_back({path, 60});
    f.host->actions().action(QStringLiteral("Salvarcomo1"))->trigger();

    QCOMPARE(f.dialogs.saveRequests.size(), 1);
    const SaveRequest& request = f.dialogs.saveRequests.first();
    QCOMPARE(request.folder, content.paths().photosFolder());
    QVERIFY(request.jpegQualityOption);
    QCOMPARE(request.defaultSuffix, QStringLiteral("jpg"));
    const QImage saved = imaging::readImage(path);
    QCOMPARE(saved.size(), QSize(120, 90));
    // Only PNG is checked pixel by pixel. Column 39, row 0 of the hair lands at (49, 10) for the
    // first PNG row, which is on the photo. For (-15, -20) it lands at (24, -20), which is off the
    // photo, so no pixel is compared.
    if (name.endsWith(QLatin1String(".png"))) {
        const QRgb hairPixel = f.composition().hair().image.pixel(39, 0); // opaque edge of the hair
        const QPoint onPhoto = position + QPoint(39, 0);
        const bool covered = QRect(0, 0, 120, 90).contains(onPhoto);
        if (covered)
            QCOMPARE(saved.pixel(onPhoto) == hairPixel, hairShown);
    }
    // The Photos list is refilled and shows the new file.
    bool listed = false;
    for (int index = 0; index < f.host->photosPage().view()->count(); ++index)
        listed = listed || f.host->photosPage().view()->item(index).path == path;
    QVERIFY(listed);
    // Save As never writes into the gallery.
    QCOMPARE(entries(f.personPath()), QStringList());
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
