/*
 * Switches the thumbnail panel between a restored state, a fixed-width column beside the canvas,
 * and a maximised state, where the panel stretches over the window and the canvas is hidden and
 * disabled. The constructor wires each of the four pages' maximise buttons to toggle and each
 * page's size spin to spinChanged with that page's index. The workspace's panelMaximized flag
 * holds the state: isMaximized reads it, maximize and restore write it, and the spins act only
 * while it is set. Maximize applies one size from the workspace settings to all four views, and
 * restore puts the fixed restored size and column count back.
 */
#include "library/PanelMaximizer.h"

#include "canvas/CanvasView.h"
#include "gallery/GalleryPage.h"
#include "library/PhotosPage.h"
#include "library/StylesPage.h"
#include "library/ThumbnailView.h"
#include "platform/Guard.h"
#include "previews/PreviewPage.h"
#include "widgets/ControllerContext.h"
#include "widgets/PageControl.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QBoxLayout>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

// Upper bound for the maximised thumbnail size read from the workspace settings.
constexpr int kLargestThumbnail = 500;

// Rounds to the nearest whole number, halves to the even one.
double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest > 0.5)
        return floor + 1;
    if (rest < 0.5)
        return floor;
    // An exact half goes to the even neighbour: 2.5 has floor 2, which is even, so it gives 2; 3.5
    // has floor 3, which is odd, so it gives 4.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1;
}

} // namespace

PanelMaximizer::PanelMaximizer(const ControllerContext& context, CanvasView& canvas,
                               PageControl& pages, PhotosPage& photosPage, StylesPage& stylesPage,
                               GalleryPage& galleryPage, PreviewPage& previewPage)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_canvas(&canvas)
    , m_pages(&pages)
    , m_photosPage(&photosPage)
    , m_views{photosPage.view(), stylesPage.view(), galleryPage.view(), previewPage.view()}
{
    setObjectName(QStringLiteral("PanelMaximizer"));
    m_buttons = {photosPage.maximizeButton(), stylesPage.maximizeButton(),
                 galleryPage.maximizeButton(), previewPage.maximizeButton()};
    m_spins = {photosPage.sizeSpin(), stylesPage.sizeSpin(), galleryPage.sizeSpin(),
               previewPage.sizeSpin()};
    // The loop runs four times in step with the four lists. Each spin's lambda captures its index
    // so that spinChanged knows which view to resize.
    for (int i = 0; i < 4; ++i) {
        // A click on any of the four buttons runs toggle through guarded, with the dialogs and the
        // window.
        connect(m_buttons[i], &QToolButton::clicked, this,
                [this] { guarded(m_dialogs, &m_window, [this] { toggle(); }); });
        connect(m_spins[i], &QSpinBox::valueChanged, this, [this, i] { spinChanged(i); });
    }
}

bool PanelMaximizer::isMaximized() const
{
    return m_workspace.state().panelMaximized;
}

void PanelMaximizer::toggle()
{
    if (isMaximized())
        restore();
    else
        maximize();
}

int PanelMaximizer::columnsFor(int width, int size)
{
    // A size below 1 returns 0 before the division, so a spin at 0 never divides by zero.
    if (size < 1)
        return 0;
    // For example, width 1200 and size 185 give 6.49, which rounds to 6, so 5 columns. Width 1000
    // and size 400 give 2.5, which rounds to the even 2, so 1 column.
    return static_cast<int>(roundHalfEven(double(width) / size)) - 1;
}

void PanelMaximizer::setPanelFills(bool fills)
{
    PageControl* panel = m_pages;
    // Filling lifts both width limits so that the layout can stretch the panel. Restoring pins it
    // back to kRestoredWidth.
    if (fills) {
        panel->setMinimumWidth(0);
        panel->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        panel->setFixedWidth(kRestoredWidth);
    }
    // The stretch factor is set only when the parent's layout is a QBoxLayout; otherwise only the
    // width limits change.
    if (auto* box = qobject_cast<QBoxLayout*>(panel->parentWidget() ? panel->parentWidget()->layout() : nullptr))
        box->setStretchFactor(panel, fills ? 1 : 0);
}

void PanelMaximizer::maximize()
{
    // The canvas and the panel are hidden while the panel's width and views change, and the panel
    // is shown again near the end.
    showWaitCursor();
    CanvasView* canvas = m_canvas;
    canvas->setEnabled(false);
    canvas->hide();
    PageControl* panel = m_pages;
    panel->hide();
    setPanelFills(true);

    // The setting is a whole number of 50 to 500 when the Preferences
    // dialog wrote it; a hand-edited value is held to 1 ... 500 so that a
    // cell never grows without bound.
    const double wanted = m_workspace.state().maximizedThumbnailSize;
    // A value that is not finite, such as NaN or infinity, becomes 1. Otherwise the value is
    // clamped to 1 ... 500 and rounded: 185.5 becomes 186 and 700 becomes 500.
    const int size = std::isfinite(wanted)
                         ? static_cast<int>(roundHalfEven(std::clamp(wanted, 1.0, double(kLargestThumbnail))))
                         : 1;

    // This signal fires before panelMaximized is set further down, so its listeners still see
    // isMaximized() as false. restore sets the flag first and then emits.
    emit m_workspace.panelMaximizedChanged(true);

    setSpinsVisible(true);
    for (ThumbnailView* view : m_views) {
        view->setThumbnailSize(size, size);
        // Columns are counted from the whole window's width, not the panel's.
        view->setColumns(columnsFor(m_window.width(), size));
    }
    // The flag is set before the Photos refresh. That refresh builds its listing signature from
    // the view's image box, which the new size has just changed.
    m_workspace.state().panelMaximized = true;
    m_photosPage->refresh();

    setHints(QStringLiteral("Minimize"));
    panel->show();
    showNormalCursor();
    emit maximizedChanged(true);
}

void PanelMaximizer::restore()
{
    // The width is pinned first, and then every view gets the fixed restored size and columns.
    setPanelFills(false);
    for (ThumbnailView* view : m_views) {
        view->setThumbnailSize(kRestoredThumbnailSize, kRestoredThumbnailSize);
        view->setColumns(kRestoredColumns);
    }
    m_workspace.state().panelMaximized = false;
    emit m_workspace.panelMaximizedChanged(false);
    setHints(QStringLiteral("Maximize"));
    setSpinsVisible(false);
    CanvasView* canvas = m_canvas;
    canvas->setEnabled(true);
    canvas->show();
    emit maximizedChanged(false);
}

void PanelMaximizer::setHints(const QString& hint)
{
    // Null buttons are skipped; the same holds for null spins below.
    for (QToolButton* button : m_buttons) {
        if (button)
            button->setToolTip(hint);
    }
}

void PanelMaximizer::setSpinsVisible(bool visible)
{
    for (QSpinBox* spin : m_spins) {
        if (spin)
            spin->setVisible(visible);
    }
}

void PanelMaximizer::spinChanged(int page)
{
    // Spin changes while the panel is restored are ignored, so the restored sizes stay fixed.
    if (!isMaximized())
        return;
    QSpinBox* spin = m_spins.at(page);
    ThumbnailView* view = m_views.at(page);
    const int size = spin->value();
    if (size < 1)
        return; // no column count for it: the view stays as it is
    // Only the width follows the spin; the cell height is kept. For example, 300 in a 1200-wide
    // window gives 4 - 1 = 3 columns.
    view->setThumbnailSize(size, view->cellSize().height());
    view->setColumns(columnsFor(m_window.width(), size));
}

} // namespace morvane
