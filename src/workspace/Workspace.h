#pragma once

#include "canvas/Composition.h"
#include "facefit/HairFitter.h"
#include "workspace/Consultation.h"
#include "workspace/ConsultationState.h"
#include "workspace/MessageTexts.h"
#include "library/ContentPaths.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

namespace morvane {

class ThumbnailCache;

// What the pages and controllers share, without any widget: the content
// tree, the composition on the canvas, the current style group and hair
// type, the program-wide flags and the scratch images. Its signals carry
// what one subsystem does to the others; the main window owns it and
// joins it to the widgets that have to follow.
class Workspace : public QObject {
    Q_OBJECT
public:
    // Flags several subsystems read or set.
    struct State {
        // The style group whose button is down ("Styles1" ... "User"), or empty.
        QString currentStyleGroup;
        QString baseCaption;
        bool portuguese = false;
        bool firstActivationPending = false;
        double maximizedThumbnailSize = 0.0;
        bool lassoMode = false;
        bool makeUpMode = false;
        int smudgeDirection = 1;
        bool folderDialogConfirmed = false;
        // The thumbnail panel fills the window and the canvas is hidden.
        bool panelMaximized = false;
    };

    explicit Workspace(const ContentPaths& paths, QObject* parent = nullptr);

    const ContentPaths& paths() const { return m_paths; }
    Composition& composition() { return m_composition; }
    const Composition& composition() const { return m_composition; }
    State& state() { return m_state; }
    const State& state() const { return m_state; }
    // The user's thumbnail cache, shared with the desktop: the pages list
    // through it, and whatever deletes or replaces a listed file forgets
    // that file's thumbnails in it.
    const std::shared_ptr<const ThumbnailCache>& thumbnails() const { return m_thumbnails; }
    const ThumbnailCache& thumbnailCache() const { return *m_thumbnails; }
    // Fits hairstyles to the face on the canvas's photo.
    HairFitter& hairFitter() { return m_hairFitter; }
    // What the client chose: hairstyle, colour, notes.
    Consultation& consultation() { return m_consultation; }
    const Consultation& consultation() const { return m_consultation; }
    // Where the consultation stands: photo, listed hairstyles, open person
    // folder, what Save is for.
    ConsultationState& consultationState() { return m_consultationState; }
    const ConsultationState& consultationState() const { return m_consultationState; }
    // Message text `number` in the interface language.
    QString message(int number) const { return MessageTexts::text(number, m_state.portuguese); }

    // The current hair type: its index 0..6 (-1 before the first choice)
    // and its folder name (empty before the first choice).
    int hairTypeIndex() const { return m_hairType; }
    QString hairType() const;
    void setHairTypeIndex(int index);

    // Scratch images: the mixing view and the work view. The photo and
    // hair snapshots live in the composition.
    QImage& mixingImage() { return m_mixingImage; }
    QImage& workImage() { return m_workImage; }

    // Enables or disables the commands that need a composition.
    void EnablePhotoTools(bool enabled) { emit photoToolsEnabled(enabled); }
    // A short note in the status line that a command without any other sign worked.
    void showStatus(const QString& text) { emit statusShown(text); }

signals:
    void photoToolsEnabled(bool enabled);
    void hairTypeChanged(int index);
    // A new photo is on the canvas (before its first hairstyle is laid).
    void photoPlaced(const QString& path);
    // The photo and the hairstyle left the canvas, with everything kept of
    // them in memory (its client was forgotten).
    void photoForgotten();
    // A hairstyle was laid over the photo.
    void hairstyleApplied(const QString& styleGroup, const QString& hairType, const QString& number);
    // A hairstyle just laid was fitted to the face by itself (AutoFit).
    void hairFitted();
    // Show Hairstyle and Hide Hairstyle.
    void hairstyleShown();
    void hairstyleHidden();
    // The thumbnail panel was maximised (true) or restored (false).
    void panelMaximizedChanged(bool maximized);
    void statusShown(const QString& text);

private:
    ContentPaths m_paths;
    std::shared_ptr<const ThumbnailCache> m_thumbnails;
    Composition m_composition;
    State m_state;
    HairFitter m_hairFitter;
    Consultation m_consultation;
    ConsultationState m_consultationState;
    int m_hairType = -1;
    QImage m_mixingImage;
    QImage m_workImage;
};

} // namespace morvane
