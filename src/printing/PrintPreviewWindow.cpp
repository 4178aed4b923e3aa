/*
 * Builds the print preview sheet: picture cells placed on a six-by-three grid of a white client
 * area, each with a numbered save button, under a three-item menu. fillWithPreviews and
 * fillWithGallery choose how a picture number maps to a file and which numbers fill the sheet,
 * then showCells clears every cell, decodes and fits the pictures in parallel and shows the filled
 * cells. nextScreen reuses the preview mapping that fillWithPreviews stores, so it does nothing
 * before that call or while gallery mode is on. Button clicks and Print leave the window as
 * signals.
 */
#include "printing/PrintPreviewWindow.h"

#include "widgets/WaitCursor.h"
#include "imaging/ImageIO.h"
#include "imaging/Resample.h"
#include "library/ContentPaths.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

namespace morvane {

namespace {

// Left edges of the six columns in pixels; a column's width is the gap to the next edge, so column
// 0 is 169 wide and column 1 is 167.
constexpr int kColumnX[] = {0, 169, 336, 504, 673, 841};
// Column 5 has no next edge, so its width is given here.
constexpr int kLastColumnWidth = 168;
constexpr int kRowY[] = {0, 232, 464};
constexpr int kCellHeight = 232;
constexpr int kButtonX = 138;
constexpr int kButtonY = 1;
constexpr int kButtonSide = 20;

// Tags count from 1 across each row: tag 8 gives column 1, row 1, so QRect(169, 232, 167, 232).
// Only tags 1 to 18 stay inside kRowY.
QRect cellGeometry(int tag)
{
    const int column = (tag - 1) % 6;
    const int row = (tag - 1) / 6;
    const int width = column < 5 ? kColumnX[column + 1] - kColumnX[column] : kLastColumnWidth;
    return QRect(kColumnX[column], kRowY[row], width, kCellHeight);
}

// One cell's parallel job: the tag goes in, and the decoded picture and its fitted copy come out.
struct LoadedCell {
    int tag = 0;
    QImage picture;
    QImage shown;
};

} // namespace

SheetCell::SheetCell(int tag, bool smooth, QWidget* parent)
    : QWidget(parent), m_tag(tag), m_smooth(smooth)
{
    // The tag is kept in both the object name and a "tag" property, so the cell can be looked up
    // either way.
    setObjectName(QStringLiteral("ImageEnView%1").arg(tag));
    setProperty("tag", tag);
    setAutoFillBackground(false);
}

void SheetCell::setPicture(const QImage& picture, const QImage& shown)
{
    m_picture = picture;
    m_shown = shown;
    update();
}

// Keeps the aspect ratio and never goes below 1x1. For example, a 338x300 picture in a 169x232
// cell becomes 169x150, resampled with Lanczos3 when smooth and nearest neighbour otherwise.
QImage SheetCell::fitted(const QImage& picture, QSize cellSize, bool smooth)
{
    if (picture.isNull() || cellSize.isEmpty())
        return {};
    const QSize size = picture.size().scaled(cellSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (smooth)
        return imaging::resampleLanczos3(picture, size);
    return imaging::resampleNearest(picture, size);
}

void SheetCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_shown.isNull())
        return;
    // Integer halves centre the picture; an odd leftover pixel falls to the right or bottom.
    const QPoint corner((width() - m_shown.width()) / 2, (height() - m_shown.height()) / 2);
    painter.drawImage(corner, m_shown);
}

PrintPreviewWindow::PrintPreviewWindow(bool portuguese, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_PREVIEW2"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(buildMenu(portuguese));
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setPalette(white);
    m_client->setAutoFillBackground(true);
    // The minimum is the last cell's bottom-right corner plus one: column 5 at 841+168 and row 2
    // at 464+232 give 1009x696, so every cell fits.
    m_client->setMinimumSize(cellGeometry(18).bottomRight().x() + 1,
                             cellGeometry(18).bottomRight().y() + 1);
    layout->addWidget(m_client, 1);
    buildCells();
    // The 738 height leaves 42 pixels above the client minimum of 696.
    resize(1024, 738);
}

QMenuBar* PrintPreviewWindow::buildMenu(bool portuguese)
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Picks the caption by language and adds the action to the dialog as well as to the menu bar.
    auto add = [this, bar](const char* name, const char* english, const char* portugueseText,
                           bool pt) {
        QAction* action = bar->addAction(pt ? QString::fromUtf8(portugueseText)
                                            : QString::fromUtf8(english));
        action->setObjectName(QLatin1String(name));
        addAction(action);
        return action;
    };
    m_print = add("Imprimir1", "&Print", "&Imprimir", portuguese);
    m_next = add("ProximaTela1", "&Next Screen", "&Próxima Tela", portuguese);
    m_return = add("Sair1", "&Return", "&Retornar", portuguese);
    connect(m_print, &QAction::triggered, this, &PrintPreviewWindow::printRequested);
    connect(m_next, &QAction::triggered, this, &PrintPreviewWindow::nextScreen);
    connect(m_return, &QAction::triggered, this, &QDialog::close);
    return bar;
}

void PrintPreviewWindow::buildCells()
{
    for (int tag = 1; tag <= kSheetCells; ++tag) {
        // Only cell 1 is drawn with nearest neighbour; the others are smoothed. Every cell and
        // button starts hidden until showCells fills it.
        auto* cell = new SheetCell(tag, tag != 1, m_client);
        cell->setGeometry(cellGeometry(tag));
        cell->hide();
        auto* button = new QPushButton(cell);
        button->setObjectName(QStringLiteral("Button%1").arg(tag));
        button->setProperty("tag", tag);
        // A 20-pixel button at x 138 ends at 158, inside even the narrowest column of 167.
        button->setGeometry(kButtonX, kButtonY, kButtonSide, kButtonSide);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        // The tag is captured by value, so each button reports its own cell.
        connect(button, &QPushButton::clicked, this, [this, tag] { emit cellSaveRequested(tag); });
        m_cells.append(cell);
        m_buttons.append(button);
    }
}

SheetCell* PrintPreviewWindow::cell(int tag) const
{
    // Tags outside 1 to kSheetCells give null instead of reading outside the list.
    return tag >= 1 && tag <= kSheetCells ? m_cells.at(tag - 1) : nullptr;
}

QPushButton* PrintPreviewWindow::cellButton(int tag) const
{
    return tag >= 1 && tag <= kSheetCells ? m_buttons.at(tag - 1) : nullptr;
}

QAction* PrintPreviewWindow::menuAction(const QString& objectName) const
{
    // A linear search over the three menu actions; an unknown name gives null.
    for (QAction* action : {m_print, m_next, m_return}) {
        if (action->objectName() == objectName)
            return action;
    }
    return nullptr;
}

void PrintPreviewWindow::hideAll()
{
    for (int tag = 1; tag <= kSheetCells; ++tag) {
        cell(tag)->hide();
        // Clearing the pictures keeps a cell that stays empty from showing an old picture if it is
        // shown again.
        cell(tag)->setPicture({}, {});
        cellButton(tag)->hide();
    }
}

void PrintPreviewWindow::showCells(const SheetCells& cells,
                                   const std::function<QString(int)>& fileOf, bool withButtons)
{
    hideAll();
    QList<LoadedCell> jobs;
    for (int tag = 1; tag <= kSheetCells; ++tag) {
        // A cell entry holds a picture number, and zero or less means the cell stays empty.
        if (cells[tag - 1] > 0)
            jobs.append({tag, {}, {}});
    }
    // Decoding and zooming the pictures is the slow part: in parallel, while
    // the window waits. A picture that cannot be read leaves its cell blank.
    const QList<LoadedCell> loaded =
        QtConcurrent::blockingMapped(jobs, [&cells, &fileOf, this](const LoadedCell& job) {
            LoadedCell result = job;
            try {
                result.picture = imaging::readImage(fileOf(cells[job.tag - 1]));
                const SheetCell* target = cell(job.tag);
                result.shown = SheetCell::fitted(result.picture, target->size(), target->smooth());
            } catch (...) {
                // If reading or fitting throws, the shown copy is still the empty one from the
                // job, so the cell appears blank.
                result.picture = {};
            }
            return result;
        });
    for (const LoadedCell& result : loaded) {
        SheetCell* target = cell(result.tag);
        target->setPicture(result.picture, result.shown);
        target->show();
        if (withButtons) {
            // The button caption is the picture number, not the cell tag.
            cellButton(result.tag)->setText(QString::number(cells[result.tag - 1]));
            cellButton(result.tag)->show();
        }
    }
}

void PrintPreviewWindow::fillWithPreviews(const ContentPaths& paths)
{
    const WaitCursorScope wait;
    m_galleryMode = false;
    // paths is captured by value, so the mapping stays valid after the caller's object is gone,
    // which nextScreen depends on.
    m_previewFile = [paths](int number) { return paths.previewFile(number); };
    const auto exists = [this](int number) { return QFileInfo::exists(m_previewFile(number)); };
    showCells(m_paging.open(exists), m_previewFile, true);
}

void PrintPreviewWindow::fillWithGallery(const QString& personFolder)
{
    const WaitCursorScope wait;
    m_galleryMode = true;
    // An empty folder gives an empty path, which exists treats as missing.
    const auto fileOf = [personFolder](int number) {
        // The Gallery tab lists items whatever the letter case of their names.
        return personFolder.isEmpty()
                   ? QString()
                   : resolveIgnoringCase(personFolder + QStringLiteral("/%1.png").arg(number));
    };
    const auto exists = [&fileOf](int number) {
        const QString file = fileOf(number);
        return !file.isEmpty() && QFileInfo(file).isFile();
    };
    // The gallery sheet is built outside m_paging, so the paging is only restarted here.
    m_paging.restartPage();
    showCells(gallerySheet(exists), fileOf, false);
}

void PrintPreviewWindow::nextScreen()
{
    // In gallery mode, or before any preview fill, there is no preview mapping to page through.
    if (m_galleryMode || !m_previewFile)
        return;
    const WaitCursorScope wait;
    const auto exists = [this](int number) { return QFileInfo::exists(m_previewFile(number)); };
    showCells(m_paging.nextScreen(exists), m_previewFile, true);
}

QImage PrintPreviewWindow::captureSheet() const
{
    return m_client->grab().toImage();
}

void PrintPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PrintPreviewWindow::showEvent(QShowEvent* event)
{
    // Settled on each showing because the mode can change between fills.
    m_next->setVisible(!m_galleryMode);
    QDialog::showEvent(event);
}

} // namespace morvane
