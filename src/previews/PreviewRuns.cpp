/*
 * Connects the two preview buttons, and the menu items that click them, to the hairstyle and
 * colour runs, and carries out each run on the workspace's composition. Both runs empty the
 * preview folder, record the current photo as the source, and make the hair layer current, visible
 * and frameless before writing. Both end on the Preview page, refreshed. Clicks run inside
 * guarded() with the dialogs and the window. The colour run first offers the series to the
 * optional own-hair handler and otherwise recolours the hair layer.
 */
#include "previews/PreviewRuns.h"

#include "canvas/Composition.h"
#include "canvas/TryOn.h"
#include "colour/ColorsPage.h"
#include "colour/ColourSwatch.h"
#include "colour/Recolour.h"
#include "colour/TrackBar.h"
#include "common/Error.h"
#include "facefit/HairFitter.h"
#include "library/ThumbnailCache.h"
#include "library/ThumbnailView.h"
#include "platform/Guard.h"
#include "previews/ColourSeries.h"
#include "previews/PreviewPage.h"
#include "previews/PreviewRender.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "widgets/PageControl.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace morvane {

namespace {

// Index of the Preview page in the page control, used by showPreviewPage().
constexpr int kPreviewTab = 4;

} // namespace

PreviewRuns::PreviewRuns(const ControllerContext& context, PageControl& pages,
                         PreviewPage& previewPage, ColorsPage& colorsPage, const TryOn& tryOn)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_pages(&pages)
    , m_previewPage(&previewPage)
    , m_colorsPage(&colorsPage)
    , m_tryOn(tryOn)
{
    setObjectName(QStringLiteral("PreviewRuns"));
    // Set once here; from then on the page holds a pointer to the workspace's composition.
    previewPage.setSource(context.workspace.paths(), context.workspace.composition());

    QToolButton* hairButton = context.actions.button(QStringLiteral("BT_PREVIEW"));
    QToolButton* colourButton = context.actions.button(QStringLiteral("BT_CORES"));
    connect(hairButton, &QToolButton::clicked, this, [this] {
        guarded(m_dialogs, &m_window, [this] { hairstylePreview(); });
    });
    connect(colourButton, &QToolButton::clicked, this, [this] {
        guarded(m_dialogs, &m_window, [this] { colourPreview(); });
    });
    // The menu items click their tool buttons.
    connect(context.actions.action(QStringLiteral("PreviewHaistyles1")), &QAction::triggered, hairButton,
            &QToolButton::click);
    connect(context.actions.action(QStringLiteral("ColorPreview1")), &QAction::triggered, colourButton,
            &QToolButton::click);
}

void PreviewRuns::prepareHairLayer()
{
    Composition& composition = m_workspace.composition();
    composition.setCurrentLayer(Composition::kHairLayer);
    composition.hair().visible = true;
    composition.hair().frame = false;
    composition.notifyChanged();
}

void PreviewRuns::showPreviewPage()
{
    m_pages->setCurrentIndex(kPreviewTab);
    // The tab is switched first, then the list is reloaded from what the run just wrote.
    m_previewPage->refresh();
}

void PreviewRuns::hairstylePreview()
{
    const WaitCursorScope wait;
    Composition& composition = m_workspace.composition();
    // The folder is emptied before the hair layer check, so without a hair layer the run ends with
    // an empty folder and no page switch.
    clearPreviewFolder(m_workspace.paths(), &m_workspace.thumbnailCache());
    if (!composition.hasHairLayer())
        return;
    recordPreviewSource(m_workspace.paths(), m_tryOn.currentPhotoPath());
    prepareHairLayer();
    // Position and angle are saved before rendering so that the canvas can be put back to them
    // afterwards.
    const QPoint position = composition.hair().position;
    const double angle = composition.hair().angle;

    const QString styleGroup = m_workspace.state().currentStyleGroup;
    const QString hairType = m_workspace.hairType();
    // The count is the number of hairstyles in the consultation state, so the previews are
    // numbered from 1 to that count.
    const int count = int(m_workspace.consultationState().hairstyles().size());
    HairFitter& fitter = m_workspace.hairFitter();
    const std::optional<CanvasFace> face =
        fitter.autoFit() ? fitter.faceOnCanvas(composition) : std::nullopt;
    const HairstylePreviews previews = renderHairstylePreviews(
        m_workspace.paths(), styleGroup, hairType, count, composition, 2, face);

    // The canvas ends with the last hairstyle of the type, at the user's
    // place and scale (or fitted, as its preview was); caption, number,
    // ratios and snapshot stay as they were.
    if (previews.lastNumber > 0) {
        Layer& hair = composition.hair();
        hair.image = previews.lastHairstyle;
        hair.position = position;
        hair.angle = angle;
        const QSize shown = composition.shownSizeForHairstyle(hair.image.size());
        hair.shownWidth = shown.width();
        hair.shownHeight = shown.height();
        if (face) {
            // The last hairstyle is fitted again to the same face so that the canvas matches its
            // preview.
            const QString last = resolveIgnoringCase(
                m_workspace.paths().hairstyleFile(styleGroup, hairType, previews.lastNumber));
            if (const auto placement =
                    HairFitter::placementFor(*face, last, hair.image, false, fitter.contentRoot())) {
                hair.position = placement->position;
                hair.shownWidth = placement->shownSize.width();
                hair.shownHeight = placement->shownSize.height();
                hair.angle = placement->angle;
            }
        }
        composition.notifyChanged();
    }

    showPreviewPage();
    PreviewPage* page = m_previewPage;
    page->styleGroupLabel()->setText(styleGroup);
    page->hairTypeLabel()->setText(hairType);
    // Thrown after the page and labels are set, so the pictures that were made are still shown
    // when some are missing.
    if (!previews.failures.isEmpty())
        throw Error(previews.failures.join(QLatin1Char('\n')));
}

void PreviewRuns::colourPreview()
{
    const WaitCursorScope wait;
    Composition& composition = m_workspace.composition();
    // Kept as a lambda so the own-hair handler can call it just before writing; the plain path
    // calls it directly.
    const auto startSeries = [this] {
        clearPreviewFolder(m_workspace.paths(), &m_workspace.thumbnailCache());
        if (!m_workspace.composition().hasHairLayer())
            return;
        recordPreviewSource(m_workspace.paths(), m_tryOn.currentPhotoPath());
        prepareHairLayer();
    };
    ColorsPage* colours = m_colorsPage;
    // The handler is asked only when it is set and a hair layer exists; otherwise the result is
    // none.
    const std::optional<bool> ownHair = m_ownHairSeries && composition.hasHairLayer()
        ? m_ownHairSeries(colours->colourMode(), startSeries)
        : std::nullopt;
    if (ownHair == false)
        return; // the stylist was told why; nothing changed
    if (!ownHair)
        startSeries();
    // startSeries() may have found no hair layer, in which case the only effect is an emptied
    // folder.
    if (!composition.hasHairLayer())
        return;
    TrackBar* level = colours->colourMixLevel();
    const int rememberedLevel = level->value();

    // The series is recoloured and written in the mode the Colors page is
    // in; the page then shows the last colour at the preview level, as the
    // hair layer (or the client's own hair) has it.
    level->setValue(kColourPreviewLevel);
    if (!ownHair)
        renderColourPreviews(m_workspace.paths(), composition, colours->colourMode());
    // The swatch shows the series' last colour whichever path wrote the series.
    colours->resultSwatch()->setColour(toQColor(kColourPreviewSeries.back()));
    composition.notifyChanged();

    showPreviewPage();
    level->setValue(rememberedLevel); // the control only: nothing is recoloured at it
}

} // namespace morvane
