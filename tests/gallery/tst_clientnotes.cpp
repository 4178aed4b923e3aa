/*
 * Drives the gallery's per-client notes field through whole runs of the program on a temporary
 * content tree, with typing, switching folders, pausing, closing and restarting, and checks each
 * folder's notes.txt bytes after each step. Run builds a workspace host with the gallery and notes
 * controllers over the content. A fresh tree with two empty person folders is made before each
 * test. The cases cover saving at every trigger, leaving a notes file that is not UTF-8 or is over
 * 1 MB untouched, refusing to write notes over that size, and deleting a folder while a save is
 * pending.
 */
#include "gallery/ClientNotesController.h"
#include "gallery/GalleryController.h"
#include "gallery/GalleryPage.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace morvane;
using morvane::test::ScriptedDialogs;
using morvane::test::TempContent;
using morvane::test::WorkspaceHost;

namespace {

const QString kAna = QStringLiteral("Ana");
const QString kBia = QStringLiteral("Bia");

// Empty when the file cannot be opened, which compares like any other content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The gallery with its notes field on a workspace over a content tree with
// two person folders: one run of the program.
struct Run {
    // Declared before host, which is given it, so it is built first and destroyed last.
    ScriptedDialogs dialogs;
    std::unique_ptr<WorkspaceHost> host;
    // Built after host because it takes the host's context and pages; members are destroyed in
    // reverse order, so it goes before host.
    std::unique_ptr<GalleryController> gallery;
    ClientNotesController* notes = nullptr;

    explicit Run(const TempContent& content)
    {
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        WorkspaceHost& h = *host;
        gallery = std::make_unique<GalleryController>(h.context(), h.pages(), h.galleryPage(),
                                                      h.photosPage(), h.tryOn());
        notes = new ClientNotesController(h.context(), h.galleryPage(), *gallery);
        // Started only once both controllers exist.
        h.start();
    }

    GalleryPage& page() { return host->galleryPage(); }
    QPlainTextEdit* field() { return page().notesField(); }
    // Selects a person by its shown name; a name not in the list gives index -1, which clears the
    // selection.
    void open(const QString& person)
    {
        QComboBox* list = page().personList();
        list->setCurrentIndex(list->findText(person));
    }
    // Typing, as the keyboard does it: at the end of what is there.
    void type(const QString& text)
    {
        field()->moveCursor(QTextCursor::End);
        field()->insertPlainText(text);
    }
};

} // namespace

class ClientNotesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void notesSurviveAFolderChangeAndARestart();
    void refusedNotesFileIsNeverCutOrOverwritten_data();
    void refusedNotesFileIsNeverCutOrOverwritten();
    void notesOverTheLimitAreNotWritten();
    void deletingTheFolderTakesNotesAndSheets();

private:
    std::unique_ptr<TempContent> m_content;
    // notes.txt in the person's folder.
    QString notesOf(const QString& person) const
    {
        return m_content->paths().personFolder(person) + QStringLiteral("/notes.txt");
    }
};

// Runs before each test, so every test starts from a new tree with default settings and two empty
// person folders.
void ClientNotesTest::init()
{
    m_content = std::make_unique<TempContent>();
    m_content->writeDefaultSettings();
    QDir().mkdir(m_content->paths().personFolder(kAna));
    QDir().mkdir(m_content->paths().personFolder(kBia));
}

void ClientNotesTest::notesSurviveAFolderChangeAndARestart()
{
    // Non-ASCII characters and a line break, so the saved bytes check the UTF-8 encoding and the
    // round trip.
    const QString anaNotes = QStringLiteral("Corte chanel, franja lateral.\nTintura 6.0 — retoque em março.");
    const QString biaNotes = QStringLiteral("Allergic to ammonia");
    {
        Run run(*m_content);
        QVERIFY(!run.field()->isEnabled()); // no folder open
        run.open(kAna);
        QVERIFY(run.field()->isEnabled());
        run.type(anaNotes);
        // Leaving the folder saves at once, without waiting for the pause.
        run.open(kBia);
        QCOMPARE(fileBytes(notesOf(kAna)), anaNotes.toUtf8());
        QCOMPARE(run.field()->toPlainText(), QString());
        QVERIFY(!QFile::exists(notesOf(kBia))); // opening writes nothing

        // A pause in typing saves.
        run.type(QStringLiteral("Allergic"));
        // Polls for up to 3000 ms until the save after the typing pause has written the file.
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(notesOf(kBia)), QByteArray("Allergic"), 3000);
        // Closing the program saves what the pause has not.
        run.type(QStringLiteral(" to ammonia"));
        run.host->window().close();
        QCOMPARE(fileBytes(notesOf(kBia)), biaNotes.toUtf8());
        QVERIFY(run.dialogs.messages.isEmpty());
        QVERIFY(run.dialogs.errors.isEmpty());
    }
    // A second run over the same tree, which can only get the notes back from disk.
    Run restarted(*m_content);
    restarted.open(kAna);
    QCOMPARE(restarted.field()->toPlainText(), anaNotes);
    QCOMPARE(restarted.host->workspace().consultation().notes(), anaNotes);
    restarted.open(kBia);
    QCOMPARE(restarted.field()->toPlainText(), biaNotes);
}

void ClientNotesTest::refusedNotesFileIsNeverCutOrOverwritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Windows-1252 text") << QByteArray("Caf\xe9 com a\xe7\xfa\x63\x61r\n") << "not UTF-8";
    QTest::newRow("cut in a character") << QByteArray("Tintura 6.0 \xc3") << "not UTF-8";
    QTest::newRow("binary") << QByteArray("PK\x03\x04\0\0\x08\0", 8) << "not UTF-8";
    // One byte over 1024 * 1024 = 1,048,576.
    QTest::newRow("over 1 MB") << QByteArray(1024 * 1024 + 1, 'a') << "larger than 1 MB";
}

void ClientNotesTest::refusedNotesFileIsNeverCutOrOverwritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    m_content->writeFile(QStringLiteral("Gallery/Ana/notes.txt"), bytes);
    Run run(*m_content);
    run.open(kAna);

    // Opening the folder shows exactly one message, naming the person, the file and the reason.
    QCOMPARE(run.dialogs.messages.size(), 1);
    const QString message = run.dialogs.messages.constFirst().text;
    QVERIFY2(message.contains(kAna) && message.contains(QStringLiteral("notes.txt"))
                 && message.contains(reason),
             qPrintable(message));
    // The field stays off and empty, so nothing of the file is shown or can be edited.
    QVERIFY(!run.field()->isEnabled());
    QCOMPARE(run.field()->toPlainText(), QString());

    // Nothing done afterwards touches the file.
    run.field()->setPlainText(QStringLiteral("typed over"));
    QTest::qWait(ClientNotesController::kSavePauseMs + 200);
    run.open(kBia);
    run.host->window().close();
    QCOMPARE(fileBytes(notesOf(kAna)), bytes);
    QVERIFY(run.dialogs.errors.isEmpty());
}

void ClientNotesTest::notesOverTheLimitAreNotWritten()
{
    Run run(*m_content);
    run.open(kAna);
    // Saved when the folder is left; the folder is then reopened and typed on.
    run.type(QStringLiteral("kept"));
    run.open(kBia);
    run.open(kAna);
    // Over 1 MB once written as UTF-8, though fewer characters than that.
    run.type(QString(600 * 1024, QChar(0x00e7)));
    run.open(kBia);
    // Exactly one error, and the file keeps the last text that fitted.
    QCOMPARE(run.dialogs.errors.size(), 1);
    QVERIFY2(run.dialogs.errors.constFirst().contains(QStringLiteral("larger than 1 MB")),
             qPrintable(run.dialogs.errors.constFirst()));
    QCOMPARE(fileBytes(notesOf(kAna)), QByteArray("kept"));
}

void ClientNotesTest::deletingTheFolderTakesNotesAndSheets()
{
    // A consultation sheet already in the folder, so the deletion has a sheet to take with it.
    m_content->writeFile(QStringLiteral("Gallery/Ana/consultation-2026-03-02.pdf"), "%PDF-1.4");
    Run run(*m_content);
    run.open(kAna);
    run.type(QStringLiteral("first visit"));
    run.open(kBia);
    run.open(kAna);
    QCOMPARE(run.page().sheetList()->count(), 1);
    run.type(QStringLiteral(", typed just before the deletion"));

    // One answer for each of the two questions the deletion asks.
    run.dialogs.answers = {Answer::Yes, Answer::Yes};
    run.page().findChild<QToolButton*>(QStringLiteral("BT_DELDIR"))->click();
    QVERIFY(!QFileInfo::exists(m_content->paths().personFolder(kAna)));
    QCOMPARE(run.dialogs.messages.size(), 2); // the two questions, no warning
    QCOMPARE(run.page().sheetList()->count(), 0);
    QVERIFY(!run.field()->isEnabled());
    // The pending save does not bring the folder back.
    QTest::qWait(ClientNotesController::kSavePauseMs + 200);
    run.host->window().close();
    // The folder is still gone after the pause and the close, both of which are save triggers.
    QVERIFY(!QFileInfo::exists(m_content->paths().personFolder(kAna)));
    QVERIFY(run.dialogs.errors.isEmpty());
}

QTEST_MAIN(ClientNotesTest)
#include "tst_clientnotes.moc"
