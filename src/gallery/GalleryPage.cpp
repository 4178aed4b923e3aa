/*
 * Builds the Gallery page: a button bar, an editable list of person folders, a thumbnail view of
 * the open folder's pictures, a client notes field and a list of consultation sheets. The list's
 * current entry is the open person, and an empty name means no folder is open. Each change of it
 * reaches the consultation state (when there is one) through writeOpenPerson, and each change of
 * the view's count through writeListedItems. The methods that change the list block its signals
 * and then write the open person themselves. refresh refills the view and the sheets from a folder
 * and then emits refreshed.
 */
#include "gallery/GalleryPage.h"

#include "widgets/PanelWidgets.h"
#include "widgets/WaitCursor.h"
#include "gallery/GalleryFolder.h"
#include "imaging/ImageIO.h"
#include "library/ThumbnailLoader.h"
#include "library/ThumbnailView.h"
#include "workspace/ConsultationState.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvane {

namespace {

// The smallest side thumbnails are loaded at; refresh takes the larger of this and the view's cell
// sides, so a 120x100 cell loads at 120.
constexpr int kThumbnailSide = 90;

} // namespace

GalleryPage::GalleryPage(ConsultationState* consultation, QWidget* parent)
    : QWidget(parent), m_consultation(consultation)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const auto [bar, rows, buttons] = makeTwoRowBar(QStringLiteral("Panel4"), 60, this);
    const QSize size(26, 26);
    m_newFolder = makePictureButton(QStringLiteral("BT_FOLDER"), QStringLiteral("newfolder"),
                                   QStringLiteral("Create a person's folder"), QSize(64, 26), bar);
    m_newFolder->setText(QStringLiteral("New"));
    m_newFolder->setIconSize(QSize(20, 20));
    m_newFolder->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buttons->addWidget(m_newFolder);
    m_deleteItems = makePictureButton(QStringLiteral("BT_DELGALLERY"), QStringLiteral("deletephotos"),
                                      QStringLiteral("Delete gallery photo(s)"), size, bar);
    buttons->addWidget(m_deleteItems);
    m_deleteFolder = makePictureButton(QStringLiteral("BT_DELDIR"), QStringLiteral("deletefolder"),
                                       QStringLiteral("Delete Gallery Folder"), size, bar);
    buttons->addWidget(m_deleteFolder);
    QToolButton* print = makePictureButton(QStringLiteral("BT_PRINTG"), QStringLiteral("print"),
                                           QString(), QSize(64, 26), bar);
    m_print = print;
    print->setText(QStringLiteral("Print"));
    print->setIconSize(QSize(20, 20));
    print->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buttons->addWidget(print);
    buttons->addStretch(1);
    auto* spin = new StepSpinBox(QStringLiteral("jvSpinEdit3"), 0, 500, 185, bar);
    m_sizeSpin = spin;
    spin->setToolTip(QStringLiteral("Thumbnails Size"));
    spin->hide();
    buttons->addWidget(spin);
    m_maximize = makePictureButton(QStringLiteral("BTMAX3"), QStringLiteral("maximize"),
                                   QStringLiteral("Maximize"), size, bar);
    buttons->addWidget(m_maximize);
    rows->addLayout(buttons);

    m_persons = new QComboBox(bar);
    m_persons->setObjectName(QStringLiteral("cbGallery"));
    m_persons->setToolTip(QStringLiteral("Open a person's folder"));
    m_persons->setEditable(true);
    m_persons->setInsertPolicy(QComboBox::NoInsert);
    // Folder names differ by letter case on Linux; so do the entries.
    m_persons->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // Typing a name that matches an entry exactly opens that folder.
    connect(m_persons, &QComboBox::editTextChanged, this, &GalleryPage::followTypedText);
    // First of everything that follows the list: the open folder is known
    // before any of them runs.
    connect(m_persons, &QComboBox::currentIndexChanged, this, &GalleryPage::writeOpenPerson);
    rows->addWidget(m_persons);
    layout->addWidget(bar);

    m_view = new ThumbnailView(this);
    m_view->setObjectName(QStringLiteral("ImageEnMView3"));
    m_view->setImageFrame(false);
    m_view->setSelectionMode(ThumbnailView::Selection::Multiple);
    layout->addWidget(m_view, 1);

    auto* notesLabel = new QLabel(QStringLiteral("Client notes"), this);
    notesLabel->setObjectName(QStringLiteral("LbNotes"));
    notesLabel->setContentsMargins(4, 4, 4, 2);
    layout->addWidget(notesLabel);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("MemoNotes"));
    m_notes->setFixedHeight(120);
    m_notes->setEnabled(false);
    layout->addWidget(m_notes);

    auto* sheetsLabel = new QLabel(QStringLiteral("Consultation sheets"), this);
    sheetsLabel->setObjectName(QStringLiteral("LbSheets"));
    sheetsLabel->setContentsMargins(4, 4, 4, 2);
    layout->addWidget(sheetsLabel);
    m_sheets = new QListWidget(this);
    m_sheets->setObjectName(QStringLiteral("ListSheets"));
    m_sheets->setFixedHeight(64);
    layout->addWidget(m_sheets);
    // Each sheet entry keeps its full path under Qt::UserRole, and activating the entry emits that
    // path.
    connect(m_sheets, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        emit sheetOpened(item->data(Qt::UserRole).toString());
    });
}

void GalleryPage::refreshSheets(const QString& person)
{
    // Cleared first, so an empty person or no content paths leaves the list empty.
    m_sheets->clear();
    if (!m_paths || person.isEmpty())
        return;
    for (const QString& path : GalleryFolder(*m_paths, person).consultationSheets()) {
        auto* item = new QListWidgetItem(QFileInfo(path).fileName(), m_sheets);
        item->setData(Qt::UserRole, path);
    }
}

void GalleryPage::addPerson(const QString& name)
{
    // Finds the first entry that sorts after `name` ignoring case, so the list stays ordered and a
    // name equal but for case goes after the existing one: adding "Bob" to "anna, Carl" gives
    // position 1.
    int position = 0;
    while (position < m_persons->count()
           && QString::compare(m_persons->itemText(position), name, Qt::CaseInsensitive) <= 0)
        ++position;
    const QSignalBlocker blocker(m_persons);
    const int current = m_persons->currentIndex();
    m_persons->insertItem(position, name);
    // Inserting into an empty combo box makes the new entry current; when nothing was open before,
    // nothing is open after either.
    if (current < 0) {
        m_persons->setCurrentIndex(-1);
        m_persons->setEditText(QString());
    }
    // The blocker kept currentIndexChanged from writing the open person, so it is written here.
    writeOpenPerson();
}

void GalleryPage::fillPersonList(const QString& galleryFolder)
{
    const QDir folder(galleryFolder);
    // Hidden and system folders are listed too; they come unsorted because addPerson puts each one
    // in order.
    const QStringList names = folder.entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : names)
        addPerson(name);
    // After filling, no entry is current and the field is empty, so no folder is open.
    const QSignalBlocker blocker(m_persons);
    m_persons->setCurrentIndex(-1);
    m_persons->setEditText(QString());
    writeOpenPerson();
}

QString GalleryPage::openPerson() const
{
    const int current = m_persons->currentIndex();
    // An empty name, which GalleryFolder treats as no folder.
    return current < 0 ? QString() : m_persons->itemText(current);
}

void GalleryPage::followTypedText(const QString& text)
{
    // Case is respected, so "anna" does not open "Anna"; text that already names the current
    // entry, or names none while none is current, changes nothing.
    const int match = m_persons->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match == m_persons->currentIndex())
        return;
    if (match >= 0) {
        m_persons->setCurrentIndex(match);
        return;
    }
    // Text that names no entry opens no folder; it stays in the field.
    QLineEdit* field = m_persons->lineEdit();
    // Leaving the entry clears the edit field, so the typed text and its cursor are put back
    // afterwards.
    const int cursor = field->cursorPosition();
    // Not blocked: currentIndexChanged runs writeOpenPerson, which records that no person is open.
    m_persons->setCurrentIndex(-1);
    clearItems();
    m_sheets->clear();
    m_persons->setEditText(text);
    field->setCursorPosition(cursor);
}

void GalleryPage::removePerson(const QString& name)
{
    const QSignalBlocker blocker(m_persons);
    const int index = m_persons->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_persons->removeItem(index);
    // Afterwards no entry is current and the field is empty.
    m_sheets->clear();
    m_persons->setCurrentIndex(-1);
    m_persons->setEditText(QString());
    writeOpenPerson();
}

void GalleryPage::selectPerson(const QString& name)
{
    const QSignalBlocker blocker(m_persons);
    // A name not in the list gives index -1, which leaves no entry current.
    m_persons->setCurrentIndex(m_persons->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    writeOpenPerson();
}

void GalleryPage::writeOpenPerson() const
{
    if (m_consultation)
        m_consultation->setOpenPerson(openPerson());
}

void GalleryPage::writeListedItems() const
{
    if (m_consultation)
        m_consultation->setListedItems(m_view->count());
}

void GalleryPage::clearItems()
{
    m_view->clear();
    writeListedItems();
}

QStringList GalleryPage::listedItems() const
{
    QStringList paths;
    for (int index = 0; index < m_view->count(); ++index)
        paths.append(m_view->item(index).path);
    return paths;
}

void GalleryPage::refresh(const QString& person)
{
    WaitCursorScope wait;
    clearItems();
    if (m_paths && !person.isEmpty()) {
        const GalleryFolder folder(*m_paths, person);
        // Example: with no cell larger than 90 on either side, thumbnails load at 90.
        const int side = qMax(kThumbnailSide, qMax(m_view->cellSize().width(), m_view->cellSize().height()));
        // A file that is not a PNG inside, or does not decode, is not listed.
        std::vector<LoadedThumbnail> loaded =
            loadThumbnails(folder.pictureFiles(), side, 0, &imaging::verifyFormat);
        std::vector<ThumbnailView::Item> items;
        items.reserve(loaded.size());
        for (LoadedThumbnail& picture : loaded) {
            // A picture that failed to load leaves no item, so the view's count can be lower than
            // the number of files.
            if (picture.image.isNull())
                continue;
            const QString name = QFileInfo(picture.path).fileName();
            // The caption is the file name less its last four characters: "7.png" shows as "7".
            QString caption = name.left(name.size() - 4);
            items.push_back({std::move(picture.path), std::move(picture.image), std::move(caption)});
        }
        m_view->setItems(std::move(items));
        // Without a folder, clearItems above has already written a count of 0.
        writeListedItems();
    }
    // Each item is selected as it is added, so the last one stays selected.
    m_view->clearSelection();
    if (m_view->count() > 0) {
        m_view->setSelected(m_view->count() - 1);
        m_view->scrollToItem(m_view->count() - 1);
    }
    m_view->viewport()->update();
    // Sheets follow the same person as the view, so both show the same folder before refreshed is
    // emitted.
    refreshSheets(person);
    emit refreshed(person);
}

} // namespace morvane
