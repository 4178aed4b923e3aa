#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPrinter;

namespace morvane {

// Print Setup: the printer, the paper size and the orientation of the
// program's printer. Without an installed printer the choice is a PDF file.
// Its texts are Portuguese when `portuguese`.
class PrintSetupDialog : public QDialog {
    Q_OBJECT
public:
    PrintSetupDialog(QPrinter& printer, QWidget* parent = nullptr, bool portuguese = false);

    // Sets the printer up as the dialog shows it (what OK does).
    void apply();

private:
    void fillPaperSizes();

    QPrinter& m_printer;
    QComboBox* m_printers = nullptr;
    QComboBox* m_papers = nullptr;
    QButtonGroup* m_orientation = nullptr;
};

} // namespace morvane
