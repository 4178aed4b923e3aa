/*
 * Keeps the Gallery notes field tied to the open person's notes file. Each keystroke reaches
 * typed(), which copies the text to the consultation, marks it unsaved and restarts a single-shot
 * timer whose timeout calls save(). A change of folder or a page refresh calls followFolder(),
 * which saves for the old person before open() reads the new one. The deletion signal calls
 * forget(), and a window Close is filtered to save first. m_locked stays true until a notes file
 * has been read whole, and both typed() and save() refuse to act while it is set.
 */
#include "gallery/ClientNotesController.h"

#include "common/Error.h"
#include "gallery/ClientNotes.h"
#include "gallery/GalleryController.h"
#include "gallery/GalleryFolder.h"
#include "gallery/GalleryPage.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "widgets/ControllerContext.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace morvane {

namespace {

// Any refusal other than TooLarge is described as not UTF-8.
QString refusalText(ClientNotes::Refusal refusal, const QString& person, bool portuguese)
{
    const bool large = refusal == ClientNotes::Refusal::TooLarge;
    if (portuguese) {
        return QStringLiteral("As anotações de \"%1\" não podem ser mostradas: notes.txt %2. O arquivo "
                              "fica como está e as anotações não podem ser editadas")
            .arg(person, large ? QStringLiteral("tem mais de 1 MB") : QStringLiteral("não é texto UTF-8"));
    }
    return QStringLiteral("The notes of \"%1\" cannot be shown: notes.txt %2. The file is kept as it is "
                          "and the notes cannot be edited")
        .arg(person, large ? QStringLiteral("is larger than 1 MB") : QStringLiteral("is not UTF-8 text"));
}

} // namespace

ClientNotesController::ClientNotesController(const ControllerContext& context, GalleryPage& page,
                                             GalleryController& gallery)
    : QObject(&context.window), m_workspace(context.workspace), m_window(context.window), m_dialogs(context.dialogs), m_page(page)
{
    setObjectName(QStringLiteral("ClientNotesController"));
    // Each keystroke restarts this single-shot timer, so the save comes kSavePauseMs after the
    // last change.
    m_pause.setSingleShot(true);
    m_pause.setInterval(kSavePauseMs);
    // save() throws Error for oversized notes, so the timeout runs it through guarded, as every
    // caller here does.
    connect(&m_pause, &QTimer::timeout, this, [this] { guarded(m_dialogs, &m_window, [this] { save(); }); });
    connect(m_page.notesField(), &QPlainTextEdit::textChanged, this, &ClientNotesController::typed);
    // A folder created by the page is made current without a change signal;
    // every folder shown passes through a refresh.
    connect(m_page.personList(), &QComboBox::currentIndexChanged, this, &ClientNotesController::followFolder);
    connect(&m_page, &GalleryPage::refreshed, this, &ClientNotesController::followFolder);
    // Connected so the field lets go of a folder before its deletion starts.
    connect(&gallery, &GalleryController::personFolderDeleting, this, &ClientNotesController::forget);
    // Lets eventFilter see the window's Close event.
    m_window.installEventFilter(this);
}

QString ClientNotesController::folderPath() const
{
    return GalleryFolder(m_workspace.paths(), m_person).path();
}

void ClientNotesController::show(const QString& text, bool editable)
{
    QPlainTextEdit* field = m_page.notesField();
    // setPlainText emits textChanged; m_showing makes typed() ignore it, so shown text is never
    // marked unsaved.
    m_showing = true;
    field->setPlainText(text);
    m_showing = false;
    field->setEnabled(editable);
    field->setReadOnly(!editable);
    // The consultation holds what is shown, which is empty while the field is locked.
    m_workspace.consultation().setNotes(text);
}

void ClientNotesController::typed()
{
    if (m_showing || m_person.isEmpty() || m_locked)
        return;
    // The consultation follows every change; the file waits for the pause.
    m_workspace.consultation().setNotes(m_page.notesField()->toPlainText());
    m_unsaved = true;
    m_pause.start();
}

void ClientNotesController::save()
{
    // Stopped first so a pending timeout cannot save a second time.
    m_pause.stop();
    if (!m_unsaved || m_person.isEmpty() || m_locked)
        return;
    // write() returns false only for oversized notes. m_unsaved stays true, so a later save
    // retries and closing asks first.
    if (!ClientNotes::write(folderPath(), m_workspace.consultation().notes())) {
        throw Error(m_workspace.state().portuguese
                        ? QStringLiteral("As anotações de \"%1\" passam de 1 MB e não foram salvas: "
                                         "encurte-as").arg(m_person)
                        : QStringLiteral("The notes of \"%1\" are larger than 1 MB and are not saved: "
                                         "shorten them").arg(m_person));
    }
    m_unsaved = false;
}

void ClientNotesController::followFolder()
{
    const QString person = m_workspace.consultationState().openPerson();
    // The same person again, as after a refresh of the open folder, keeps the field and its
    // unsaved text.
    if (person == m_person)
        return;
    // What was typed for the folder left behind goes to that folder first.
    guarded(m_dialogs, &m_window, [this] { save(); });
    // Cleared even when that save threw, so unsaved text of the folder left behind is not written
    // into the next one.
    m_unsaved = false;
    guarded(m_dialogs, &m_window, [this, &person] { open(person); });
}

void ClientNotesController::open(const QString& person)
{
    m_pause.stop();
    // Locked until the notes are read whole: a file that cannot be read or
    // is refused stays as it is.
    m_person = person;
    m_locked = true;
    show(QString(), false);
    if (person.isEmpty())
        return;
    // Throws Error for an unreadable file; the field is already empty and locked.
    const ClientNotes::Loaded loaded = ClientNotes::read(folderPath());
    // A refused file leaves the field locked, so nothing typed can ever overwrite it.
    if (loaded.refusal != ClientNotes::Refusal::None) {
        m_dialogs.message(&m_window, MessageKind::Warning,
                          refusalText(loaded.refusal, person, m_workspace.state().portuguese));
        return;
    }
    m_locked = false;
    show(loaded.text, true);
}

void ClientNotesController::forget(const QString& person)
{
    // The folder's notes go with its deletion: nothing may write them back.
    if (person != m_person)
        return;
    m_pause.stop();
    m_unsaved = false;
    m_person.clear();
    m_locked = true;
    show(QString(), false);
}

bool ClientNotesController::saveBeforeClosing()
{
    // guarded's result is true when save() finished, including when nothing was unsaved.
    if (guarded(m_dialogs, &m_window, [this] { save(); }))
        return true;
    const QString question = m_workspace.state().portuguese
        ? QStringLiteral("As anotações de \"%1\" não puderam ser salvas. Fechar assim mesmo e perder as "
                         "alterações?").arg(m_person)
        : QStringLiteral("The notes of \"%1\" could not be saved. Close anyway and lose the changes?")
              .arg(m_person);
    // Only Yes lets the window close and lose the changes.
    return m_dialogs.message(&m_window, MessageKind::Confirmation, question, MessageButtons::YesNo)
        == Answer::Yes;
}

bool ClientNotesController::eventFilter(QObject* watched, QEvent* event)
{
    // Only unsaved notes hold up a Close; ignoring the event and consuming it keeps the window
    // open.
    if (watched == &m_window && event->type() == QEvent::Close && m_unsaved && !saveBeforeClosing()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace morvane
