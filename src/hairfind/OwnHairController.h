#pragma once

#include "colour/ColourMix.h"
#include "colour/ColourMode.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace morvane {

class ColourTargetSetting;
struct ControllerContext;
class Dialogs;
class FaceCache;
class MainActions;
class Workspace;

// The client's own hair on the photo layer: Image > Hide Own Hair, the
// Colors page's recolourings when they target her hair, and the hiding after
// each automatic fit that HideOwnHair=1 asks for. Each change of the photo
// is one step that Undo takes back; the face and hair mask come from the
// photo cache, found once per photo.
class OwnHairController : public QObject {
    Q_OBJECT
public:
    OwnHairController(const ControllerContext& context, const ColourTargetSetting& target);

    // The hair mask of the photo on the canvas, found at the first call.
    // Null when there is no composition, or (after telling the stylist) no
    // face on the photo; all 0 when no hair was told apart around the face.
    QImage hairMask();
    // Replaces the mask of the photo on the canvas (a correction by hand).
    void setHairMask(const QImage& mask);

    // Where the hairstyle does not cover it, the client's hair is replaced
    // by what lies behind it.
    void hideOwnHair();
    // With the Own Hair toggle down: `colour` into the client's hair,
    // starting from the photo as it was before the colouring began, and
    // true; false (nothing done) when the hairstyle is the target.
    bool colourIfTargeted(ColourValue colour, int level, ColourMode mode);
    // With the Own Hair toggle down: the colour preview series on the
    // client's hair, written into the preview folder after `start`, and
    // true; false, nothing done, when there is no face (the stylist was
    // told). None when the hairstyle is the target.
    std::optional<bool> colourPreviewIfTargeted(ColourMode mode, const std::function<void()>& start);

private:
    void hideAfterFit();
    // What a colouring starts from: the photo before the colouring under way, or as it is now.
    QImage colouringBase() const;
    // The photo layer := `image` as one step of Undo.
    void rewritePhoto(const QImage& image, bool makeCurrent);
    QString inLanguage(const char* english, const char* portuguese) const;
    FaceCache& cache();

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    const ColourTargetSetting& m_target;
    qint64 m_colouredKey = 0; // the photo as the last colouring left it
    QImage m_base;            // and as it was before that colouring began
};

} // namespace morvane
