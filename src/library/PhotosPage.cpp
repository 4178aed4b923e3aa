/*
 * Builds the Photos page: a two-row bar of buttons, a hidden size spin, a folder picker, and a
 * multi-select thumbnail view. A change of folder in the picker, the delete button and the
 * Photos-folder button each run their handler through runGuarded. refresh guards against re-entry
 * and loops until no further refresh was asked for. fill lists the folder, drops cache entries for
 * files gone since the last listing, and either keeps the listed items or rebuilds them in
 * fillFrom, which loads thumbnails in parallel behind a progress dialog. m_shown records the
 * signature and item count of the last listing, and a pick in the view becomes photoPicked only
 * while the panel is not maximised.
 */
#include "library/PhotosPage.h"

#include "common/SafeFile.h"
#include "imaging/ImageIO.h"
#include "library/DirTreeCombo.h"
#include "library/HairstyleCatalogue.h"
#include "library/HairstyleNumbers.h"
#include "library/LoadProgress.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailLoader.h"
#include "library/ThumbnailView.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "widgets/PanelWidgets.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace morvane {

namespace {

// A photo's caption is its name less the last four characters (".jpg");
// the longer extensions of phone photos go whole.
QString photoCaption(const QString& path)
{
    const QFileInfo info(path);
    // HEIF files lose their whole last extension, so "a.b.heic" gives "a.b"; every other file is
    // captioned by hairstyleCaption.
    if (imaging::formatForPath(path) == imaging::ImageFormat::Heif)
        return info.completeBaseName();
    return hairstyleCaption(info.fileName());
}

// The message label holding the delete question.
constexpr int kDeleteQuestion = 6;


} // namespace

PhotosPage::PhotosPage(Workspace* workspace, Dialogs* dialogs,
                       std::shared_ptr<const ThumbnailCache> thumbnails, QWidget* parent)
    : QWidget(parent), m_workspace(workspace), m_dialogs(dialogs), m_thumbnails(std::move(thumbnails))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // makeTwoRowBar hands back the bar, its rows layout and the layout of the button row.
    const auto [bar, rows, buttons] = makeTwoRowBar(QStringLiteral("Panel1"), 60, this);
    const QSize size(26, 26);
    buttons->addSpacing(4);
    QToolButton* remove = makePictureButton(QStringLiteral("BTDELETE"), QStringLiteral("deletephotos"),
                                            QStringLiteral("Delete Photo(s)"), size, bar);
    // No caption in English; the Portuguese one stands beside the icon and
    // the button grows to hold it.
    remove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    remove->setMinimumSize(size);
    // The height is held to 26 while the width may grow to fit the caption beside the icon.
    remove->setMaximumSize(QWIDGETSIZE_MAX, size.height());
    remove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(remove);
    QToolButton* photos = makePictureButton(QStringLiteral("BT_FOTOSDIR"), QStringLiteral("photosdir"),
                                            QStringLiteral("Open Photos Directory"), QSize(70, 26), bar);
    photos->setText(QStringLiteral("Photos"));
    photos->setIconSize(QSize(20, 20));
    photos->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buttons->addWidget(photos);
    m_camera = makePictureButton(QStringLiteral("BT_DCIM"), QStringLiteral("camera"),
                                 QStringLiteral("Open DCIM Directory"), size, bar);
    buttons->addWidget(m_camera);
    m_transfer = makePictureButton(QStringLiteral("BT_TRANSFER"), QStringLiteral("transfer"),
                                   QStringLiteral("Copy photo from camera"), size, bar);
    m_transfer->setEnabled(false); // until a camera folder is opened
    buttons->addWidget(m_transfer);
    buttons->addStretch(1);
    // The size spin stays hidden here; PanelMaximizer shows it only while the panel is maximised.
    m_sizeSpin = new StepSpinBox(QStringLiteral("jvSpinEdit1"), 0, 500, 185, bar);
    m_sizeSpin->setToolTip(QStringLiteral("Thumbnails Size"));
    m_sizeSpin->hide();
    buttons->addWidget(m_sizeSpin);
    m_maximize = makePictureButton(QStringLiteral("BTMAX1"), QStringLiteral("maximize"),
                                   QStringLiteral("Maximize"), size, bar);
    buttons->addWidget(m_maximize);
    rows->addLayout(buttons);

    m_folderPicker = new DirTreeCombo(bar);
    m_folderPicker->setObjectName(QStringLiteral("LsDirTreeCombo281"));
    rows->addWidget(m_folderPicker);
    layout->addWidget(bar);

    m_view = new ThumbnailView(this);
    m_view->setObjectName(QStringLiteral("ImageEnMView1"));
    m_view->setImageFrame(true);
    m_view->setSelectionMode(ThumbnailView::Selection::Multiple);
    layout->addWidget(m_view, 1);

    // Every change of the picker's path refreshes the list, which is how openFolder ends up
    // refreshing.
    connect(m_folderPicker, &DirTreeCombo::pathChanged, this,
            [this] { runGuarded(&PhotosPage::refresh); });
    connect(remove, &QToolButton::clicked, this, [this] { runGuarded(&PhotosPage::deleteSelected); });
    connect(photos, &QToolButton::clicked, this, [this] { runGuarded(&PhotosPage::openPhotosFolder); });
    // Picks go straight to picked, without going through runGuarded.
    connect(m_view, &ThumbnailView::itemPicked, this, &PhotosPage::picked);
}

void PhotosPage::runGuarded(void (PhotosPage::*handler)())
{
    // With dialogs, the handler runs through guarded with this page's window; a page built without
    // dialogs runs it directly.
    if (m_dialogs)
        guarded(*m_dialogs, window(), [this, handler] { (this->*handler)(); });
    else
        (this->*handler)();
}

bool PhotosPage::openFolder(const QString& folder)
{
    // openPhotosFolder relies on this result to decide whether it must refresh itself.
    return m_folderPicker->openPath(folder);
}

QString PhotosPage::folder() const
{
    return m_folderPicker->selectedPath();
}

void PhotosPage::refresh()
{
    // A refresh asked for while the progress dialog repaints runs once the
    // current one is over.
    if (m_refreshing) {
        // A call made during a pass only raises the flag; the loop below then runs one more pass.
        m_refreshAgain = true;
        return;
    }
    // QScopedValueRollback restores m_refreshing when this scope ends, including when fill throws.
    const QScopedValueRollback<bool> running(m_refreshing, true);
    do {
        // The flag is cleared at the start of each pass, so any number of requests during one pass
        // cause exactly one more pass.
        m_refreshAgain = false;
        fill();
    } while (m_refreshAgain);
}

void PhotosPage::fill()
{
    WaitCursorScope wait;
    const QString folder = this->folder();
    // With no folder the list is emptied and m_shown is dropped, so the next folder is always
    // built afresh.
    if (folder.isEmpty()) {
        m_view->clear();
        m_shown.reset();
    } else {
        removeLeftoverTemporaries(folder);
        const QStringList candidates = listPhotoCandidates(folder);
        ListingSignature signature(candidates, m_view->imageBox());
        // Cache entries of files listed last time but gone now are removed before the comparison.
        if (m_shown && m_thumbnails)
            m_thumbnails->forget(signature.goneSince(m_shown->signature));
        // The listing is reused only when the signature matches and the view still holds the count
        // recorded with it; handing the view its own items keeps the thumbnails already made.
        if (m_shown && m_shown->signature == signature && m_shown->count == m_view->count())
            m_view->setItems(m_view->items()); // the same files: the same list
        else
            fillFrom(candidates);
        // The signature and count are recorded after either path, as the basis of the next
        // comparison.
        m_shown = Shown{std::move(signature), m_view->count()};
    }
    // The selection is cleared in every case, including after reuse.
    m_view->clearSelection();
    m_view->viewport()->update();
}

void PhotosPage::fillFrom(const QStringList& candidates)
{
    m_view->clear();
    // The files are verified and their thumbnails made in parallel; the
    // list is complete before it is shown. A file that fails either step
    // is simply not listed.
    ThumbnailRequest request;
    request.box = m_view->imageBox();
    request.cache = m_thumbnails.get();
    request.keep = &imaging::verifyFormat;
    // Without a workspace, the progress dialog uses English.
    const bool portuguese = m_workspace && m_workspace->state().portuguese;
    // The dialog is given the number of candidates whose thumbnails are not cached, together with
    // the page's threshold.
    LoadProgress progress(window(), LoadProgress::Kind::Photos, portuguese,
                          countUncached(candidates, request), m_progressThreshold);
    progress.follow(request, int(candidates.size()));
    std::vector<LoadedThumbnail> loaded = loadThumbnails(candidates, request);
    std::vector<ThumbnailView::Item> items;
    items.reserve(loaded.size());
    for (LoadedThumbnail& photo : loaded) {
        // A candidate whose thumbnail came back null is dropped, so list positions need not match
        // positions in candidates.
        if (photo.image.isNull())
            continue;
        QString caption = photoCaption(photo.path);
        items.push_back({std::move(photo.path), std::move(photo.image), std::move(caption)});
    }
    m_view->setItems(std::move(items));
}

void PhotosPage::deleteSelected()
{
    if (!m_workspace || !m_dialogs)
        return;
    WaitCursorScope wait;
    QStringList files;
    // All selected paths are gathered first, in list order, before any question is asked.
    for (int index = 0; index < m_view->count(); ++index) {
        if (m_view->isSelected(index))
            files.append(m_view->item(index).path);
    }
    for (const QString& file : files) {
        // Each file gets its own confirmation with the same message; answering anything but Yes
        // skips only that file.
        const Answer answer = m_dialogs->message(window(), MessageKind::Confirmation,
                                                 m_workspace->message(kDeleteQuestion),
                                                 MessageButtons::YesNo);
        if (answer != Answer::Yes)
            continue;
        QFile::remove(file); // a failure to delete is not reported
        // A cache entry is forgotten only when the file is really gone afterwards.
        if (m_thumbnails && !QFileInfo::exists(file))
            m_thumbnails->forget(file);
    }
    // The list is refreshed even when every answer was No.
    refresh();
}

void PhotosPage::openPhotosFolder()
{
    if (!m_workspace || !m_dialogs)
        return;
    WaitCursorScope wait;
    // Opening the folder refreshes the list through the picker's change;
    // only when the folder is missing (the picker stays where it was) is
    // the list refreshed here.
    if (!openFolder(m_workspace->paths().photosFolder()))
        refresh();
    // BT_TRANSFER is disabled whether or not the folder opened.
    m_transfer->setEnabled(false);
}

void PhotosPage::picked(int index)
{
    if (m_workspace && m_workspace->state().panelMaximized)
        return;
    // Indexes outside the view's items are ignored.
    if (index < 0 || index >= m_view->count())
        return;
    emit photoPicked(m_view->item(index).path);
}

} // namespace morvane
