/*
 * Lets the user choose a printer, a paper size and an orientation for a QPrinter. The printer list
 * always ends with the PDF entry. The paper list is refilled whenever the printer choice changes,
 * keeping the chosen size when the new list has an equivalent one. The QPrinter changes only in
 * apply, which OK runs before closing; Cancel leaves it untouched. The Portuguese table names
 * widgets by the object names given here.
 */
#include "printing/PrintSetupDialog.h"

#include "printing/PrintDialog.h"
#include "widgets/InterfaceTexts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QPrinterInfo>
#include <QRadioButton>

namespace morvane {

namespace {

// The paper sizes offered for a PDF file, which has no list of its own.
const QPageSize::PageSizeId kPdfPaperSizes[] = {
    QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A5,
    QPageSize::B5, QPageSize::Executive, QPageSize::Tabloid,
};

const std::vector<InterfaceTexts::Text>& portugueseTexts()
{
    using K = InterfaceTexts::Kind;
    // Built once on first use and shared by every dialog.
    static const std::vector<InterfaceTexts::Text> texts = {
        {"", K::Caption, "Configurar Impressora"},
        {"PrinterLabel", K::Caption, "&Impressora:"},
        {"PaperSizeLabel", K::Caption, "&Tamanho do papel:"},
        {"OrientationLabel", K::Caption, "Orientação:"},
        {"Portrait", K::Caption, "&Retrato"},
        {"Landscape", K::Caption, "&Paisagem"},
        {"Cancel", K::Caption, "Cancelar"},
    };
    return texts;
}

// A row's label, its & mnemonic leading to `field`.
QLabel* rowLabel(const char* name, const QString& text, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    return label;
}

} // namespace

PrintSetupDialog::PrintSetupDialog(QPrinter& printer, QWidget* parent, bool portuguese)
    : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("PSD_CONFIG"));
    setWindowTitle(QStringLiteral("Print Setup"));
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("PrinterChoice"));
    QStringList printers = QPrinterInfo::availablePrinterNames();
    printers.append(PrintDialog::pdfEntry(portuguese));
    m_printers->addItems(printers);
    // The PDF entry is chosen when the printer already writes PDF or its name is not among the
    // installed printers, for example when none is installed.
    const bool toPdf = printer.outputFormat() == QPrinter::PdfFormat
        || !printers.contains(printer.printerName());
    // The PDF entry is always the last index.
    m_printers->setCurrentIndex(toPdf ? printers.size() - 1 : printers.indexOf(printer.printerName()));
    form->addRow(rowLabel("PrinterLabel", QStringLiteral("&Printer:"), m_printers, this), m_printers);

    m_papers = new QComboBox(this);
    m_papers->setObjectName(QStringLiteral("PaperSize"));
    form->addRow(rowLabel("PaperSizeLabel", QStringLiteral("Paper &size:"), m_papers, this), m_papers);
    // The first fill runs while m_papers is empty, so it starts from the printer's own page size;
    // the connection is made only after it.
    fillPaperSizes();
    connect(m_printers, &QComboBox::currentIndexChanged, this, [this] { fillPaperSizes(); });

    auto* orientationRow = new QHBoxLayout;
    m_orientation = new QButtonGroup(this);
    auto* portrait = new QRadioButton(QStringLiteral("P&ortrait"), this);
    portrait->setObjectName(QStringLiteral("Portrait"));
    auto* landscape = new QRadioButton(QStringLiteral("&Landscape"), this);
    landscape->setObjectName(QStringLiteral("Landscape"));
    m_orientation->addButton(portrait, QPageLayout::Portrait);
    m_orientation->addButton(landscape, QPageLayout::Landscape);
    orientationRow->addWidget(portrait);
    orientationRow->addWidget(landscape);
    orientationRow->addStretch(1);
    // The button ids are the QPageLayout orientation values, so the printer's orientation picks
    // its button directly.
    m_orientation->button(printer.pageLayout().orientation())->setChecked(true);
    // There is no single field for the mnemonic, so the buddy is null.
    form->addRow(rowLabel("OrientationLabel", QStringLiteral("Orientation:"), nullptr, this), orientationRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    layout->addWidget(buttons);
    // apply runs first, so the printer is changed before the dialog reports acceptance.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (portuguese)
        InterfaceTexts::apply(this, portugueseTexts());
}

void PrintSetupDialog::fillPaperSizes()
{
    // Later fills keep the user's current paper choice instead of the printer's.
    const QPageSize current = m_papers->count() > 0
        ? m_papers->currentData().value<QPageSize>() : m_printer.pageLayout().pageSize();
    QList<QPageSize> sizes;
    // The PDF entry names no printer, so its info is null and the fixed list is used; so is a
    // printer that reports no sizes.
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_printers->currentText());
    if (!info.isNull())
        sizes = info.supportedPageSizes();
    if (sizes.isEmpty()) {
        for (QPageSize::PageSizeId id : kPdfPaperSizes)
            sizes.append(QPageSize(id));
    }
    m_papers->clear();
    for (const QPageSize& size : sizes)
        m_papers->addItem(size.name(), QVariant::fromValue(size));
    // The last equivalent size wins; with none, the first entry is chosen.
    int index = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        if (sizes[i].isEquivalentTo(current))
            index = i;
    }
    m_papers->setCurrentIndex(index);
}

void PrintSetupDialog::apply()
{
    // The printer name is left as it was when the PDF file is chosen.
    if (m_printers->currentIndex() == m_printers->count() - 1) { // the PDF file
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(m_printers->currentText());
    }
    // Each item's data holds the QPageSize it was built from.
    m_printer.setPageSize(m_papers->currentData().value<QPageSize>());
    // checkedId is the QPageLayout value given to the button.
    m_printer.setPageOrientation(QPageLayout::Orientation(m_orientation->checkedId()));
}

} // namespace morvane
