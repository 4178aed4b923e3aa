/*
 * Builds, saves and prints a consultation sheet for the client whose gallery folder is open, and
 * opens saved sheets from the gallery page. sheetContent() gathers the salon name, client, date,
 * before and after pictures, the chosen hairstyle with its catalogue thumbnail, the colour and the
 * notes. ConsultationSheet1Click() saves that content as a PDF in the folder, refreshes the
 * gallery's sheets, and then paints the same content in the print dialog. Both handlers run inside
 * guarded().
 */
#include "printing/ConsultationController.h"

#include "canvas/LayerMerge.h"
#include "common/Error.h"
#include "gallery/GalleryFolder.h"
#include "gallery/GalleryPage.h"
#include "imaging/ImageIO.h"
#include "library/ContentPaths.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "printing/ConsultationSheet.h"
#include "printing/PrintController.h"
#include "settings/SettingsFile.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QUrl>

namespace morvane {

namespace {

// Message number passed to the workspace's message() when no gallery folder is open.
constexpr int kNoFolderOpen = 21;
constexpr int kThumbnailHeight = 400;

// The catalogue picture of the hairstyle on white; null when it cannot be read.
QImage hairstyleThumbnail(const ContentPaths& paths, const ChosenHairstyle& hairstyle)
{
    QImage picture;
    try {
        picture = imaging::readImage(resolveIgnoringCase(
            paths.hairstyleFile(hairstyle.styleGroup, hairstyle.hairType, hairstyle.number)));
    } catch (const Error&) {
        // Only Error is caught: an unreadable file gives a null thumbnail, and the sheet goes on
        // without it.
        return {};
    }
    // Taller pictures are scaled to 400 rows with the ratio kept, so 1000 x 800 becomes 500 x 400;
    // shorter pictures keep their size.
    if (picture.height() > kThumbnailHeight)
        picture = picture.scaledToHeight(kThumbnailHeight, Qt::SmoothTransformation);
    // Painting onto white Format_RGB32 turns the transparent parts white.
    QImage thumbnail(picture.size(), QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    QPainter painter(&thumbnail);
    painter.drawImage(0, 0, picture);
    return thumbnail;
}

} // namespace

ConsultationController::ConsultationController(const ControllerContext& context, GalleryPage& page,
                                               PrintController& printing)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_page(page)
    , m_printing(printing)
{
    setObjectName(QStringLiteral("ConsultationController"));
    connect(context.actions.action(QStringLiteral("ConsultationSheet1")), &QAction::triggered, this,
            [this] { guarded(m_dialogs, &m_window, [this] { ConsultationSheet1Click(); }); });
    connect(&m_page, &GalleryPage::sheetOpened, this,
            [this](const QString& path) { guarded(m_dialogs, &m_window, [this, &path] { openSheet(path); }); });
}

ConsultationSheetContent ConsultationController::sheetContent() const
{
    const Consultation& consultation = m_workspace.consultation();
    ConsultationSheetContent content;
    content.portuguese = m_workspace.state().portuguese;
    // The salon name is read from the settings file on every call.
    content.salonName = SettingsFile(m_workspace.paths().settingsFile()).read(QStringLiteral("SalonName"));
    content.client = m_workspace.consultationState().openPerson();
    content.date = QDate::currentDate();
    const BeforeAfter pictures = beforeAndAfter(m_workspace.composition());
    content.before = pictures.before;
    content.after = pictures.after;
    content.hairstyle = consultation.hairstyle();
    // The thumbnail is looked up only when a hairstyle was chosen.
    if (content.hairstyle)
        content.hairstyleThumbnail = hairstyleThumbnail(m_workspace.paths(), *content.hairstyle);
    content.colour = consultation.colour();
    content.notes = consultation.notes();
    return content;
}

void ConsultationController::ConsultationSheet1Click()
{
    const GalleryFolder folder(m_workspace.paths(), m_workspace.consultationState().openPerson());
    if (!folder.isOpen()) {
        m_dialogs.message(&m_window, MessageKind::Information, m_workspace.message(kNoFolderOpen));
        return;
    }
    // Checked after the folder, so a missing folder gives the information message and not this
    // error.
    if (m_workspace.composition().layerCount() == 0)
        throw Error(QStringLiteral("There is no composition to print"));

    ConsultationSheetContent content;
    QString saved;
    {
        // The wait cursor covers only building, saving and refreshing, and ends before the print
        // dialog opens.
        const WaitCursorScope wait;
        content = sheetContent();
        const QPageSize paper = m_printing.printer().pageLayout().pageSize();
        // The PDF is laid out on the printer's current paper size and saved under the content's
        // date.
        saved = folder.saveConsultationSheet(consultationSheetPdf(content, paper), content.date);
        m_page.refreshSheets(folder.person());
    }
    m_printing.runPortraitPageDialog(
        [&content](QPainter& painter, QPrinter& printer) {
            // Paints the same content that was saved, on the printer's full paper rectangle at its
            // resolution.
            paintConsultationSheet(painter, printer.paperRect(QPrinter::DevicePixel), printer.resolution(),
                                   content);
        },
        QFileInfo(saved).fileName());
}

void ConsultationController::openSheet(const QString& path)
{
    // A sheet removed since the gallery listed it gives an Error naming the path.
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("Cannot open file \"%1\". It no longer exists").arg(path));
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace morvane
