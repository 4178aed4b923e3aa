#include "support/WorkspaceHost.h"

#include "canvas/CanvasView.h"
#include "canvas/ToolController.h"
#include "canvas/TryOn.h"
#include "colour/ColorsPage.h"
#include "colour/TrackBar.h"
#include "common/Conversions.h"
#include "gallery/GalleryPage.h"
#include "library/HairTypes.h"
#include "library/PhotosPage.h"
#include "library/StylesPage.h"
#include "library/ThumbnailCache.h"
#include "platform/Dialogs.h"
#include "previews/PreviewPage.h"
#include "settings/SettingsFile.h"
#include "settings/StartSelection.h"
#include "widgets/Icons.h"
#include "widgets/InterfaceTexts.h"
#include "widgets/MainActions.h"
#include "widgets/MessageLabels.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QLayout>
#include <QToolButton>

namespace morvane::test {

WorkspaceHost::WorkspaceHost(const ContentPaths& paths, Dialogs& dialogs)
    : m_dialogs(dialogs), m_workspace(paths)
{
    ensureResources();
    m_window.resize(1024, 738);
    buildLayout();
    MessageLabels::create(&m_window);
    m_cursors.load();
    m_tryOn = new TryOn(m_workspace, m_window, m_dialogs, *m_actions, *m_canvas, *m_pages);
    m_tools = new ToolController(m_workspace, m_window, m_dialogs, *m_actions, *m_canvas, *m_colors,
                                 *m_pages, m_cursors, *m_tryOn);
    QObject::connect(&m_workspace, &Workspace::photoToolsEnabled, &m_window, [this](bool enabled) {
        for (QAction* action : m_actions->photoActions())
            action->setEnabled(enabled);
        for (QToolButton* button : m_actions->photoButtons())
            button->setEnabled(enabled);
    });
}

WorkspaceHost::~WorkspaceHost() = default;

void WorkspaceHost::buildLayout()
{
    m_actions = std::make_unique<MainActions>(&m_window);
    auto* central = new QWidget(&m_window);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_canvas = new CanvasView(m_workspace.composition(), central);
    m_canvas->setObjectName(QStringLiteral("Image1"));
    layout->addWidget(m_canvas, 1);

    m_pages = new PageControl(central);
    m_pages->setFixedWidth(314);
    const auto& thumbnails = m_workspace.thumbnails();
    m_photos = new PhotosPage(&m_workspace, &m_dialogs, thumbnails);
    m_styles = new StylesPage(thumbnails, &m_workspace.consultationState());
    m_colors = new ColorsPage;
    m_gallery = new GalleryPage(&m_workspace.consultationState());
    m_preview = new PreviewPage;
    const QList<std::pair<const char*, QWidget*>> sheets{
        {"Photos", m_photos}, {"Styles", m_styles}, {"Colors", m_colors},
        {"Gallery", m_gallery}, {"Preview", m_preview}};
    int number = 1;
    for (const auto& [caption, page] : sheets) {
        TabSheet* sheet = m_pages->addSheet(QStringLiteral("TabSheet%1").arg(number++),
                                            QLatin1String(caption));
        sheet->layout()->addWidget(page);
    }
    layout->addWidget(m_pages);
    m_window.setCentralWidget(central);
}

void WorkspaceHost::start()
{
    const ContentPaths& paths = m_workspace.paths();
    m_actions->button(QStringLiteral("BT_SCROLL"))->setChecked(true);
    m_photos->openFolder(paths.photosFolder());
    m_gallery->fillPersonList(paths.galleryFolder());
    if (QFile::exists(paths.settingsFile())) {
        const SettingsFile settings(paths.settingsFile());
        m_colors->colourMixLevel()->setValue(toInteger(settings.read(QStringLiteral("PercColorMix"))));
        m_colors->makeUpIntensity()->setValue(
            toInteger(settings.read(QStringLiteral("IntensityMakeUp"))));
        state().maximizedThumbnailSize = toFloat(settings.read(QStringLiteral("ThumbsSize")));
        state().portuguese = settings.read(QStringLiteral("Language")) == QLatin1String("BR");
        const int type = qMax(0, hairTypeIndexForSetting(settings.read(QStringLiteral("TypeButton"))));
        selectStyles(settings.read(QStringLiteral("StylesButton")), hairTypeNames().at(type));
        if (state().portuguese) {
            InterfaceTexts::apply(&m_window, InterfaceTexts::mainWindowPortuguese());
            MessageLabels::showLanguage(&m_window, true);
        }
    }
    m_photos->refresh();
    m_workspace.EnablePhotoTools(composition().layerCount() == 2);
}

void WorkspaceHost::selectStyles(const QString& styleGroup, const QString& hairType)
{
    const int type = int(hairTypeNames().indexOf(hairType));
    for (QToolButton* button : m_styles->styleGroupButtons())
        button->setChecked(button->toolTip() == styleGroup);
    if (type >= 0)
        m_styles->hairTypeButtons().at(type)->setChecked(true);
    state().currentStyleGroup = styleGroup;
    m_workspace.setHairTypeIndex(type);
    m_styles->setSelectionText(styleGroup, m_workspace.hairType());
    m_styles->refresh(m_workspace.paths(), styleGroup, m_workspace.hairType());
}

QString WorkspaceHost::messageText(int number) const
{
    return m_workspace.message(number);
}

} // namespace morvane::test
