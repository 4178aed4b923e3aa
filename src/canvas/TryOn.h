#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace morvane {

struct ControllerContext;

class CanvasView;
class Dialogs;
class MainActions;
class PageControl;
class Workspace;

// The composition operations the pages and the tool bar call: laying a
// hairstyle over the photo, putting a new photo on the canvas, and the
// Open Photo, Show Hairstyle, Hide Hairstyle and Flip commands.
class TryOn : public QObject {
    Q_OBJECT
public:
    // Where a new photo comes from; the entries differ in their first and last steps.
    enum class PhotoEntry { OpenPhoto, PhotoPick, Paste };
    // How a hairstyle is placed: fitted to the face when automatic fitting
    // is on, or always at the carried scale (a gallery item reopened).
    enum class Placing { FitWhenOn, KeepScale };

    // Connects Open Photo, Show Hairstyle, Hide Hairstyle and Flip.
    TryOn(const ControllerContext& context, CanvasView& canvas, PageControl& pages);

    // Lays the hairstyle whose number the file name carries, from the
    // current style group and hair type.
    void ApplyHairstyle(const QString& fileName, Placing placing = Placing::FitWhenOn);
    // Puts a new photo on the canvas, then the first hairstyle listed.
    // `path` is the photo file (Open Photo, photo pick); `image` the pasted picture.
    void PlacePhoto(PhotoEntry entry, const QString& path, const QImage& image = {});

    void openPhoto();     // File > Open Photo
    void showHairstyle(); // Edit > Show Hairstyle
    void hideHairstyle(); // Edit > Hide Hairstyle
    void flip();          // Image > Flip
    // Takes the photo and the hairstyle off the canvas with all that is kept
    // of them (Undo, the face, her own hair): the canvas as at start.
    void forgetPhoto();

    // The photo file on the canvas ("LbFN" before the first).
    QString currentPhotoPath() const;
    // Names the photo file on the canvas, for a composition restored from a gallery item.
    void setCurrentPhotoPath(const QString& path);
    QString currentHairstyleNumber() const;
    // The picture file of the hairstyle last laid, and whether Flip has
    // mirrored it on the canvas since.
    QString currentHairstylePath() const { return m_hairstylePath; }
    // The hair layer no longer shows a catalogue picture as laid (a gallery
    // item's layers were put back): no hairstyle path, not flipped.
    void forgetHairstyle();
    bool hairFlipped() const { return m_hairFlipped; }
    // Whether a photo was placed on the canvas; it may stand alone there
    // when its first hairstyle could not be laid.
    bool photoOnCanvas() const { return m_photoPlaced; }
    // The photo layer's shown size right after it was placed.
    QSize loadedPhotoSize() const;

    // The canvas width left beside the thumbnail panel.
    int freeCanvasWidth() const;
    // The filters of the open dialog, "All graphics" first.
    static QStringList openPhotoFilters();

private:
    void connectCommands();
    void switchToMoveMode();

    Workspace& m_workspace;
    QWidget& m_window; // dialog parent, caption and the width the canvas shares with the panel
    Dialogs& m_dialogs;
    MainActions& m_actions;
    CanvasView* m_canvas;
    PageControl* m_pages;
    QLabel* m_photoPathLabel; // LbFN, hidden: shows the current photo path, never read
    QString m_hairstyleNumber;
    QString m_hairstylePath;
    bool m_hairFlipped = false;
    QSize m_loadedPhotoSize{0, 0};
    bool m_photoPlaced = false;
};

} // namespace morvane
