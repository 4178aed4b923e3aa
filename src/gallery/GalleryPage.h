#pragma once

#include "library/ContentPaths.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace morvane {

class ConsultationState;
class ThumbnailView;

// The Gallery page: the bar with the person folder list and its buttons,
// and the thumbnail view of the open person folder.
class GalleryPage : public QWidget {
    Q_OBJECT
public:
    // The open person folder and how many items the view lists of it are
    // written into `consultation` whenever they change.
    explicit GalleryPage(ConsultationState* consultation = nullptr, QWidget* parent = nullptr);

    ThumbnailView* view() const { return m_view; }
    QComboBox* personList() const { return m_persons; }
    QToolButton* printButton() const { return m_print; } // BT_PRINTG
    QToolButton* newFolderButton() const { return m_newFolder; }       // BT_FOLDER
    QToolButton* deleteItemsButton() const { return m_deleteItems; }   // BT_DELGALLERY
    QToolButton* deleteFolderButton() const { return m_deleteFolder; } // BT_DELDIR
    QToolButton* maximizeButton() const { return m_maximize; }         // BTMAX3
    QSpinBox* sizeSpin() const { return m_sizeSpin; }                  // jvSpinEdit3
    // The open client's notes (MemoNotes) and consultation sheets (ListSheets).
    QPlainTextEdit* notesField() const { return m_notes; }
    QListWidget* sheetList() const { return m_sheets; }

    // Fills the person list with the sub-folders of `galleryFolder` (hidden
    // ones included), sorted ignoring case, with no entry selected.
    void fillPersonList(const QString& galleryFolder);
    // Adds a name at its sorted place.
    void addPerson(const QString& name);
    // The open person folder: the text of the current entry, or empty.
    // Text typed into the edit field counts only once it makes an entry
    // the current one.
    QString openPerson() const;
    // Removes the entry `name` and leaves no entry current.
    void removePerson(const QString& name);
    // Makes the entry `name` the current one without reporting a change.
    void selectPerson(const QString& name);

    // The content tree the person folders live in; refresh() needs it.
    void setContentPaths(const ContentPaths& paths) { m_paths = paths; }

    // Rebuilds the view from a person folder (RefrescaGaleria): every
    // ".png" file of the folder whose content is a PNG, in the folder's
    // order, captioned with its name less the extension; the last one
    // listed is selected.
    void refresh(const QString& person);
    // Lists the consultation sheets of a person folder, apart from the
    // items: each entry shows the file name and holds the path.
    void refreshSheets(const QString& person);
    // The pictures the view lists, in its order.
    QStringList listedItems() const;
    // Empties the view (the folder's items are gone).
    void clearItems();

signals:
    // The view was rebuilt from `person`'s folder.
    void refreshed(const QString& person);
    // A consultation sheet of the list was double-clicked or chosen with Enter.
    void sheetOpened(const QString& path);

private:
    // Typed text that names an entry (letter case as listed) makes it the
    // current one; any other text leaves no folder open.
    void followTypedText(const QString& text);
    void writeOpenPerson() const;
    void writeListedItems() const;

    std::optional<ContentPaths> m_paths;
    ConsultationState* m_consultation;
    ThumbnailView* m_view;
    QComboBox* m_persons;
    QToolButton* m_print;
    QToolButton* m_newFolder = nullptr;
    QToolButton* m_deleteItems = nullptr;
    QToolButton* m_deleteFolder = nullptr;
    QToolButton* m_maximize = nullptr;
    QSpinBox* m_sizeSpin = nullptr;
    QPlainTextEdit* m_notes;
    QListWidget* m_sheets;
};

} // namespace morvane
