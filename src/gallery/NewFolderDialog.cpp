/*
 * A small fixed-size dialog that asks for a new gallery folder name. It has a caption, an edit
 * field and OK and Cancel buttons. When asked for Portuguese, it swaps their captions through
 * InterfaceTexts. After it closes, the name is kept only if the dialog was accepted. Each time it
 * is shown, it centres itself over the owner's window and focuses the edit field.
 */
#include "gallery/NewFolderDialog.h"

#include "widgets/InterfaceTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace morvane {

namespace {

// The entries name the widgets by the object names set in the constructor ("Label1", "BitBtn2").
// Renaming one of those objects breaks the match.
const std::vector<InterfaceTexts::Text>& portugueseTexts()
{
    using K = InterfaceTexts::Kind;
    static const std::vector<InterfaceTexts::Text> texts = {
        {"", K::Caption, "Criar Pasta Galeria"},
        {"Label1", K::Caption, "Nome Nova Galeria:"},
        {"BitBtn2", K::Caption, "Cancelar"},
    };
    return texts;
}

} // namespace

NewFolderDialog::NewFolderDialog(bool portuguese, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_FOLDER"));
    setWindowTitle(QStringLiteral("New Gallery Folder"));
    setFixedSize(320, 166);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x44, 0x6F, 0xA4));
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 16);
    layout->setSpacing(6);

    auto* label = new QLabel(QStringLiteral("New Folder Name:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFixedHeight(15);
    label->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;"));
    layout->addWidget(label);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: #C0C0C0; color: black; }"));
    layout->addWidget(m_edit);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // As the default button, OK also responds to Enter in the edit field.
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The texts are swapped after every widget exists and has its object name.
    if (portuguese)
        InterfaceTexts::apply(this, portugueseTexts());
}

void NewFolderDialog::done(int result)
{
    // Only OK confirms; Esc and the close box end as Cancel does.
    m_confirmed = result == QDialog::Accepted;
    // The text is kept exactly as typed, with no trimming. An accepted but empty field gives an
    // empty name.
    m_name = m_confirmed ? m_edit->text() : QString();
    QDialog::done(result);
}

void NewFolderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centring happens after the base show so the dialog's own rect is final. Without a parent,
    // the dialog stays where the window system puts it.
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
    m_edit->setFocus();
}

} // namespace morvane
