/*
 * Qt Test cases that drive the printing commands on a started workspace host whose dialogs are
 * scripted. The Fixture writes a settings file and one hairstyle, makes a person folder, starts
 * the host, then builds a PrintController on the host's preview and gallery pages and hands it a
 * PrintPreviewWindow the fixture owns. Tests push lambdas onto dialogs.dialogScripts; each gets
 * the dialog as it is shown and returns its result code, and where two dialogs open in one run the
 * scripts are pushed in that order. Checks then read the sheet, files under the temporary content
 * root, recorded messages and the workspace state.
 */
#include "canvas/Composition.h"
#include "canvas/TryOn.h"
#include "gallery/GalleryPage.h"
#include "imaging/ImageIO.h"
#include "library/ContentPaths.h"
#include "printing/PrintController.h"
#include "printing/PrintDialog.h"
#include "printing/PrintPreviewWindow.h"
#include "printing/PrintSetupDialog.h"
#include "printing/SheetPage.h"
#include "previews/PreviewPage.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/MainActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

// Style group and hair type go into the settings file and name the one hairstyle added; the
// printed header repeats them as "Styles2: Long and Dark".
const QString kGroup = QStringLiteral("Styles2");
const QString kType = QStringLiteral("Long and Dark");

// Key=value lines of a settings file; salon and language are parameters so a test can rewrite the
// file after start with other values.
QStringList settingsLines(const QString& salon, const QString& language)
{
    return {QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
            QStringLiteral("PercColorMix=30"), QStringLiteral("IntensityMakeUp=5"),
            QStringLiteral("StylesButton=") + kGroup, QStringLiteral("TypeButton=") + kType,
            QStringLiteral("AutoTime=2"), QStringLiteral("SalonName=") + salon,
            QStringLiteral("Language=") + language};
}

// A picture whose colour tells its number apart.
QImage numberedPicture(int number)
{
    // Width 30 + number makes sizes differ as well as colour, e.g. number 4 gives a 34x20 picture
    // filled with (40, 200, 251).
    QImage picture(30 + number, 20, QImage::Format_RGB32);
    // The red part wraps: number 20 gives 200, number 26 gives 260 % 256 = 4.
    picture.fill(qRgb(10 * number % 256, 200, 255 - number));
    return picture;
}

// The printing commands on a workspace, with the print preview window as
// the program makes it.
struct Fixture {
    // Members are destroyed in reverse order, so the sheet goes first, then the controller that
    // was handed its pointer, then the host, and the temporary content outlives all of them.
    TempContent content;
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<PrintController> printing;
    std::unique_ptr<PrintPreviewWindow> sheet;

    Fixture()
    {
        // Written before start so the host reads these values when it starts.
        content.writeSettings(settingsLines(QStringLiteral("Salon"), QStringLiteral("EN")));
        content.addHairstyle(kGroup, kType, 1);
        // The person folder exists before the host starts; the tests that open "Ana" rely on
        // finding it.
        QDir(content.paths().galleryFolder()).mkdir(QStringLiteral("Ana"));
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        host->start();
        printing = std::make_unique<PrintController>(host->context(), host->previewPage(),
                                                     host->galleryPage());
        sheet = std::make_unique<PrintPreviewWindow>(false);
        // Printing uses the fixture's window, so tests can query the cells and page of the very
        // sheet being shown.
        printing->setPreviewWindow(sheet.get());
    }

    void addPreviews(const QList<int>& numbers) const
    {
        // Numbers may leave gaps, e.g. {1, 2, 4} writes no preview 3.
        for (int n : numbers)
            imaging::writeImage(content.paths().previewFile(n), numberedPicture(n));
    }
    void openPerson(const QString& name) const
    {
        QComboBox* persons = host->galleryPage().personList();
        // A name not in the list gives findText -1, which leaves the combo box with no current
        // item.
        persons->setCurrentIndex(persons->findText(name));
    }
    void printPreviews() const { host->previewPage().printButton()->click(); }
    void printGallery() const { host->galleryPage().printButton()->click(); }
    // Shown cells as "tag=button caption" ("tag=" without a shown button).
    QStringList shownCells() const
    {
        QStringList shown;
        // Only tags 1 to 18 are checked; e.g. previews 1, 2 and 4 give "1=1", "2=2", "4=4", with
        // cell 3 hidden and left out.
        for (int tag = 1; tag <= 18; ++tag) {
            if (sheet->cell(tag)->isHidden())
                continue;
            const QPushButton* button = sheet->cellButton(tag);
            // A shown cell with a hidden button gives "tag=", as in the gallery sheet.
            shown.append(QStringLiteral("%1=%2").arg(tag).arg(button->isHidden() ? QString()
                                                                                 : button->text()));
        }
        return shown;
    }
};

// Takes the first "/MediaBox [0 0 w h]" in the PDF bytes; without one it returns QSizeF(), which
// is -1 by -1, so a width-greater-than-height check fails.
QSizeF pdfPageSize(const QByteArray& pdf)
{
    const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
    // Latin-1 maps each byte to one character, so binary streams in the file cannot stop the
    // match.
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf));
    if (!match.hasMatch())
        return {};
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void openingShowsTheExistingPicturesAndNextScreenPages();
    void cellSavesGiveConsecutiveGalleryItems();
    void cellSaveWithoutAnOpenFolderWritesNothing();
    void sheetPrintedToPdfIsLandscapeWithTheHeader();
    void gallerySheetShowsItemsInTheirCellsWithoutButtons();
    void compositionPrintTakesThePhotoSizedMergeWithHiddenHair();
    void printSetupChoosesPrinterPaperAndOrientation();
    void portugueseInterfaceShowsPortuguesePrintDialogs();
};

void TestPrinting::openingShowsTheExistingPicturesAndNextScreenPages()
{
    Fixture f;
    f.addPreviews({1, 2, 4});
    QStringList opened;
    int openedPage = 0;
    QSize cellPicture;
    QStringList afterNext;
    // The sheet is modal, so everything is read inside the script; Escape closes it and the script
    // returns 0.
    f.dialogs.dialogScripts.push_back([&](QDialog& dialog) {
        opened = f.shownCells();
        openedPage = f.sheet->pageNumber();
        // Cell 4 is expected to hold a 34x20 picture, the size of picture 4.
        cellPicture = f.sheet->cell(4)->picture().size();
        f.sheet->menuAction(QStringLiteral("ProximaTela1"))->trigger();
        afterNext = f.shownCells();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return 0;
    });
    f.printPreviews();
    QCOMPARE(f.dialogs.dialogsShown, QStringList{"TF_PREVIEW2"});
    QCOMPARE(opened, QStringList({"1=1", "2=2", "4=4"}));
    QCOMPARE(openedPage, 1);
    // Each cell holds its picture at the picture's own size.
    QCOMPARE(cellPicture, numberedPicture(4).size());
    // After ProximaTela1 only cells 1 and 2 are shown, with captions "1" and "2".
    QCOMPARE(afterNext, QStringList({"1=1", "2=2"}));
    // Opening from the preview page sets the save purpose to PictureFile; the gallery sheet sets
    // GalleryItem instead.
    QVERIFY(f.host->workspace().consultationState().savePurpose() == SavePurpose::PictureFile);
}

void TestPrinting::cellSavesGiveConsecutiveGalleryItems()
{
    Fixture f;
    f.addPreviews({1, 2, 3});
    f.openPerson(QStringLiteral("Ana"));
    // Cell 3 is clicked before cell 1, so the checks below show that item numbers follow click
    // order, not cell tags.
    f.dialogs.dialogScripts.push_back([&](QDialog&) {
        f.sheet->cellButton(3)->click();
        f.sheet->cellButton(1)->click();
        return 0;
    });
    f.printPreviews();

    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    const QString folder = f.content.paths().personFolder(QStringLiteral("Ana"));
    // Converted to RGB32 so the comparison is not thrown off by the format the file is read into.
    QCOMPARE(imaging::readImage(folder + QStringLiteral("/1.png")).convertToFormat(QImage::Format_RGB32),
             numberedPicture(3));
    QCOMPARE(imaging::readImage(folder + QStringLiteral("/2.png")).convertToFormat(QImage::Format_RGB32),
             numberedPicture(1));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/1.lyr")));
}

void TestPrinting::cellSaveWithoutAnOpenFolderWritesNothing()
{
    Fixture f;
    f.addPreviews({1});
    // The Ok answer is queued for the information message that the cell click brings up.
    f.dialogs.answers.push_back(Answer::Ok);
    f.dialogs.dialogScripts.push_back([&](QDialog&) {
        f.sheet->cellButton(1)->click();
        return 0;
    });
    f.printPreviews();
    // With no person open, the click gives message 21 and nothing is written to the folder.
    QCOMPARE(f.dialogs.messageTexts(), QStringList{f.host->messageText(21)});
    QCOMPARE(f.dialogs.messages.first().kind, MessageKind::Information);
    QVERIFY(QDir(f.content.paths().personFolder(QStringLiteral("Ana"))).isEmpty());
}

void TestPrinting::sheetPrintedToPdfIsLandscapeWithTheHeader()
{
    Fixture f;
    QList<int> twenty;
    for (int n = 1; n <= 20; ++n)
        twenty.append(n);
    f.addPreviews(twenty);
    // The language and salon are read when printing, not at start.
    f.content.writeSettings(settingsLines(QString::fromUtf8("Salão Bela"), QStringLiteral("BR")));
    const QString pdf = f.content.root() + QStringLiteral("sheet.pdf");
    // Queued answer for the save prompt that printing to PDF brings up.
    f.dialogs.saveChoices.push_back({pdf, 0});

    QImage page;
    QImage captured;
    // First script runs on the preview sheet: it moves to page 2, captures the sheet and triggers
    // Imprimir1, which opens the print dialog handled by the second script while the sheet is
    // still open.
    f.dialogs.dialogScripts.push_back([&](QDialog&) {
        f.sheet->menuAction(QStringLiteral("ProximaTela1"))->trigger(); // page 2: 19 and 20
        captured = f.sheet->captureSheet();
        f.sheet->menuAction(QStringLiteral("Imprimir1"))->trigger();
        return 0;
    });
    f.dialogs.dialogScripts.push_back([&](QDialog& dialog) {
        // Read while the print dialog is open, since the page image is emptied once it closes.
        page = f.sheet->pageImage();
        auto& print = static_cast<PrintDialog&>(dialog);
        print.setPrinterChoice(PrintDialog::pdfEntry());
        print.accept();
        // The accepted result is returned so the caller goes on to print to the chosen PDF file.
        return print.result();
    });
    f.printPreviews();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(f.dialogs.dialogsShown, QStringList({"TF_PREVIEW2", "PrintDialog"}));

    // The page: the capture under the header band, the header from the
    // settings file as it reads now, with the page number.
    const QString header = QString::fromUtf8("Salão Bela - Styles2: Long and Dark - Pág. 2");
    // The page is the capture with a header band added above it: same width, kSheetHeaderBand
    // taller.
    QCOMPARE(page.size(), captured.size() + QSize(0, kSheetHeaderBand));
    const QImage expected = composeSheetPage(captured, header);
    QCOMPARE(page.copy(0, 0, page.width(), kSheetHeaderBand),
             expected.copy(0, 0, page.width(), kSheetHeaderBand));
    // The same header ending in "Page 2" must render differently, so the match above depends on
    // the Portuguese page word.
    QVERIFY(page.copy(0, 0, page.width(), kSheetHeaderBand)
            != composeSheetPage(captured, QString::fromUtf8("Salão Bela - Styles2: Long and Dark - Page 2"))
                   .copy(0, 0, page.width(), kSheetHeaderBand));
    QVERIFY(f.sheet->pageImage().isNull()); // emptied after the dialog
    // Printing also leaves an image of the capture's size on the clipboard.
    QCOMPARE(QApplication::clipboard()->image().size(), captured.size());

    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.contains("/Subtype /Image"));
    const QSizeF size = pdfPageSize(bytes);
    // Landscape is judged from the MediaBox, e.g. a width of 842 against 595 passes.
    QVERIFY2(size.width() > size.height(), "the page is not landscape");
    QCOMPARE(f.printing->printer().pageLayout().orientation(), QPageLayout::Landscape);
}

void TestPrinting::gallerySheetShowsItemsInTheirCellsWithoutButtons()
{
    Fixture f;
    f.addPreviews({1, 2, 3});
    const QString folder = f.content.paths().personFolder(QStringLiteral("Ana"));
    // Item 19 is written too, but shownCells checks only tags 1 to 18, so it cannot appear in that
    // list either way.
    for (int n : {2, 3, 19})
        imaging::writeImage(folder + QStringLiteral("/%1.png").arg(n), numberedPicture(n));
    // An item copied in under an upper-case name prints like the others.
    imaging::writeImage(folder + QStringLiteral("/7.PNG"), numberedPicture(7));
    f.openPerson(QStringLiteral("Ana"));

    // A preview sheet is opened and closed at once so that nextPreviewNumber has a value the
    // gallery sheet must leave unchanged.
    f.dialogs.dialogScripts.push_back([&](QDialog&) { return 0; }); // preview sheet first
    f.printPreviews();
    const int nextPreview = f.sheet->nextPreviewNumber();

    bool nextScreenVisible = true;
    f.dialogs.dialogScripts.push_back([&](QDialog& dialog) {
        // The action is checked while the dialog is shown, then the dialog is hidden again before
        // returning.
        dialog.show();
        nextScreenVisible = f.sheet->menuAction(QStringLiteral("ProximaTela1"))->isVisible();
        dialog.hide();
        return 0;
    });
    f.printGallery();
    // Gallery items sit in the cells with their own numbers, 7.PNG included, and their buttons are
    // hidden, hence the empty captions.
    QCOMPARE(f.shownCells(), QStringList({"2=", "3=", "7="}));
    QCOMPARE(f.sheet->cell(7)->picture().size(), numberedPicture(7).size());
    QVERIFY(!nextScreenVisible);
    QVERIFY(f.host->workspace().consultationState().savePurpose() == SavePurpose::GalleryItem);
    QCOMPARE(f.sheet->pageNumber(), 1);
    QCOMPARE(f.sheet->nextPreviewNumber(), nextPreview);
}

void TestPrinting::compositionPrintTakesThePhotoSizedMergeWithHiddenHair()
{
    Fixture f;
    // The 64x48 photo fixes the size the printed image must have.
    f.host->tryOn().PlacePhoto(TryOn::PhotoEntry::PhotoPick,
                                 f.content.addPhoto(QStringLiteral("client.jpg"), QSize(64, 48)));
    Composition& composition = f.host->composition();
    composition.hair().position = QPoint(50, 30); // sticks out right and below
    f.host->tryOn().hideHairstyle();
    // Rejecting the print dialog prints nothing, yet the work image is already set when the dialog
    // opens.
    f.dialogs.dialogScripts.push_back([](QDialog&) { return int(QDialog::Rejected); });
    f.host->actions().action(QStringLiteral("Imprimir1"))->trigger();

    QCOMPARE(f.dialogs.dialogsShown, QStringList{"PrintDialog"});
    const QImage& printed = f.host->workspace().workImage();
    QCOMPARE(printed.size(), QSize(64, 48));
    // (60, 40) lies inside the hair placed at (50, 30), so the print image carries the hair hidden
    // on screen; (10, 10) lies outside it and matches the photo.
    QVERIFY(printed.pixel(60, 40) != composition.photo().image.pixel(60, 40));
    QCOMPARE(printed.pixel(10, 10), composition.photo().image.pixel(10, 10));
}

void TestPrinting::printSetupChoosesPrinterPaperAndOrientation()
{
    QPrinter printer;
    // PDF output makes the setup dialog preselect the PDF entry.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    PrintSetupDialog setup(printer);
    auto* printers = setup.findChild<QComboBox*>(QStringLiteral("PrinterChoice"));
    auto* papers = setup.findChild<QComboBox*>(QStringLiteral("PaperSize"));
    QVERIFY(printers && papers);
    // Every installed printer, then the PDF file, which is chosen here.
    QCOMPARE(printers->count(), QPrinterInfo::availablePrinterNames().size() + 1);
    QCOMPARE(printers->currentText(), PrintDialog::pdfEntry());
    QCOMPARE(papers->currentData().value<QPageSize>().id(), QPageSize::A4);

    // Paper entries are found by their QPageSize name, e.g. the name of A5.
    papers->setCurrentIndex(papers->findText(QPageSize(QPageSize::A5).name()));
    setup.findChild<QRadioButton*>(QStringLiteral("Landscape"))->setChecked(true);
    // The chosen paper and orientation reach the printer here, and output stays PDF.
    setup.apply();
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A5);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

// With Language=BR both print dialogs speak Portuguese, and the PDF file,
// listed under its Portuguese name, still prints to a PDF file.
void TestPrinting::portugueseInterfaceShowsPortuguesePrintDialogs()
{
    Fixture f;
    // The flag is set after start, so the dialogs opened below read it when they are built.
    f.host->state().portuguese = true;
    QStringList setupTexts;
    QWidget* printerLabelBuddy = nullptr;
    f.dialogs.dialogScripts.push_back([&](QDialog& dialog) {
        // The setup dialog exists only during the script, so its labels and buddy are read there.
        printerLabelBuddy = dialog.findChild<QLabel*>(QStringLiteral("PrinterLabel"))->buddy();
        setupTexts << dialog.windowTitle()
                   << dialog.findChild<QLabel*>(QStringLiteral("PrinterLabel"))->text()
                   << dialog.findChild<QLabel*>(QStringLiteral("PaperSizeLabel"))->text()
                   << dialog.findChild<QRadioButton*>(QStringLiteral("Landscape"))->text()
                   << dialog.findChild<QPushButton*>(QStringLiteral("Cancel"))->text()
                   << dialog.findChild<QComboBox*>(QStringLiteral("PrinterChoice"))->currentText();
        return 0;
    });
    // ConfigurarImpressora1 opens the setup dialog that the script above inspects.
    f.host->actions().action(QStringLiteral("ConfigurarImpressora1"))->trigger();
    QCOMPARE(setupTexts, QStringList({QStringLiteral("Configurar Impressora"), QStringLiteral("&Impressora:"),
                                      QStringLiteral("&Tamanho do papel:"), QStringLiteral("&Paisagem"),
                                      QStringLiteral("Cancelar"), QStringLiteral("Arquivo PDF")}));
    // The & marks a mnemonic that leads to the list; it is not shown.
    QVERIFY(printerLabelBuddy);
    QCOMPARE(printerLabelBuddy->objectName(), QStringLiteral("PrinterChoice"));

    QPrinter& printer = f.printing->printer();
    // PDF output makes the print dialog show its PDF entry, expected here under its Portuguese
    // name.
    printer.setOutputFormat(QPrinter::PdfFormat);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    PrintDialog print(printer, picture, PrintOptions{}, f.dialogs, nullptr, true);
    QCOMPARE(print.windowTitle(), QStringLiteral("Imprimir"));
    QCOMPARE(print.findChild<QGroupBox*>(QStringLiteral("MarginBox"))->title(), QStringLiteral("Margens"));
    QCOMPARE(print.findChild<QLabel*>(QStringLiteral("MarginTopLabel"))->text(), QStringLiteral("Superior:"));
    QCOMPARE(print.findChild<QRadioButton*>(QStringLiteral("SizeFit"))->text(), QString::fromUtf8("Ajustar à página"));
    QCOMPARE(print.findChild<QComboBox*>(QStringLiteral("Units"))->itemText(0), QStringLiteral("Polegadas"));
    QCOMPARE(print.printerChoice(), QStringLiteral("Arquivo PDF"));

    const QString pdf = f.content.root() + QStringLiteral("composition.pdf");
    // Queued before accept, since accepting asks where to save and then writes the PDF.
    f.dialogs.saveChoices.push_back({pdf, 0});
    print.accept();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(print.result(), int(QDialog::Accepted));
    // The save prompt also uses the Portuguese caption.
    QCOMPARE(f.dialogs.saveRequests.last().caption, QStringLiteral("Imprimir em arquivo PDF"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
}

// QTEST_MAIN makes the QApplication that the widgets and the clipboard need.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
