#pragma once

#include "colour/ColourMode.h"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace morvane {

struct ControllerContext;

class ColorsPage;
class Dialogs;
class MainActions;
class PageControl;
class PreviewPage;
class TryOn;
class Workspace;

// The two preview runs of the main window: every hairstyle of the current
// hair type over the client's photo (F12, BT_PREVIEW), and the current
// hairstyle in the fifteen colours of the series (F11, BT_CORES). Both fill
// the preview folder, then show the Preview page with its refreshed list.
class PreviewRuns : public QObject {
    Q_OBJECT
public:
    PreviewRuns(const ControllerContext& context, PageControl& pages, PreviewPage& previewPage,
                ColorsPage& colorsPage, const TryOn& tryOn);

    // BT_PREVIEWClick. A hairstyle number without a readable picture is left
    // out of the sheet; the run goes on with the others and names the missing
    // ones in an error box at its end.
    void hairstylePreview();
    // BT_CORESClick.
    void colourPreview();

    // Asked first by the colour preview: none when the hairstyle takes the
    // colours; true when the series was written on the client's own hair,
    // calling `start` (which empties the preview folder) just before
    // writing; false, nothing changed, when it could not be (the stylist
    // was told why).
    using OwnHairSeries =
        std::function<std::optional<bool>(ColourMode mode, const std::function<void()>& start)>;
    void setOwnHairSeries(OwnHairSeries series) { m_ownHairSeries = std::move(series); }

private:
    // Hair layer current, visible and without its frame, as both runs start.
    void prepareHairLayer();
    void showPreviewPage();

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    PageControl* m_pages;
    PreviewPage* m_previewPage;
    ColorsPage* m_colorsPage;
    const TryOn& m_tryOn;
    OwnHairSeries m_ownHairSeries;
};

} // namespace morvane
