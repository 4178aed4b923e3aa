#pragma once

#include <QObject>

class QWidget;

namespace morvane {

struct ControllerContext;

class Dialogs;
class GalleryPage;
class MainActions;
class PrintController;
struct ConsultationSheetContent;
class Workspace;

// Consultation Sheet (Gallery menu): one portrait page of what the client
// chose, kept in her person folder as consultation-YYYY-MM-DD.pdf and shown
// in the print dialog to print on paper or to a PDF file.
class ConsultationController : public QObject {
    Q_OBJECT
public:
    ConsultationController(const ControllerContext& context, GalleryPage& page, PrintController& printing);

    // Keeps the sheet of the open client and shows it for printing.
    void ConsultationSheet1Click();
    // What the sheet of the open client shows now.
    ConsultationSheetContent sheetContent() const;

private:
    void openSheet(const QString& path);

    Workspace& m_workspace;
    QWidget& m_window;
    Dialogs& m_dialogs;
    GalleryPage& m_page;
    PrintController& m_printing;
};

} // namespace morvane
