/*
 * Builds the About dialog: a picture beside a column of labels (the product line with the settings
 * file's Version, two fixed lines and a hidden content-folder line) and an OK button wired to
 * accept. After construction, showContentFolder fills and reveals the folder line, productLine
 * reads back the first label, and showEvent sets the caption again each time the box opens.
 */
#include "app/AboutBox.h"

#include "widgets/Icons.h"
#include "widgets/PanelWidgets.h"
#include "app/TitleTexts.h"
#include "settings/SettingsFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane {

AboutBox::AboutBox(const SettingsFile& settings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_SOBRE"));
    setModal(true);
    // Only the context-help button is switched off; the other title bar buttons keep their
    // defaults.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Without auto-fill the Window colour set just below would never be painted behind the child
    // widgets.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 12);
    // SetFixedSize makes the dialog take its contents' size and stops the user resizing it, so
    // revealing the content-folder line later grows the box to fit.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(renderPicture(QStringLiteral(":/hairtypes/BTLC.svg"), QSize(64, 64), devicePixelRatioF()));
    top->addWidget(picture, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    // The version is appended after a single space, so the label reads as the product title
    // followed by whatever the settings file holds for Version.
    m_product = new QLabel(TitleTexts::productTitle() + QLatin1Char(' ') + settings.read(QStringLiteral("Version")), this);
    m_product->setObjectName(QStringLiteral("ProductName"));
    QFont bold = m_product->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_product->setFont(bold);
    texts->addWidget(m_product);
    auto* line1 = new QLabel(TitleTexts::aboutLine1(), this);
    line1->setObjectName(QStringLiteral("Comments"));
    auto* line2 = new QLabel(TitleTexts::aboutLine2(), this);
    line2->setObjectName(QStringLiteral("Copyright"));
    texts->addWidget(line1);
    texts->addWidget(line2);
    m_contentFolder = new QLabel(this);
    m_contentFolder->setObjectName(QStringLiteral("ContentFolder"));
    // The path can be selected with the mouse so it can be copied, though the label cannot be
    // edited.
    m_contentFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // It stays hidden, taking no space in the fixed-size layout, until showContentFolder is
    // called.
    m_contentFolder->hide();
    texts->addWidget(m_contentFolder);
    texts->addStretch(1);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    // The OK button has AcceptRole, so clicking it emits accepted, and that closes the dialog
    // through accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString AboutBox::productLine() const
{
    return m_product->text();
}

void AboutBox::showContentFolder(const QString& folder, bool portuguese)
{
    const QString label = portuguese ? QStringLiteral("Pasta de conteúdo:") : QStringLiteral("Content folder:");
    // Native separators show the folder as the platform writes it, for example backslashes on
    // Windows.
    m_contentFolder->setText(label + QLatin1Char(' ') + QDir::toNativeSeparators(folder));
    m_contentFolder->show();
}

void AboutBox::showEvent(QShowEvent* event)
{
    setWindowTitle(TitleTexts::aboutCaption());
    QDialog::showEvent(event);
}

} // namespace morvane
