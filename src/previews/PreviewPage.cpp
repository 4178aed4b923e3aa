/*
 * Builds the Preview page's widgets and fills its thumbnail view from the preview folder. The
 * constructor lays out a header bar above the view: two bold labels, the Print button, a hidden
 * size spin box and the maximise button. setSource() records where to look, and refresh() does
 * nothing until it has been called. refresh() clears the view, lists the folder's files, loads as
 * thumbnails those that pass the format check and shows them ordered by number.
 */
#include "previews/PreviewPage.h"

#include "widgets/PanelWidgets.h"
#include "widgets/WaitCursor.h"
#include "canvas/Composition.h"
#include "common/SafeFile.h"
#include "imaging/ImageIO.h"
#include "library/FolderListing.h"
#include "library/NumberedThumbnails.h"
#include "library/ThumbnailLoader.h"
#include "library/ThumbnailView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvane {

PreviewPage::PreviewPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // Zero margins and spacing let the bar and the view meet the page edges with no gap between
    // them.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFrame* bar = makeBar(QStringLiteral("Panel2"), 60, this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 3, 4, 3);
    row->setSpacing(4);
    auto* labels = new QVBoxLayout;
    m_group = new QLabel(bar);
    m_group->setObjectName(QStringLiteral("DRLabel11"));
    m_type = new QLabel(bar);
    m_type->setObjectName(QStringLiteral("DRLabel9"));
    QFont bold = m_group->font();
    bold.setBold(true);
    m_group->setFont(bold);
    m_type->setFont(bold);
    labels->addWidget(m_group);
    labels->addWidget(m_type);
    // Stretch 1 gives the labels all the spare width, which pushes the buttons to the right edge
    // of the bar.
    row->addLayout(labels, 1);
    QToolButton* print = makePictureButton(QStringLiteral("BT_PRINT"), QStringLiteral("print"),
                                           QStringLiteral("Print Preview"), QSize(76, 30), bar);
    m_print = print;
    print->setText(QStringLiteral("Print"));
    print->setIconSize(QSize(22, 22));
    print->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    print->setAutoRaise(false);
    row->addWidget(print);
    auto* spin = new StepSpinBox(QStringLiteral("JvSpinEdit4"), 60, 500, 185, bar);
    m_sizeSpin = spin;
    spin->setToolTip(QStringLiteral("Thumbnails Size when Maximized"));
    // Created hidden; it stays reachable through sizeSpin() for whatever code shows it.
    spin->hide();
    row->addWidget(spin);
    m_maximize = makePictureButton(QStringLiteral("BTMAX4"), QStringLiteral("maximize"),
                                   QStringLiteral("Maximize"), QSize(26, 26), bar);
    row->addWidget(m_maximize, 0, Qt::AlignTop);
    layout->addWidget(bar);

    m_view = new ThumbnailView(this);
    m_view->setObjectName(QStringLiteral("ImageEnMView4"));
    m_view->setImageFrame(false);
    m_view->setSelectionMode(ThumbnailView::Selection::None);
    // Stretch 1 gives the view all the height the bar leaves.
    layout->addWidget(m_view, 1);
}

void PreviewPage::setSource(const ContentPaths& paths, const Composition& composition)
{
    m_paths = paths;
    // Only a pointer is kept, so the composition must outlive every later refresh().
    m_composition = &composition;
}

void PreviewPage::refresh()
{
    // Fewer than two layers means there is no hair layer, and the view keeps what it showed
    // because it has not been cleared yet.
    if (!m_paths || !m_composition || m_composition->layerCount() < 2)
        return;
    const WaitCursorScope wait;
    m_view->clear();

    const QString folder = m_paths->previewFolder();
    // Leftover temporaries are deleted before listing so that they are not loaded as previews.
    removeLeftoverTemporaries(folder);
    QStringList files;
    for (const QString& name : listOrdinaryFiles(folder))
        files.append(joinPath(folder, name));
    std::vector<LoadedThumbnail> loaded =
        loadThumbnails(files, m_view->thumbnailSize(), 0,
                       [](const QString& path) { return imaging::verifyFormat(path); });
    showInNumberOrder(*m_view, std::move(loaded));
}

} // namespace morvane
