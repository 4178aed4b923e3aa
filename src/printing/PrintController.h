#pragma once

#include "printing/PrintLayout.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace morvane {

struct ControllerContext;

class Dialogs;
class GalleryPage;
class MainActions;
class Workspace;
class PreviewPage;
class PrintPreviewWindow;

// The printing commands of the main window: the composition print
// (BT_IMPRIMIR, Ctrl+P), Print Setup (Ctrl+I), the preview sheet (BT_PRINT
// of the Preview page) and the gallery sheet (BT_PRINTG), with the print
// preview window's print and cell saves. One printer serves the whole run,
// so the printer, paper and orientation last chosen apply to the next print.
class PrintController : public QObject {
    Q_OBJECT
public:
    // Connects Print and Print Setup, and the Print buttons of the Preview
    // and Gallery pages.
    PrintController(const ControllerContext& context, PreviewPage& previewPage, GalleryPage& galleryPage);
    ~PrintController() override;

    // The print preview window, created at program start after the main window.
    void setPreviewWindow(PrintPreviewWindow* window);
    PrintPreviewWindow* previewWindow() const { return m_sheet; }

    QPrinter& printer() { return *m_printer; }
    // The print dialog's choices, kept for the next print of the run.
    const PrintOptions& printOptions() const { return m_options; }

    void printComposition(); // BT_IMPRIMIRClick
    void printSetup();       // ConfigurarImpressora1Click
    void openPreviewSheet(); // BT_PRINTClick
    void openGallerySheet(); // BT_PRINTGClick
    void printSheet();       // Imprimir1Click of the print preview window
    void saveCell(int tag);  // Button1Click ... Button18Click

    // Hands a picture to the print dialog; true when it printed.
    bool runPrintDialog(const QImage& picture);
    // Shows a page laid out already (a portrait page) in the print dialog;
    // the printer's orientation is back as it was afterwards. True when it
    // printed.
    bool runPortraitPageDialog(const std::function<void(QPainter&, QPrinter&)>& paintPage,
                               const QString& pdfName);

private:
    void connectCommands(PreviewPage& previewPage);
    void showSheet();

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    const MainActions& m_actions;
    GalleryPage* m_galleryPage;
    std::unique_ptr<QPrinter> m_printer;
    PrintOptions m_options;
    PrintPreviewWindow* m_sheet = nullptr;
};

} // namespace morvane
