#pragma once

#include "library/ListingSignature.h"
#include "library/LoadProgress.h"

#include <QWidget>

#include <memory>
#include <optional>

class QSpinBox;
class QToolButton;

namespace morvane {

class DirTreeCombo;
class Dialogs;
class ThumbnailCache;
class Workspace;
class ThumbnailView;

// The Photos page: its bar (delete, Photos folder, camera folder, transfer,
// size spin, maximise, the folder picker) and the photo thumbnail view.
//
// The page's commands use the workspace (content folders, panel state) and
// the dialogs; a page built without them lists photos, and its commands do
// nothing.
class PhotosPage : public QWidget {
    Q_OBJECT
public:
    // Photo thumbnails come from and go to `thumbnails` (none: no cache).
    explicit PhotosPage(Workspace* workspace = nullptr, Dialogs* dialogs = nullptr,
                        std::shared_ptr<const ThumbnailCache> thumbnails = {},
                        QWidget* parent = nullptr);

    ThumbnailView* view() const { return m_view; }
    DirTreeCombo* folderPicker() const { return m_folderPicker; }
    QSpinBox* sizeSpin() const { return m_sizeSpin; }
    QToolButton* maximizeButton() const { return m_maximize; }
    // BT_DCIM and BT_TRANSFER; the camera commands connect to them.
    QToolButton* cameraButton() const { return m_camera; }
    QToolButton* transferButton() const { return m_transfer; }

    // Opens the folder picker at `folder`, which refreshes the list; a
    // folder that does not exist leaves the picker at its previous folder.
    // Returns whether the folder was opened.
    bool openFolder(const QString& folder);
    // The picker's selected folder, as it was opened.
    QString folder() const;

    // Rebuilds the photo list from the picker's folder (RefrescaFotos):
    // every ordinary file whose content is of the format its extension
    // names, with its thumbnail, in the folder's order; nothing selected.
    // When the folder's files and the thumbnail size are as at the last
    // refresh, the thumbnails already listed are kept instead of read again.
    void refresh();

    // From how many thumbnails to make (not found in the cache) a refresh
    // shows its progress dialog.
    void setProgressThreshold(int files) { m_progressThreshold = files; }

    // BTDELETEClick: asks once for each selected photo, in list order, and
    // deletes those answered Yes; then refreshes.
    void deleteSelected();
    // BT_FOTOSDIRClick: opens the content's Photos folder and disables
    // BT_TRANSFER, which a camera folder enabled.
    void openPhotosFolder();

signals:
    // A photo thumbnail clicked while the panel is not maximised.
    void photoPicked(const QString& path);

private:
    struct Shown {
        ListingSignature signature;
        int count = 0;
    };

    void fill();
    void fillFrom(const QStringList& candidates);
    void picked(int index);
    void runGuarded(void (PhotosPage::*handler)());

    Workspace* m_workspace;
    Dialogs* m_dialogs;
    std::shared_ptr<const ThumbnailCache> m_thumbnails;
    ThumbnailView* m_view;
    DirTreeCombo* m_folderPicker;
    QSpinBox* m_sizeSpin;
    QToolButton* m_maximize;
    QToolButton* m_camera;
    QToolButton* m_transfer;
    std::optional<Shown> m_shown;
    int m_progressThreshold = LoadProgress::kDefaultThreshold;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};

} // namespace morvane
