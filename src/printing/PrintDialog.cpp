/*
 * Shows a modal print dialog with a live QPrintPreviewWidget on the left and the printer choice
 * and layout controls on the right. It works in two modes. One constructor prints a picture placed
 * by margins, position, size and gamma; the other hands the whole page to a caller's painter and
 * hides those picture controls. The printer list holds the installed printers followed by one PDF
 * entry, and choosing an entry reconfigures the shared QPrinter at once so the preview matches.
 * Option changes refresh the preview, and OK runs print, closing the dialog only when printing
 * succeeded.
 */
#include "printing/PrintDialog.h"

#include "common/Error.h"
#include "common/SafeFile.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "printing/PrintSetupDialog.h"
#include "widgets/InterfaceTexts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morvane {

namespace {

// Used for the margins and the specified size: 0 to 100 in the current unit, two decimals, 0.1 per
// step.
QDoubleSpinBox* lengthBox(const QString& name, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0.0, 100.0);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    return box;
}

// Laid out row by row in a 3 x 3 grid. The index of each entry is also its button id, which
// options() casts straight to PrintPosition.
const char* const kPositionNames[] = {"TopLeft",    "TopCenter", "TopRight",
                                      "CenterLeft", "Center",    "CenterRight",
                                      "BottomLeft", "BottomCenter", "BottomRight"};
const char* const kPositionTexts[] = {"↖", "↑", "↗", "←", "•", "→", "↙", "↓", "↘"};

// Keyed by the object names given in buildControls; InterfaceTexts::apply matches the widgets by
// those names when the dialog is in Portuguese.
const std::vector<InterfaceTexts::Text>& portugueseTexts()
{
    using K = InterfaceTexts::Kind;
    static const std::vector<InterfaceTexts::Text> texts = {
        {"", K::Caption, "Imprimir"},
        {"PrinterBox", K::Caption, "Impressora"},
        {"PrinterSetup", K::Caption, "&Configurar..."},
        {"MarginBox", K::Caption, "Margens"},
        {"MarginTopLabel", K::Caption, "Superior:"},
        {"MarginLeftLabel", K::Caption, "Esquerda:"},
        {"MarginRightLabel", K::Caption, "Direita:"},
        {"MarginBottomLabel", K::Caption, "Inferior:"},
        {"UnitsLabel", K::Caption, "Unidades:"},
        {"PositionBox", K::Caption, "Posição"},
        {"SizeBox", K::Caption, "Tamanho"},
        {"SizeNormal", K::Caption, "Normal"},
        {"SizeFit", K::Caption, "Ajustar à página"},
        {"SizeStretch", K::Caption, "Esticar na página"},
        {"SizeSpecified", K::Caption, "Tamanho especificado"},
        {"SpecifiedWidthLabel", K::Caption, "Largura:"},
        {"SpecifiedHeightLabel", K::Caption, "Altura:"},
        {"GammaLabel", K::Caption, "Gama:"},
        {"Cancel", K::Caption, "Cancelar"},
    };
    return texts;
}

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

QString PrintDialog::pdfEntry(bool portuguese)
{
    // This text is also how the PDF entry is found again in the printer list, so it must use the
    // language the list was built with.
    return portuguese ? QStringLiteral("Arquivo PDF") : QStringLiteral("PDF file");
}

PrintDialog::PrintDialog(QPrinter& printer, const QImage& picture, const PrintOptions& options,
                         Dialogs& dialogs, QWidget* parent, bool portuguese)
    : QDialog(parent), m_printer(printer), m_picture(picture), m_dialogs(dialogs), m_portuguese(portuguese)
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Print"));
    QStringList printers = QPrinterInfo::availablePrinterNames();
    // The PDF entry goes last, which both pdfChosen and the fallback in setPrinterChoice rely on.
    printers.append(pdfEntry(portuguese));
    buildControls(printers);
    if (portuguese) {
        InterfaceTexts::apply(this, portugueseTexts());
        // The unit items have no object names, so their texts are set here rather than through the
        // text table.
        m_units->setItemText(0, QStringLiteral("Polegadas"));
        m_units->setItemText(1, QStringLiteral("Centímetros"));
    }
    // Restores the options kept from the previous print, which also refreshes the preview, before
    // the printer entry is chosen.
    setOptions(options);
    choosePrinterEntry(printers);
    resize(900, 640);
}

PrintDialog::PrintDialog(QPrinter& printer, PagePainter pagePainter, const QString& pdfName,
                         Dialogs& dialogs, QWidget* parent, bool portuguese)
    : QDialog(parent)
    , m_printer(printer)
    , m_pagePainter(std::move(pagePainter))
    , m_dialogs(dialogs)
    , m_pdfName(pdfName)
    , m_portuguese(portuguese)
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Print"));
    QStringList printers = QPrinterInfo::availablePrinterNames();
    printers.append(pdfEntry(portuguese));
    buildControls(printers);
    if (portuguese)
        InterfaceTexts::apply(this, portugueseTexts());
    // Default options still go through setOptions so that every control holds a valid value while
    // hidden.
    setOptions(PrintOptions{});
    for (QWidget* control : m_pictureControls)
        control->hide();
    choosePrinterEntry(printers);
    resize(760, 900);
}

void PrintDialog::choosePrinterEntry(const QStringList& printers)
{
    // The PDF entry is chosen when the printer already writes PDF or when its name is not among
    // the installed printers.
    const bool toPdf = m_printer.outputFormat() == QPrinter::PdfFormat
        || !printers.contains(m_printer.printerName());
    setPrinterChoice(toPdf ? pdfEntry(m_portuguese) : m_printer.printerName());
}

void PrintDialog::paintCurrent(QPainter& painter, QPrinter& printer)
{
    // When a non-empty page painter was given, it draws the whole page; otherwise the picture is
    // placed with the current control values.
    if (m_pagePainter)
        m_pagePainter(painter, printer);
    else
        paintPage(painter, printer, m_picture, options());
}

void PrintDialog::buildControls(const QStringList& printers)
{
    auto* layout = new QHBoxLayout(this);
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName(QStringLiteral("PrintPreview"));
    m_preview->setMinimumSize(420, 420);
    // The preview asks for pages through this signal and gets the same painting that print()
    // produces.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        paintCurrent(painter, *printer);
    });
    layout->addWidget(m_preview, 1);

    auto* side = new QVBoxLayout;
    layout->addLayout(side);

    auto* printerBox = new QGroupBox(QStringLiteral("Printer"), this);
    printerBox->setObjectName(QStringLiteral("PrinterBox"));
    auto* printerRow = new QHBoxLayout(printerBox);
    m_printers = new QComboBox(printerBox);
    m_printers->setObjectName(QStringLiteral("PrinterChoice"));
    m_printers->addItems(printers);
    printerRow->addWidget(m_printers, 1);
    auto* setup = new QPushButton(QStringLiteral("Set&up..."), printerBox);
    setup->setObjectName(QStringLiteral("PrinterSetup"));
    setup->setAutoDefault(false);
    printerRow->addWidget(setup);
    side->addWidget(printerBox);
    // Each change of the printer entry reconfigures the printer at once, so the preview follows
    // the choice.
    connect(m_printers, &QComboBox::currentIndexChanged, this, [this] { applyPrinterChoice(); });
    connect(setup, &QPushButton::clicked, this, [this] { printerSetup(); });

    auto* marginBox = new QGroupBox(QStringLiteral("Margins"), this);
    marginBox->setObjectName(QStringLiteral("MarginBox"));
    auto* margins = new QFormLayout(marginBox);
    m_top = lengthBox(QStringLiteral("MarginTop"), marginBox);
    m_left = lengthBox(QStringLiteral("MarginLeft"), marginBox);
    m_right = lengthBox(QStringLiteral("MarginRight"), marginBox);
    m_bottom = lengthBox(QStringLiteral("MarginBottom"), marginBox);
    margins->addRow(namedLabel("MarginTopLabel", QStringLiteral("Top:"), marginBox), m_top);
    margins->addRow(namedLabel("MarginLeftLabel", QStringLiteral("Left:"), marginBox), m_left);
    margins->addRow(namedLabel("MarginRightLabel", QStringLiteral("Right:"), marginBox), m_right);
    margins->addRow(namedLabel("MarginBottomLabel", QStringLiteral("Bottom:"), marginBox), m_bottom);
    m_units = new QComboBox(marginBox);
    m_units->setObjectName(QStringLiteral("Units"));
    m_units->addItems({QStringLiteral("Inches"), QStringLiteral("Centimetres")});
    margins->addRow(namedLabel("UnitsLabel", QStringLiteral("Units:"), marginBox), m_units);
    side->addWidget(marginBox);
    m_pictureControls.append(marginBox);
    // A unit change converts the lengths rather than reinterpreting the numbers; see unitChanged.
    connect(m_units, &QComboBox::currentIndexChanged, this, [this] { unitChanged(); });

    auto* positionBox = new QGroupBox(QStringLiteral("Position"), this);
    positionBox->setObjectName(QStringLiteral("PositionBox"));
    auto* grid = new QGridLayout(positionBox);
    m_positions = new QButtonGroup(this);
    m_positions->setObjectName(QStringLiteral("Position"));
    for (int i = 0; i < 9; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kPositionTexts[i]), positionBox);
        button->setObjectName(QLatin1String(kPositionNames[i]));
        m_positions->addButton(button, i);
        grid->addWidget(button, i / 3, i % 3);
    }
    side->addWidget(positionBox);
    m_pictureControls.append(positionBox);

    auto* sizeBox = new QGroupBox(QStringLiteral("Size"), this);
    sizeBox->setObjectName(QStringLiteral("SizeBox"));
    auto* sizes = new QGridLayout(sizeBox);
    m_sizes = new QButtonGroup(this);
    m_sizes->setObjectName(QStringLiteral("SizeMode"));
    const char* const sizeTexts[] = {"Normal", "Fit to page", "Stretch to page", "Specified size"};
    const char* const sizeNames[] = {"SizeNormal", "SizeFit", "SizeStretch", "SizeSpecified"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QLatin1String(sizeTexts[i]), sizeBox);
        button->setObjectName(QLatin1String(sizeNames[i]));
        m_sizes->addButton(button, i);
        sizes->addWidget(button, i, 0, 1, 2);
    }
    m_width = lengthBox(QStringLiteral("SpecifiedWidth"), sizeBox);
    m_height = lengthBox(QStringLiteral("SpecifiedHeight"), sizeBox);
    sizes->addWidget(namedLabel("SpecifiedWidthLabel", QStringLiteral("Width:"), sizeBox), 4, 0);
    sizes->addWidget(m_width, 4, 1);
    sizes->addWidget(namedLabel("SpecifiedHeightLabel", QStringLiteral("Height:"), sizeBox), 5, 0);
    sizes->addWidget(m_height, 5, 1);
    side->addWidget(sizeBox);
    m_pictureControls.append(sizeBox);

    auto* gammaRow = new QFormLayout;
    m_gamma = new QDoubleSpinBox(this);
    m_gamma->setObjectName(QStringLiteral("Gamma"));
    m_gamma->setRange(0.1, 5.0);
    m_gamma->setDecimals(2);
    m_gamma->setSingleStep(0.1);
    auto* gammaLabel = namedLabel("GammaLabel", QStringLiteral("Gamma:"), this);
    gammaRow->addRow(gammaLabel, m_gamma);
    side->addLayout(gammaRow);
    // The gamma label and box are hidden in page-painter mode together with the three group boxes.
    m_pictureControls << gammaLabel << m_gamma;
    side->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintDialog::reject);
    side->addWidget(buttons);

    // Any edit of a length or of gamma refreshes the preview; setOptions holds these updates back
    // while it fills the controls.
    for (QDoubleSpinBox* box : {m_top, m_left, m_right, m_bottom, m_width, m_height, m_gamma})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { optionsChanged(); });
    connect(m_positions, &QButtonGroup::idClicked, this, [this] { optionsChanged(); });
    connect(m_sizes, &QButtonGroup::idClicked, this, [this] { optionsChanged(); });
}

PrintOptions PrintDialog::options() const
{
    PrintOptions options;
    options.unit = m_unit;
    options.top = m_top->value();
    options.left = m_left->value();
    options.right = m_right->value();
    options.bottom = m_bottom->value();
    // checkedId is -1 when no button is checked; qMax turns that into the first position or size.
    options.position = static_cast<PrintPosition>(qMax(0, m_positions->checkedId()));
    options.size = static_cast<PrintSize>(qMax(0, m_sizes->checkedId()));
    options.specified = QSizeF(m_width->value(), m_height->value());
    options.gamma = m_gamma->value();
    return options;
}

void PrintDialog::setOptions(const PrintOptions& options)
{
    // m_updating stops unitChanged and optionsChanged from reacting to each value set here; one
    // refresh follows at the end.
    m_updating = true;
    // m_unit is updated before the unit box changes, so the new index already agrees with it when
    // unitChanged later compares them.
    m_unit = options.unit;
    m_units->setCurrentIndex(options.unit == PrintUnit::Centimetres ? 1 : 0);
    m_top->setValue(options.top);
    m_left->setValue(options.left);
    m_right->setValue(options.right);
    m_bottom->setValue(options.bottom);
    m_positions->button(static_cast<int>(options.position))->setChecked(true);
    m_sizes->button(static_cast<int>(options.size))->setChecked(true);
    m_width->setValue(options.specified.width());
    m_height->setValue(options.specified.height());
    m_gamma->setValue(options.gamma);
    m_updating = false;
    optionsChanged();
}

void PrintDialog::unitChanged()
{
    if (m_updating)
        return;
    const PrintUnit unit = m_units->currentIndex() == 1 ? PrintUnit::Centimetres : PrintUnit::Inches;
    // The current values are converted into the new unit through convertedTo and written back.
    // Choosing the unit already in use does nothing.
    if (unit != m_unit)
        setOptions(convertedTo(options(), unit));
}

void PrintDialog::optionsChanged()
{
    if (m_updating)
        return;
    // The width and height boxes are editable only when the Specified size mode is checked.
    const bool specified = m_sizes->checkedId() == static_cast<int>(PrintSize::Specified);
    m_width->setEnabled(specified);
    m_height->setEnabled(specified);
    m_preview->updatePreview();
}

QString PrintDialog::printerChoice() const
{
    return m_printers->currentText();
}

void PrintDialog::setPrinterChoice(const QString& entry)
{
    const int index = m_printers->findText(entry);
    // An entry not found in the list falls back to the last one, the PDF entry.
    m_printers->setCurrentIndex(index >= 0 ? index : m_printers->count() - 1);
    applyPrinterChoice();
}

bool PrintDialog::pdfChosen() const
{
    // Relies on the PDF entry being the last item in the list.
    return m_printers->currentIndex() == m_printers->count() - 1;
}

void PrintDialog::applyPrinterChoice()
{
    if (pdfChosen()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        // Only native output gets a printer name; PDF output keeps whatever name the printer had.
        m_printer.setPrinterName(printerChoice());
    }
    m_preview->updatePreview();
}

void PrintDialog::printerSetup()
{
    // Applies the listed choice first so the setup dialog opens on the printer shown in the list.
    // Afterwards the list is reselected from whatever the setup dialog left.
    applyPrinterChoice();
    PrintSetupDialog setup(m_printer, this, m_portuguese);
    m_dialogs.exec(setup);
    setPrinterChoice(m_printer.outputFormat() == QPrinter::PdfFormat ? pdfEntry(m_portuguese)
                                                                     : m_printer.printerName());
    m_preview->updatePreview();
}

void PrintDialog::paintPage(QPainter& painter, QPrinter& printer, const QImage& picture,
                            const PrintOptions& options)
{
    // The placement is computed in inches on the paper and then scaled per axis into device
    // pixels. For example, paper 8.5 in wide over 10200 device pixels gives 1200 dots per inch, so
    // a picture placed 1 in from the left starts at pixel 1200.
    const QRectF paper = printer.paperRect(QPrinter::Inch);
    const QRectF place = printPlacement(paper.size(), picture.size(), options);
    const QRectF device = printer.paperRect(QPrinter::DevicePixel);
    // The tiny lower bound keeps a zero-sized paper rectangle from causing a division by zero.
    const double dotsX = device.width() / qMax(1e-9, paper.width());
    const double dotsY = device.height() / qMax(1e-9, paper.height());
    const QRectF target(place.x() * dotsX, place.y() * dotsY, place.width() * dotsX,
                        place.height() * dotsY);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Gamma is applied to the picture at paint time, so the preview and the printout both show it.
    painter.drawImage(target, applyGamma(picture, options.gamma));
}

bool PrintDialog::print()
{
    // Reapplies the listed entry so the printer matches the list even if its settings changed
    // since the entry was chosen.
    applyPrinterChoice();
    auto paintAll = [this](const QString& target) {
        QPainter painter;
        // A painter that cannot begin or end on the printer becomes an Error naming the printer or
        // the file.
        if (!painter.begin(&m_printer))
            throw Error(QStringLiteral("Unable to print to %1").arg(target));
        paintCurrent(painter, m_printer);
        if (!painter.end())
            throw Error(QStringLiteral("Unable to print to %1").arg(target));
    };
    // Printing to a real printer needs no file name and reports success once the painter has
    // ended.
    if (m_printer.outputFormat() != QPrinter::PdfFormat) {
        paintAll(m_printer.printerName());
        return true;
    }
    SaveRequest request;
    request.caption = m_portuguese ? QStringLiteral("Imprimir em arquivo PDF") : QStringLiteral("Print to PDF file");
    request.nameFilters = {m_portuguese ? QStringLiteral("Arquivos PDF (*.pdf)") : QStringLiteral("PDF files (*.pdf)")};
    request.preview = false;
    // Suggests the file this dialog last wrote, then the caller's name, then print.pdf.
    request.suggestedName = !m_pdfFile.isEmpty() ? m_pdfFile
        : !m_pdfName.isEmpty()                   ? m_pdfName
                                                 : QStringLiteral("print.pdf");
    const SaveChoice choice = m_dialogs.saveFile(this, request);
    // An empty path means the save dialog was cancelled; print returns false and the dialog stays
    // open.
    if (choice.path.isEmpty())
        return false;
    QString path = choice.path;
    // Adds the extension when it is missing, checked without regard to case: "sheet" becomes
    // sheet.pdf, and "SHEET.PDF" is left alone.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    writeFileAtomically(path, [&](const QString& tempPath) {
        // The printer writes to the temporary path the helper hands over; the chosen path only
        // appears in error messages here.
        m_printer.setOutputFileName(tempPath);
        paintAll(path);
    });
    // Afterwards the printer's output name points at the chosen file, and the path is remembered
    // for the next suggestion.
    m_printer.setOutputFileName(path);
    m_pdfFile = path;
    return true;
}

void PrintDialog::accept()
{
    bool printed = false;
    // The dialog closes only when guarded returns true and print itself returned true; a cancelled
    // file choice keeps it open.
    if (guarded(m_dialogs, this, [this, &printed] { printed = print(); }) && printed)
        QDialog::accept();
}

} // namespace morvane
