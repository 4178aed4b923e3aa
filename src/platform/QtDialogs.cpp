/*
 * Qt implementation of the program's message boxes and file dialogs. Each message box gets its
 * buttons added here, so their labels and roles are fixed in this code. The open and save dialogs
 * are Qt's own non-native widget dialogs, which lets addPreviewPane and the options button be
 * inserted into their grid layout. The save dialog turns off Qt's overwrite question and asks
 * through QtDialogs::message instead. It then hands back the chosen path together with any JPEG
 * quality picked in the options dialog.
 */
#include "platform/QtDialogs.h"

#include "common/Error.h"
#include "imaging/ImageIO.h"
#include "imaging/PhotoReader.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include <new>

namespace morvane {

namespace {

// Window title for each message kind; a value outside the four enumerators falls past the switch
// and gives an empty title.
QString titleFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Confirmation: return QStringLiteral("Confirm");
    }
    return {};
}

// Icon for each message kind, with Error mapped to the critical icon; an unknown kind gets no
// icon.
QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The picture preview beside the file list of an open or save dialog: the
// current file decoded at a reduced scale (JPEGs through the DCT scaling),
// shown whole in the pane with its pixel size below.
class PreviewPane : public QWidget {
public:
    // Side in logical pixels of the square picture label; it is also the size passed to
    // PhotoReader::preview.
    static constexpr int kSide = 220;

    explicit PreviewPane(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PreviewPane"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 0, 0, 0);
        m_picture = new QLabel(this);
        m_picture->setObjectName(QStringLiteral("PreviewPicture"));
        m_picture->setFixedSize(kSide, kSide);
        m_picture->setAlignment(Qt::AlignCenter);
        m_picture->setFrameShape(QFrame::StyledPanel);
        m_size = new QLabel(this);
        m_size->setObjectName(QStringLiteral("PreviewSize"));
        m_size->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_picture);
        layout->addWidget(m_size);
        layout->addStretch(1);
    }

    void showFile(const QString& path)
    {
        // Cleared first, so a folder, a file without a registered image extension or a failed
        // decode leaves an empty pane instead of the previous file's picture.
        m_picture->clear();
        m_size->clear();
        const QFileInfo info(path);
        if (!info.isFile() || !imaging::hasRegisteredExtension(path))
            return;
        QImage image;
        QSize fileSize;
        // A decode error shows a note under the empty picture; running out of memory leaves the
        // pane blank without one.
        try {
            const imaging::Photo photo = imaging::PhotoReader::preview(path, kSide);
            image = photo.image;
            fileSize = photo.sourceSize;
        } catch (const Error&) {
            m_size->setText(QStringLiteral("(no preview)"));
            return;
        } catch (const std::bad_alloc&) {
            return;
        }
        if (image.isNull())
            return;
        const qreal ratio = devicePixelRatioF();
        // The room inside the label is its fixed 220 pixels less 4 for the styled frame, in device
        // pixels. With a ratio of 2, an image up to 432 x 432 is shown unscaled and a 1000 x 500
        // one is scaled to 432 x 216.
        const QSize room = (QSizeF(m_picture->size() - QSize(4, 4)) * ratio).toSize();
        QImage shown = image.width() > room.width() || image.height() > room.height()
            ? image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
        // Marking the image with the screen's ratio makes it display at its logical size, so 432
        // device pixels show as 216 logical ones.
        shown.setDevicePixelRatio(ratio);
        m_picture->setPixmap(QPixmap::fromImage(shown));
        // The caption gives the file's own pixel size as the reader reports it, not the size of
        // the reduced preview.
        m_size->setText(QStringLiteral("%1 x %2").arg(fileSize.width()).arg(fileSize.height()));
    }

private:
    QLabel* m_picture;
    QLabel* m_size;
};

// Puts a preview pane to the right of a non-native file dialog's controls.
void addPreviewPane(QFileDialog& dialog)
{
    // Non-native file dialogs lay out their controls in a grid; with any other layout the dialog
    // gets no preview.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* pane = new PreviewPane(&dialog);
    // The pane goes in a new column after the existing ones and spans every row, so it sits beside
    // the whole dialog.
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    // The pane follows the highlighted entry in the list, which may be a folder that showFile
    // ignores.
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane, &PreviewPane::showFile);
    // Room for the file list's columns beside the pane.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(900, 520)));
}

// The format options of the save dialog: the JPEG quality.
class JpegOptionsDialog : public QDialog {
public:
    JpegOptionsDialog(int quality, QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("JpegOptions"));
        setWindowTitle(QStringLiteral("JPEG Options"));
        auto* form = new QFormLayout(this);
        m_quality = new QSpinBox(this);
        m_quality->setObjectName(QStringLiteral("JpegQuality"));
        // quality() therefore always lies in 1 to 100; a starting value outside that range is
        // clamped by the spin box.
        m_quality->setRange(1, 100);
        m_quality->setValue(quality);
        form->addRow(QStringLiteral("&Quality:"), m_quality);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    int quality() const { return m_quality->value(); }

private:
    QSpinBox* m_quality;
};

// The first extension a name filter lists ("PNG files (*.png)" gives "png").
QString firstExtension(const QString& filter)
{
    // Matches the first "*." followed by letters or digits, so "Images (*.jpg *.png)" gives "jpg".
    // A "*" or "*.*" filter gives an empty string, which leaves the suffix as it was.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The save dialog: asks through the program's own question before it
// replaces a file, and can show the format options.
class SaveImageDialog : public QFileDialog {
public:
    SaveImageDialog(QtDialogs& dialogs, QWidget* parent, const SaveRequest& request)
        : QFileDialog(parent, request.caption, request.folder), m_dialogs(dialogs)
    {
        setObjectName(QStringLiteral("SD_SALVAR"));
        // The widget dialog is needed for the preview pane and options button added to its grid.
        // Qt's replace question is turned off because accept asks instead.
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite);
        setFileMode(QFileDialog::AnyFile);
        setAcceptMode(QFileDialog::AcceptSave);
        setNameFilters(request.nameFilters);
        if (!request.defaultSuffix.isEmpty()) {
            setDefaultSuffix(request.defaultSuffix);
            // The file type follows the chosen filter for a name typed bare.
            connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
                const QString extension = firstExtension(filter);
                if (!extension.isEmpty())
                    setDefaultSuffix(extension);
            });
        }
        if (!request.suggestedName.isEmpty())
            selectFile(request.suggestedName);
        if (request.preview)
            addPreviewPane(*this);
        if (request.jpegQualityOption)
            addOptionsButton();
    }

    // Stays 0 unless the options dialog was accepted at least once; after that it holds the last
    // quality chosen.
    int jpegQuality() const { return m_jpegQuality; }

    void accept() override
    {
        const QStringList files = selectedFiles();
        // With nothing chosen the dialog stays open.
        if (files.isEmpty())
            return;
        const QFileInfo chosen(files.constFirst());
        // Only an existing plain file triggers the question; a folder passes straight to
        // QFileDialog::accept. Any answer but Yes keeps the dialog open for another name.
        if (chosen.exists() && !chosen.isDir()) {
            const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                         .arg(chosen.fileName());
            if (m_dialogs.message(this, MessageKind::Confirmation, question, MessageButtons::YesNo)
                != Answer::Yes)
                return;
        }
        QFileDialog::accept();
    }

private:
    void addOptionsButton()
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid)
            return;
        auto* options = new QPushButton(QStringLiteral("&Options..."), this);
        options->setObjectName(QStringLiteral("FormatOptions"));
        options->setToolTip(QStringLiteral("Format options (JPEG quality)"));
        // The button goes in a new row under the existing controls, left-aligned across the first
        // two columns.
        grid->addWidget(options, grid->rowCount(), 0, 1, 2, Qt::AlignLeft);
        connect(options, &QPushButton::clicked, this, [this] {
            // Opens at the last accepted quality, or at the imaging default before one was chosen;
            // cancelling leaves m_jpegQuality untouched.
            JpegOptionsDialog dialog(m_jpegQuality > 0 ? m_jpegQuality : imaging::kDefaultJpegQuality,
                                     this);
            if (dialog.exec() == QDialog::Accepted)
                m_jpegQuality = dialog.quality();
        });
    }

    QtDialogs& m_dialogs;
    int m_jpegQuality = 0;
};

} // namespace

Answer QtDialogs::message(QWidget* parent, MessageKind kind, const QString& text,
                          MessageButtons buttons)
{
    // No standard buttons are given here; labelled ones are added below, and the answer is read
    // from which of them was clicked.
    QMessageBox box(iconFor(kind), titleFor(kind), text, QMessageBox::NoButton, parent);
    if (buttons == MessageButtons::YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        // Only a click on Yes answers Yes; No, Escape or closing the window all give No.
        return box.clickedButton() == yes ? Answer::Yes : Answer::No;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    // With OK only, the answer is always Ok however the box was closed.
    return Answer::Ok;
}

void QtDialogs::showErrorBox(QWidget* parent, const QString& text)
{
    // Titled with the application's name instead of a kind title, always with the critical icon.
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text,
                    QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

QString QtDialogs::openFile(QWidget* parent, const FileRequest& request)
{
    QFileDialog dialog(parent, request.caption, request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(request.nameFilters);
    if (request.preview)
        addPreviewPane(dialog);
    // Cancelling, or accepting with nothing selected, gives an empty path; otherwise the result is
    // the first selected file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

SaveChoice QtDialogs::saveFile(QWidget* parent, const SaveRequest& request)
{
    SaveImageDialog dialog(*this, parent, request);
    // On cancel the caller gets a default SaveChoice. Otherwise it gets the path and jpegQuality,
    // which is 0 if the options were never accepted.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.jpegQuality()};
}

int QtDialogs::exec(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace morvane
