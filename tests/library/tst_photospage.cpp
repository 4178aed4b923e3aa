/*
 * Checks the main window's photos page: which files it lists, how it opens folders, deletes
 * selected photos, reports a picked photo and follows the folder picker. The fixture writes
 * default settings and one hairstyle into temporary content. build() creates the main window
 * separately, so each test adds its files before the window is created. Helpers read the listed
 * file names in sorted order, make PNG bytes and click a thumbnail at its cell's centre. The
 * dialogs are scripted: tests set their answers and read back the messages and errors they
 * recorded.
 */
#include "app/MainWindow.h"
#include "imaging/ImageIO.h"
#include "library/DirTreeCombo.h"
#include "library/PanelMaximizer.h"
#include "library/PhotosPage.h"
#include "library/ThumbnailView.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;

namespace {

// A content tree with its settings and one hairstyle to lay over a photo,
// and the main window built on it.
struct Fixture {
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    // Prepares content only; no window exists until build() is called.
    Fixture()
    {
        content.writeDefaultSettings();
        content.addHairstyle(QStringLiteral("Styles7"), QStringLiteral("Short and Light"), 1);
    }
    // Must run before page() or view() is used, since both dereference the window.
    void build() { window = std::make_unique<MainWindow>(content.paths(), dialogs); }
    PhotosPage& page() const { return *&window->assembly().photosPage(); }
    ThumbnailView& view() const { return *window->assembly().photosPage().view(); }
    // cleanPath drops doubled and trailing separators, so comparisons do not depend on how the
    // settings wrote the folder.
    QString photosFolder() const { return QDir::cleanPath(content.paths().photosFolder()); }
    QString photo(const QString& name) const { return photosFolder() + QLatin1Char('/') + name; }
};

// Sorted, so the comparison does not depend on the order in which the view lists files.
QStringList listedNames(const ThumbnailView& view)
{
    QStringList names;
    for (int i = 0; i < view.count(); ++i)
        names.append(QFileInfo(view.item(i).path).fileName());
    names.sort();
    return names;
}

// Real PNG bytes, used to give a file named .jpg content of another format.
QByteArray pngBytes()
{
    return imaging::encodeImage(test::makeHairImage(QSize(20, 20)), imaging::ImageFormat::Png);
}

// Clicks the centre of the cell at index inside the viewport, which is where the view takes mouse
// input.
void clickItem(ThumbnailView& view, int index, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.cellRect(index).center());
}

} // namespace

class PhotosPageTest : public QObject {
    Q_OBJECT
private slots:
    void listsOnlyVerifiedPhotos();
    void folderPathWithOrWithoutSeparator_data();
    void folderPathWithOrWithoutSeparator();
    void missingFolderKeepsPrevious();
    void deleteAsksOncePerSelectedPhoto();
    void pickEmitsPathOnlyWhileRestored();
    void photosFolderButtonReturnsToPhotos();
    void treePickOpensFolder();
};

// Of the eight entries in the folder, only the three real photos are expected. The other five are
// a wrong-format file, a text file, a hidden copy, a folder with a photo extension and a truncated
// JPEG.
void PhotosPageTest::listsOnlyVerifiedPhotos()
{
    Fixture f;
    f.content.addPhoto(QStringLiteral("anna.jpg"));
    f.content.addPhoto(QStringLiteral("bruno.JPG"));
    f.content.addPhoto(QStringLiteral("carla.png"));
    f.content.writeFile(QStringLiteral("Photos/photo.jpg"), pngBytes());   // a PNG named .jpg
    f.content.writeFile(QStringLiteral("Photos/notes.txt"), "client notes");
    QVERIFY(QFile::copy(f.photo(QStringLiteral("anna.jpg")), f.photo(QStringLiteral(".hidden.jpg"))));
    QDir(f.photosFolder()).mkdir(QStringLiteral("folder.jpg"));
    // A JPEG whose header passes but whose data is cut short cannot be decoded.
    QFile anna(f.photo(QStringLiteral("anna.jpg")));
    QVERIFY(anna.open(QIODevice::ReadOnly));
    f.content.writeFile(QStringLiteral("Photos/cut.jpg"), anna.read(200));
    f.build();
    f.window->assembly().photosPage().refresh();

    QCOMPARE(listedNames(f.view()), (QStringList{QStringLiteral("anna.jpg"), QStringLiteral("bruno.JPG"),
                                                 QStringLiteral("carla.png")}));
    for (int i = 0; i < f.view().count(); ++i) {
        const ThumbnailView::Item& item = f.view().item(i);
        QVERIFY(!item.image.isNull());
        // The caption drops the last four characters, the extension with its dot: bruno.JPG gives
        // bruno.
        QCOMPARE(item.caption, QFileInfo(item.path).fileName().chopped(4));
    }
    QVERIFY(f.view().selectedIndexes().isEmpty());
}

void PhotosPageTest::folderPathWithOrWithoutSeparator_data()
{
    QTest::addColumn<bool>("trailingSeparator");
    QTest::newRow("picked in the tree") << false;
    QTest::newRow("opened with a separator") << true;
}

// folder() returns the string exactly as opened, trailing separator included, while in both rows
// the item path joins folder and name with a single separator.
void PhotosPageTest::folderPathWithOrWithoutSeparator()
{
    QFETCH(bool, trailingSeparator);
    Fixture f;
    f.build();
    const QString folder = f.content.root() + QStringLiteral("Gallery/ana");
    QVERIFY(QDir().mkpath(folder));
    imaging::writeImage(folder + QStringLiteral("/visit.jpg"), test::makePhotoImage(QSize(40, 30)));

    const QString opened = trailingSeparator ? folder + QLatin1Char('/') : folder;
    QVERIFY(f.page().openFolder(opened));
    QCOMPARE(f.page().folder(), opened);
    QCOMPARE(f.view().count(), 1);
    QCOMPARE(f.view().item(0).path, folder + QStringLiteral("/visit.jpg"));
    QCOMPARE(f.view().item(0).caption, QStringLiteral("visit"));
}

// A failed open returns false and changes nothing: not the folder, not the picker (no
// pathChanged), not what a later refresh lists.
void PhotosPageTest::missingFolderKeepsPrevious()
{
    Fixture f;
    f.content.addPhoto(QStringLiteral("anna.jpg"));
    f.build();
    const QString before = f.page().folder();
    QCOMPARE(QDir::cleanPath(before), f.photosFolder());
    QSignalSpy changes(f.page().folderPicker(), &DirTreeCombo::pathChanged);

    QVERIFY(!f.page().openFolder(f.content.root() + QStringLiteral("NoSuchFolder")));
    QCOMPARE(f.page().folder(), before);
    QCOMPARE(changes.count(), 0);
    f.page().refresh();
    QCOMPARE(listedNames(f.view()), QStringList{QStringLiteral("anna.jpg")});
}

void PhotosPageTest::deleteAsksOncePerSelectedPhoto()
{
    Fixture f;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        f.content.addPhoto(QLatin1String(name));
    f.build();
    f.page().refresh();
    QCOMPARE(f.view().count(), 4);
    // Select three, leaving one unselected; the questions come in list order.
    QStringList selected;
    for (int i = 0; i < 3; ++i) {
        f.view().setSelected(i);
        selected.append(f.view().item(i).path);
    }
    const QString unselected = f.view().item(3).path;
    // Answers are used one per question in list order: items 0 and 2 get Yes, item 1 gets No.
    f.dialogs.answers = {Answer::Yes, Answer::No, Answer::Yes};

    f.window->findChild<QToolButton*>(QStringLiteral("BTDELETE"))->click();

    // One confirmation per selected photo and none for the unselected one, each with the same text
    // and buttons.
    QCOMPARE(f.dialogs.messages.size(), 3);
    for (const ScriptedDialogs::Shown& shown : f.dialogs.messages) {
        QCOMPARE(shown.kind, MessageKind::Confirmation);
        QCOMPARE(shown.buttons, MessageButtons::YesNo);
        QCOMPARE(shown.text, QStringLiteral("Do you really want to DELETE the selected photo(s)?"));
    }
    // Items 0 and 2 are deleted and items 1 and 3 kept, so the refreshed list holds two.
    QVERIFY(!QFile::exists(selected[0]));
    QVERIFY(QFile::exists(selected[1]));
    QVERIFY(!QFile::exists(selected[2]));
    QVERIFY(QFile::exists(unselected));
    // The list was refreshed.
    QCOMPARE(f.view().count(), 2);
    QVERIFY(f.dialogs.errors.isEmpty());
}

// While restored, a click emits photoPicked with the item's path. While maximised, a click only
// selects, and restoring brings picking back.
void PhotosPageTest::pickEmitsPathOnlyWhileRestored()
{
    Fixture f;
    f.content.addPhoto(QStringLiteral("anna.jpg"));
    f.content.addPhoto(QStringLiteral("bruno.jpg"));
    f.build();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.page().refresh();
    QCOMPARE(f.view().count(), 2);
    QSignalSpy picks(&f.page(), &PhotosPage::photoPicked);

    clickItem(f.view(), 1);
    QCOMPARE(picks.count(), 1);
    QCOMPARE(picks.at(0).at(0).toString(), f.view().item(1).path);

    // The maximiser is found as a child of the main window, which built it.
    auto* maximizer = f.window->findChild<PanelMaximizer*>();
    QVERIFY(maximizer);
    maximizer->toggle();
    QVERIFY(f.window->assembly().state().panelMaximized);
    QCOMPARE(f.view().count(), 2);
    clickItem(f.view(), 0);
    QCOMPARE(picks.count(), 1); // not loaded
    QCOMPARE(f.view().selectedIndexes(), QList<int>{0}); // but selected

    maximizer->toggle();
    clickItem(f.view(), 0);
    QCOMPARE(picks.count(), 2);
}

// The Preview folder is opened to leave the photos folder. The transfer button is enabled by hand,
// so the test can see the photos-folder button disable it.
void PhotosPageTest::photosFolderButtonReturnsToPhotos()
{
    Fixture f;
    f.content.addPhoto(QStringLiteral("anna.jpg"));
    f.build();
    const QString other = f.content.root() + QStringLiteral("Preview");
    QVERIFY(f.page().openFolder(other));
    QCOMPARE(f.view().count(), 0);
    auto* transfer = f.window->findChild<QToolButton*>(QStringLiteral("BT_TRANSFER"));
    transfer->setEnabled(true);

    f.window->findChild<QToolButton*>(QStringLiteral("BT_FOTOSDIR"))->click();
    // The folder comes back as the settings' path as written, not its cleaned form.
    QCOMPARE(f.page().folder(), f.content.paths().photosFolder());
    QCOMPARE(listedNames(f.view()), QStringList{QStringLiteral("anna.jpg")});
    QVERIFY(!transfer->isEnabled());
}

// Pressing Return on a folder in the popup tree emits pathChanged once, closes the popup, lists
// the folder's photo and shows the path with native separators.
void PhotosPageTest::treePickOpensFolder()
{
    Fixture f;
    f.build();
    const QString folder = f.content.root() + QStringLiteral("Gallery/bea");
    QVERIFY(QDir().mkpath(folder));
    imaging::writeImage(folder + QStringLiteral("/first.jpg"), test::makePhotoImage(QSize(40, 30)));
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    DirTreeCombo* picker = f.page().folderPicker();
    QSignalSpy changes(picker, &DirTreeCombo::pathChanged);

    // Opening the popup shows the tree, whose height stays within kTreeHeight.
    picker->showPopup();
    QTreeView* tree = picker->tree();
    QVERIFY(tree && tree->isVisible());
    QCOMPARE(tree->height() <= DirTreeCombo::kTreeHeight, true);
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    const QModelIndex index = model->index(folder);
    QVERIFY(index.isValid());
    QVERIFY(model->isDir(index));
    tree->setCurrentIndex(index);
    QTest::keyClick(tree, Qt::Key_Return);

    QCOMPARE(changes.count(), 1);
    QCOMPARE(picker->selectedPath(), folder);
    QVERIFY(!tree->isVisible());
    QCOMPARE(f.view().count(), 1);
    QCOMPARE(picker->currentText(), QDir::toNativeSeparators(folder));
}

QTEST_MAIN(PhotosPageTest)
#include "tst_photospage.moc"
