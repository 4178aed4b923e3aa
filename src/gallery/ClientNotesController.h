#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace morvane {

struct ControllerContext;

class Dialogs;
class GalleryController;
class GalleryPage;
class Workspace;

// The notes field of the Gallery page: it shows the open client's notes
// and keeps what is typed in the consultation and in the client's
// notes.txt, saved a second after typing stops, when another folder is
// opened, and when the window closes. A notes file that cannot be shown
// whole is refused with a message and the field stays locked, so the file
// is never overwritten.
class ClientNotesController : public QObject {
    Q_OBJECT
public:
    ClientNotesController(const ControllerContext& context, GalleryPage& page,
                          GalleryController& gallery);

    // Writes typed notes not saved yet; throws Error when they cannot be.
    void save();
    // The person folder whose notes the field shows (empty: none); locked
    // when they could not be read whole.
    const QString& person() const { return m_person; }
    bool isLocked() const { return m_locked; }

    // How long typing has to pause before the notes are saved.
    static constexpr int kSavePauseMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFolder();
    void open(const QString& person);
    void typed();
    void forget(const QString& person);
    void show(const QString& text, bool editable);
    bool saveBeforeClosing();
    QString folderPath() const;

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    GalleryPage& m_page;
    QTimer m_pause;
    QString m_person;
    bool m_locked = true;
    bool m_unsaved = false;
    bool m_showing = false;
};

} // namespace morvane
