/*
 * Connects the main window's print commands to a single QPrinter that lives as long as this
 * controller, so the printer, paper and orientation chosen for one print carry over to the next.
 * Every connected command runs inside guarded. The composition and sheet prints both end in
 * runPrintDialog, which also keeps the dialog's options for the next print. The sheet commands do
 * nothing until setPreviewWindow has supplied the print preview window, whose print and cell-save
 * requests are routed back here.
 */
#include "printing/PrintController.h"

#include "canvas/Composition.h"
#include "canvas/LayerMerge.h"
#include "common/Error.h"
#include "gallery/GalleryFolder.h"
#include "gallery/GalleryPage.h"
#include "library/ThumbnailView.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "previews/PreviewPage.h"
#include "printing/PrintDialog.h"
#include "printing/PrintPreviewWindow.h"
#include "printing/PrintSetupDialog.h"
#include "printing/SheetPage.h"
#include "printing/SheetPaging.h"
#include "settings/SettingsFile.h"
#include "widgets/ControllerContext.h"
#include "widgets/MainActions.h"
#include "widgets/WaitCursor.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>

namespace morvane {

// Parented to the main window, so Qt deletes the controller along with it.
PrintController::PrintController(const ControllerContext& context, PreviewPage& previewPage,
                                 GalleryPage& galleryPage)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_actions(context.actions)
    , m_galleryPage(&galleryPage)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("PrintController"));
    // Full-page mode puts the painter's origin at the paper's corner, which matches the paper
    // rectangles the print dialog places pictures in.
    m_printer->setFullPage(true);
    // Without an installed printer the pages go to a PDF file.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    connectCommands(previewPage);
}

PrintController::~PrintController() = default;

void PrintController::connectCommands(PreviewPage& previewPage)
{
    const MainActions& actions = m_actions;
    // Turns a member command into a slot that runs it through guarded with the main window as
    // parent, so an Error thrown by a command goes no further than guarded.
    auto guard = [this](void (PrintController::*command)()) {
        return [this, command] { guarded(m_dialogs, &m_window, [this, command] {
                                     (this->*command)();
                                 }); };
    };
    QToolButton* print = actions.button(QStringLiteral("BT_IMPRIMIR"));
    connect(print, &QToolButton::clicked, this, guard(&PrintController::printComposition));
    // The menu action just clicks the toolbar button, so both reach printComposition through the
    // same guarded path.
    connect(actions.action(QStringLiteral("Imprimir1")), &QAction::triggered, print,
            &QToolButton::click);
    connect(actions.action(QStringLiteral("ConfigurarImpressora1")), &QAction::triggered, this,
            guard(&PrintController::printSetup));
    connect(previewPage.printButton(), &QToolButton::clicked, this,
            guard(&PrintController::openPreviewSheet));
    connect(m_galleryPage->printButton(), &QToolButton::clicked, this,
            guard(&PrintController::openGallerySheet));
}

void PrintController::setPreviewWindow(PrintPreviewWindow* window)
{
    m_sheet = window;
    // A null window leaves the preview and gallery sheet commands doing nothing.
    if (!m_sheet)
        return;
    connect(m_sheet, &PrintPreviewWindow::printRequested, this, [this] {
        guarded(m_dialogs, m_sheet, [this] { printSheet(); });
    });
    connect(m_sheet, &PrintPreviewWindow::cellSaveRequested, this, [this](int tag) {
        guarded(m_dialogs, m_sheet, [this, tag] { saveCell(tag); });
    });
}

bool PrintController::runPrintDialog(const QImage& picture)
{
    // The dialog opens over the preview window while that window is showing, so a sheet print is
    // not hidden behind it.
    QWidget* parent = m_sheet && m_sheet->isVisible() ? static_cast<QWidget*>(m_sheet)
                                                      : static_cast<QWidget*>(&m_window);
    PrintDialog dialog(*m_printer, picture, m_options, m_dialogs, parent, m_workspace.state().portuguese);
    const bool printed = m_dialogs.exec(dialog) == QDialog::Accepted;
    // The options are kept even when the dialog was cancelled, so margins and sizes set there are
    // offered again next time.
    m_options = dialog.options();
    return printed;
}

bool PrintController::runPortraitPageDialog(const std::function<void(QPainter&, QPrinter&)>& paintPage,
                                            const QString& pdfName)
{
    // The sheet print leaves the printer in landscape for the prints after
    // it; this page is portrait and gives the printer back as it was.
    struct OrientationBack {
        // The destructor restores the saved orientation when this function returns or throws, so
        // the printer never stays in portrait because of this page.
        QPrinter& printer;
        QPageLayout::Orientation orientation;
        ~OrientationBack() { printer.setPageOrientation(orientation); }
    } back{*m_printer, m_printer->pageLayout().orientation()};
    m_printer->setPageOrientation(QPageLayout::Portrait);
    PrintDialog dialog(*m_printer, paintPage, pdfName, m_dialogs, &m_window, m_workspace.state().portuguese);
    return m_dialogs.exec(dialog) == QDialog::Accepted;
}

void PrintController::printComposition()
{
    // The hair is printed also when it is hidden on the canvas.
    QImage& work = m_workspace.workImage();
    // The merged picture is stored in the workspace's work image, so it stays there after
    // printing.
    work = mergedCutToPhoto(m_workspace.composition());
    // The Error propagates to the guarded wrapper of the command, and no dialog opens.
    if (work.isNull())
        throw Error(QStringLiteral("There is no composition to print"));
    runPrintDialog(work);
}

void PrintController::printSetup()
{
    PrintSetupDialog setup(*m_printer, &m_window, m_workspace.state().portuguese);
    m_dialogs.exec(setup);
}

void PrintController::showSheet()
{
    // Adds the maximised flag while keeping the window's other state flags, then runs the window
    // modally until it is closed.
    m_sheet->setWindowState(m_sheet->windowState() | Qt::WindowMaximized);
    m_dialogs.exec(*m_sheet);
}

void PrintController::openPreviewSheet()
{
    if (!m_sheet)
        return;
    // The save purpose is set before the sheet opens; the gallery sheet sets GalleryItem instead.
    m_workspace.consultationState().setSavePurpose(SavePurpose::PictureFile);
    m_sheet->fillWithPreviews(m_workspace.paths());
    showSheet();
    // Runs after the modal sheet closes. It clears the composition's selection and tells its
    // listeners that it changed.
    m_workspace.composition().selection().clear();
    m_workspace.composition().notifyChanged();
}

void PrintController::openGallerySheet()
{
    if (!m_sheet)
        return;
    m_workspace.consultationState().setSavePurpose(SavePurpose::GalleryItem);
    // The folder belongs to the person open in the consultation.
    const GalleryFolder folder(m_workspace.paths(), m_workspace.consultationState().openPerson());
    m_sheet->fillWithGallery(folder.path());
    showSheet();
}

void PrintController::printSheet()
{
    struct PageBack {
        QImage& page;
        // PageBack empties the page image on every way out, including an Error thrown midway, so
        // the composed page is not kept after printing.
        ~PageBack() { page = QImage(); }
    } pageBack{m_sheet->pageImage()};
    const WaitCursorScope wait;
    const SettingsFile settings(m_workspace.paths().settingsFile());
    // Set before the dialog shows the page and left in landscape afterwards; runPortraitPageDialog
    // is the path that restores the earlier orientation.
    m_printer->setPageOrientation(QPageLayout::Landscape);

    // The sheet goes through the clipboard, which keeps it afterwards.
    QClipboard* clipboard = QApplication::clipboard();
    const QImage captured = m_sheet->captureSheet();
    // The sheet passes through the clipboard and stays there. If reading it back yields no image,
    // the captured picture is printed directly.
    clipboard->setImage(captured);
    QImage pasted = clipboard->image();
    if (pasted.isNull())
        pasted = captured;

    const QString header = sheetHeader(settings.read(QStringLiteral("SalonName")),
                                       m_workspace.state().currentStyleGroup,
                                       m_workspace.hairType(),
                                       settings.read(QStringLiteral("Language")),
                                       m_sheet->pageNumber());
    m_sheet->pageImage() = composeSheetPage(pasted, header);
    runPrintDialog(m_sheet->pageImage());
}

void PrintController::saveCell(int tag)
{
    const WaitCursorScope wait;
    GalleryPage* gallery = m_galleryPage;
    const ConsultationState& consultation = m_workspace.consultationState();
    const GalleryFolder folder(m_workspace.paths(), consultation.openPerson());
    // With no person folder open, the user only gets an information message and nothing is saved.
    if (!folder.isOpen()) {
        m_dialogs.message(m_sheet, MessageKind::Information, m_workspace.message(21));
        return;
    }
    const SheetCell* cell = m_sheet->cell(tag);
    // A missing or empty cell is reported as an Error.
    if (!cell || cell->picture().isNull())
        throw Error(QStringLiteral("There is no picture in cell %1").arg(tag));
    folder.savePicture(cell->picture(), consultation.listedItems());
    // The gallery page is refreshed for the same person so the new picture shows there.
    gallery->refresh(folder.person());
}

} // namespace morvane
