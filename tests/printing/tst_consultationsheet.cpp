/*
 * Tests the consultation sheet. Session wires one run of the program: a WorkspaceHost over a
 * TempContent tree, with gallery, client-notes, colour, print and consultation controllers,
 * started once all of them are built. chooseEverything places the photo, applies hairstyle 3, sets
 * a colour, selects the client and types notes. makeSheet then triggers ConsultationSheet1, which
 * writes a dated PDF into the client's folder and opens the print dialog that ScriptedDialogs
 * answers. The PDFs are read back with the pdftotext, pdfimages and pdfinfo tools, and one case
 * calls consultationSheetPdf directly.
 */
#include "canvas/TryOn.h"
#include "colour/ColorsPage.h"
#include "colour/ColourController.h"
#include "colour/ColourSwatch.h"
#include "colour/NaturalColour.h"
#include "gallery/ClientNotesController.h"
#include "gallery/GalleryController.h"
#include "gallery/GalleryPage.h"
#include "printing/ConsultationController.h"
#include "printing/ConsultationSheet.h"
#include "printing/PrintController.h"
#include "printing/PrintDialog.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/MainActions.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

const QString kGroup = QStringLiteral("Styles2");
const QString kType = QStringLiteral("Medium and Dark");
const QString kClient = QStringLiteral("Joana Prado");
// The sheet must show this colour as #8A4B2C.
const QColor kColour(0x8a, 0x4b, 0x2c);

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot start, runs past 30 seconds or exits non-zero gives a bracketed message
    // carrying its error output instead of its output, so a contains() check fails and prints the
    // reason.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfimages -list: two header lines, then one line per image.
int imageCount(const QString& pdf)
{
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // SkipEmptyParts drops the trailing empty line, so a listing of three images has five lines
    // and gives 3.
    return int(lines.size()) - 2;
}

// Given "-", pdftotext writes the text to standard output instead of a file.
QString sheetText(const QString& pdf)
{
    // Words a layout may break across lines are compared with single spaces.
    return run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparisons fail instead of stopping the
    // run.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A client with a photo, hairstyle 3 laid over it and coloured, her notes
// typed, and the consultation commands on a workspace: one run of the program.
struct Session {
    // This is a reference: the TempContent belongs to the test object's m_content and outlives the
    // Session.
    TempContent& content;
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<GalleryController> gallery;
    std::unique_ptr<ColourController> colours;
    std::unique_ptr<PrintController> printing;
    std::unique_ptr<ConsultationController> sheet;

    Session(TempContent& tree, const QString& language) : content(tree)
    {
        // The 30 of PercColorMix is the 30 % the sheet shows and the level the colour gets;
        // Language selects the EN or BR wording.
        content.writeSettings({QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                               QStringLiteral("PercColorMix=30"), QStringLiteral("IntensityMakeUp=5"),
                               QStringLiteral("StylesButton=") + kGroup,
                               QStringLiteral("TypeButton=") + kType, QStringLiteral("AutoTime=2"),
                               QStringLiteral("SalonName=Salão Bela Vista"),
                               QStringLiteral("Language=") + language});
        for (int number = 1; number <= 3; ++number)
            content.addHairstyle(kGroup, kType, number, QSize(60, 70));
        content.addPhoto(QStringLiteral("joana.jpg"), QSize(120, 160));
        // The sheet is written into the client's folder, and chooseEverything selects the client
        // by this name.
        QDir().mkdir(content.paths().personFolder(kClient));

        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        WorkspaceHost& h = *host;
        gallery = std::make_unique<GalleryController>(h.context(), h.pages(), h.galleryPage(),
                                                      h.photosPage(), h.tryOn());
        new ClientNotesController(h.context(), h.galleryPage(), *gallery);
        colours = std::make_unique<ColourController>(h.context(), h.colorsPage(),
                                                     h.canvas(), h.cursors(), h.tools());
        printing = std::make_unique<PrintController>(h.context(), h.previewPage(), h.galleryPage());
        sheet = std::make_unique<ConsultationController>(h.context(), h.galleryPage(), *printing);
        // start runs only once every controller exists.
        h.start();
    }

    void chooseEverything(const QString& notes)
    {
        host->tryOn().PlacePhoto(TryOn::PhotoEntry::OpenPhoto,
                                 content.paths().photosFolder() + QStringLiteral("/joana.jpg"));
        // Hairstyle 3 is applied after the photo, because placing a photo resets the chosen
        // hairstyle to the first of the list and clears the colour, as colourFollowsTheHairstyle
        // shows.
        host->tryOn().ApplyHairstyle(content.paths().hairstyleFile(kGroup, kType, 3));
        // Setting the result swatch records the colour for the consultation, which
        // colourFollowsTheHairstyle reads back.
        host->colorsPage().resultSwatch()->setColour(kColour);
        QComboBox* persons = host->galleryPage().personList();
        // findText returns -1 for a name that is missing, and index -1 leaves no client chosen.
        persons->setCurrentIndex(persons->findText(kClient));
        host->galleryPage().notesField()->setPlainText(notes);
    }

    QString personFolder() const { return content.paths().personFolder(kClient); }
    QString sheetPath(const QString& suffix = QString()) const
    {
        // Yields personFolder/consultation-yyyy-MM-dd.pdf for the current date; with the suffix
        // -2, the name ends in -2.pdf instead.
        return personFolder() + QStringLiteral("/consultation-")
            + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + suffix + QStringLiteral(".pdf");
    }
    void makeSheet() { host->actions().action(QStringLiteral("ConsultationSheet1"))->trigger(); }
};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY here only records the failure and returns from this helper, not from the test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The print dialog for the sheet, cancelled; `pictureOptions` tells whether
// it showed the options of a picture print (margins, gamma).
std::function<int(QDialog&)> cancelAfterLooking(bool& pictureOptions)
{
    // The flag is captured by reference, so it must outlive each call of the script, and both
    // widgets must exist, as findChild's result is used unchecked. Returning Rejected cancels
    // printing, while the sheet PDF is still written.
    return [&pictureOptions](QDialog& dialog) {
        pictureOptions = false;
        for (const char* box : {"MarginTop", "Gamma"})
            pictureOptions |= dialog.findChild<QWidget*>(QLatin1String(box))->isVisibleTo(&dialog);
        return int(QDialog::Rejected);
    };
}

} // namespace

class ConsultationSheetTest : public QObject {
    Q_OBJECT

private slots:
    // init runs before every test function and every data row, so each one gets a fresh content
    // tree.
    void init() { m_content = std::make_unique<TempContent>(); }
    void sheetHoldsWhatTheClientChose_data();
    void sheetHoldsWhatTheClientChose();
    void sheetNeverReplacesAnotherFile();
    void sheetPrintsToPdfInPortrait();
    void sheetNeedsAnOpenFolder();
    void colourFollowsTheHairstyle();
    void longNotesEndOnThePage();
    void sheetSaysWhatWasNotChosen();

private:
    std::unique_ptr<TempContent> m_content;
};

void ConsultationSheetTest::sheetHoldsWhatTheClientChose_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("English") << QStringLiteral("EN")
                             << QStringList{QStringLiteral("Consultation Sheet"), QStringLiteral("Before"),
                                            QStringLiteral("After"), QStringLiteral("Hairstyle number"),
                                            QStringLiteral("Mix"), QStringLiteral("30 %"),
                                            QStringLiteral("the hairstyle")};
    QTest::newRow("Portuguese") << QStringLiteral("BR")
                                << QStringList{QStringLiteral("Ficha de Consulta"), QStringLiteral("Antes"),
                                               QStringLiteral("Depois"), QStringLiteral("Número do cabelo"),
                                               QStringLiteral("Mistura"), QStringLiteral("30 %"),
                                               QStringLiteral("o cabelo escolhido")};
}

void ConsultationSheetTest::sheetHoldsWhatTheClientChose()
{
    QFETCH(QString, language);
    QFETCH(QStringList, words);
    Session consultation(*m_content, language);
    const QString notes = QStringLiteral("Tintura 6.0 a cada 5 semanas; pele sensível.");
    consultation.chooseEverything(notes);
    // The flag starts true, so a false afterwards proves the script ran and saw no picture
    // options.
    bool pictureOptions = true;
    consultation.dialogs.dialogScripts.push_back(cancelAfterLooking(pictureOptions));
    consultation.makeSheet();

    QVERIFY2(consultation.dialogs.errors.isEmpty(), qPrintable(consultation.dialogs.errors.join(u'\n')));
    QCOMPARE(consultation.dialogs.dialogsShown, QStringList{QStringLiteral("PrintDialog")});
    QVERIFY(!pictureOptions);
    const QString pdf = consultation.sheetPath();
    QVERIFY(QFile::exists(pdf));
    const QString text = sheetText(pdf);
    const LabColour lab = labColour(colourValue(kColour.red(), kColour.green(), kColour.blue()));
    // BR sheets write the lightness with a decimal comma and EN sheets with a point, one decimal
    // place in both.
    const QString decimal = language == QLatin1String("BR") ? QStringLiteral(",") : QStringLiteral(".");
    const QString lightness = QString::number(lab.l, 'f', 1).replace(QLatin1Char('.'), decimal);
    // The fixed expectations are the client, the salon name, group, type, hairstyle 3, the colour
    // in upper-case hex, its lightness and the notes word for word.
    for (const QString& expected :
         words + QStringList{kClient, QStringLiteral("Salão Bela Vista"), kGroup, kType, QStringLiteral("3"),
                             QStringLiteral("#8A4B2C"), QStringLiteral("L ") + lightness, notes})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    // Before, after and the hairstyle's picture.
    QCOMPARE(imageCount(pdf), 3);
    // The Gallery page lists it apart from the items.
    QListWidget* sheets = consultation.host->galleryPage().sheetList();
    QCOMPARE(sheets->count(), 1);
    // The sheet's full path is kept in the item's UserRole data.
    QCOMPARE(sheets->item(0)->data(Qt::UserRole).toString(), pdf);
}

void ConsultationSheetTest::sheetNeverReplacesAnotherFile()
{
    Session consultation(*m_content, QStringLiteral("EN"));
    consultation.chooseEverything(QStringLiteral("second visit"));
    // Sheets for the current date already exist with no suffix and with -2, so the new one must
    // land at -3 and leave both untouched.
    writeBytes(consultation.sheetPath(), "someone else's first");
    writeBytes(consultation.sheetPath(QStringLiteral("-2")), "someone else's second");
    bool pictureOptions = true;
    consultation.dialogs.dialogScripts.push_back(cancelAfterLooking(pictureOptions));
    consultation.makeSheet();

    QCOMPARE(fileBytes(consultation.sheetPath()), QByteArray("someone else's first"));
    QCOMPARE(fileBytes(consultation.sheetPath(QStringLiteral("-2"))), QByteArray("someone else's second"));
    QVERIFY(sheetText(consultation.sheetPath(QStringLiteral("-3"))).contains(QStringLiteral("second visit")));
    // All three files count as sheets in the gallery list, including the two written by hand.
    QCOMPARE(consultation.host->galleryPage().sheetList()->count(), 3);
}

void ConsultationSheetTest::sheetPrintsToPdfInPortrait()
{
    Session consultation(*m_content, QStringLiteral("EN"));
    consultation.chooseEverything(QStringLiteral("printed"));
    QPrinter& printer = consultation.printing->printer();
    // A4 landscape is set on the shared printer, yet the sheet must still come out A4 portrait at
    // 595 x 842 points, and the printer must keep landscape afterwards.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape); // as a preview sheet print leaves it
    const QString printed = m_content->root() + QStringLiteral("printed.pdf");
    // Answers, with printed.pdf, the file-name request that printing to PDF makes.
    consultation.dialogs.saveChoices.push_back({printed, 0});
    consultation.dialogs.dialogScripts.push_back([](QDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("PrinterChoice"));
        // Choosing the PDF entry and pressing Ok sends the sheet to printed.pdf.
        printers->setCurrentIndex(printers->findText(PrintDialog::pdfEntry()));
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    });
    consultation.makeSheet();

    QVERIFY2(consultation.dialogs.errors.isEmpty(), qPrintable(consultation.dialogs.errors.join(u'\n')));
    QVERIFY(sheetText(printed).contains(kClient));
    for (const QString& pdf : {printed, consultation.sheetPath()}) {
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
    }
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

void ConsultationSheetTest::sheetNeedsAnOpenFolder()
{
    Session consultation(*m_content, QStringLiteral("EN"));
    consultation.chooseEverything(QString());
    // Index -1 leaves no client selected, so there is no folder to write the sheet into.
    consultation.host->galleryPage().personList()->setCurrentIndex(-1);
    consultation.makeSheet();

    // The only message is the host's text number 21, no dialog opens, and the client's folder
    // stays free of files.
    QCOMPARE(consultation.dialogs.messageTexts(), QStringList{consultation.host->messageText(21)});
    QVERIFY(consultation.dialogs.dialogsShown.isEmpty());
    QCOMPARE(QDir(consultation.personFolder()).entryList(QDir::Files), QStringList());
}

void ConsultationSheetTest::colourFollowsTheHairstyle()
{
    Session consultation(*m_content, QStringLiteral("EN"));
    consultation.chooseEverything(QString());
    // A reference to the workspace's consultation that is read again after each step, so it
    // reflects later changes.
    const morvane::Consultation& chosen = consultation.host->workspace().consultation();
    QVERIFY(chosen.hairstyle().has_value());
    QCOMPARE(chosen.hairstyle()->number, QStringLiteral("3"));
    QVERIFY(chosen.colour().has_value());
    QCOMPARE(chosen.colour()->colour, colourValue(0x8a, 0x4b, 0x2c));
    QCOMPARE(chosen.colour()->level, 30);
    QCOMPARE(chosen.colour()->mode, ColourMode::Mix);
    QCOMPARE(chosen.colour()->target, ColourTarget::Hairstyle);

    // Another hairstyle comes in its own colour; a new photo starts afresh.
    consultation.host->tryOn().ApplyHairstyle(m_content->paths().hairstyleFile(kGroup, kType, 2));
    QCOMPARE(chosen.hairstyle()->number, QStringLiteral("2"));
    // A new hairstyle clears the colour until the swatch is set again.
    QVERIFY(!chosen.colour().has_value());
    consultation.host->colorsPage().resultSwatch()->setColour(QColor(0x30, 0x20, 0x10));
    QVERIFY(chosen.colour().has_value());
    consultation.host->tryOn().PlacePhoto(TryOn::PhotoEntry::OpenPhoto,
                                          m_content->paths().photosFolder() + QStringLiteral("/joana.jpg"));
    QCOMPARE(chosen.hairstyle()->number, QStringLiteral("1")); // the first of the list comes with it
    QVERIFY(!chosen.colour().has_value());
}

void ConsultationSheetTest::longNotesEndOnThePage()
{
    Session consultation(*m_content, QStringLiteral("EN"));
    QStringList lines;
    // Four hundred numbered lines, far more than one page holds.
    for (int i = 1; i <= 400; ++i)
        lines << QStringLiteral("Visit %1: trim and gloss.").arg(i);
    consultation.chooseEverything(lines.join(u'\n'));
    bool pictureOptions = true;
    consultation.dialogs.dialogScripts.push_back(cancelAfterLooking(pictureOptions));
    consultation.makeSheet();

    QVERIFY2(consultation.dialogs.errors.isEmpty(), qPrintable(consultation.dialogs.errors.join(u'\n')));
    const QString pdf = consultation.sheetPath();
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // The pattern \s+1\n requires exactly one page, so a count of 10 or 11 would not match.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QString text = sheetText(pdf);
    QVERIFY(text.contains(QStringLiteral("Visit 1: trim and gloss.")));
    QVERIFY(!text.contains(QStringLiteral("Visit 400:")));
    QVERIFY(text.contains(QStringLiteral("(the notes go on in the Gallery)")));
}

void ConsultationSheetTest::sheetSaysWhatWasNotChosen()
{
    // Built by hand with no hairstyle, no notes and no photos: Natural mode, level 0, on the
    // client's own hair, printed on Letter.
    ConsultationSheetContent content;
    content.client = kClient;
    content.date = QDate(2026, 3, 2);
    content.colour = AppliedColour{colourValue(10, 20, 30), ColourMode::Natural, 0, ColourTarget::OwnHair};
    const QString pdf = m_content->root() + QStringLiteral("bare.pdf");
    writeBytes(pdf, consultationSheetPdf(content, QPageSize(QPageSize::Letter)));

    const QString text = sheetText(pdf);
    // The date comes out in words, the colour (10, 20, 30) as #0A141E, and each missing part as a
    // phrase saying it was not chosen.
    for (const char* expected : {"2 March 2026", "No hairstyle chosen", "#0A141E", "Natural",
                                 "the client's own hair", "No notes"})
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + text));
    // No photo or hairstyle picture was given, so the PDF holds no images; a Letter page is 612 x
    // 792 points.
    QCOMPARE(imageCount(pdf), 0);
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("612 x 792 pts (letter)")));
}

QTEST_MAIN(ConsultationSheetTest)
#include "tst_consultationsheet.moc"
