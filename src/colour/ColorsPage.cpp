/*
 * Builds the Colors page at fixed pixel positions. It has a header, a top row of picture buttons,
 * the base, shade and result swatches with a popup palette, the gradient box, the tone track bars,
 * and a bottom row with the mix level, line width and spray intensity controls. Two helpers make
 * labels and group boxes with white text. Every track bar, including the two bottom ones, is
 * registered by object name so toneBar can return it. The result swatch opens the palette under
 * itself, and a colour picked there hides the palette and becomes the result colour.
 */
#include "colour/ColorsPage.h"

#include "widgets/Icons.h"
#include "widgets/PanelWidgets.h"
#include "colour/ColourMix.h"
#include "colour/ColourPalette.h"
#include "colour/ColourSwatch.h"
#include "colour/HsvBox.h"
#include "colour/LineWidthList.h"
#include "colour/TrackBar.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>


namespace morvane {

namespace {

// Sets white window text through the palette and can make the font bold; the parent owns the
// returned label.
QLabel* makeLabel(const QString& objectName, const QString& text, QWidget* parent,
                  const QRect& geometry, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Same white-text palette as makeLabel, applied to a group box.
QGroupBox* makeGroup(const QString& objectName, const QString& title, QWidget* parent,
                     const QRect& geometry)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(objectName);
    group->setGeometry(geometry);
    QPalette palette = group->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    group->setPalette(palette);
    return group;
}

} // namespace

ColorsPage::ColorsPage(QWidget* parent) : QWidget(parent)
{
    // 305 is the width of the groups and of each row; the line width list ends at 462, under 480.
    setMinimumSize(305, 480);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image2"));
    // The icon is rendered at 24×24 with the widget's device pixel ratio passed in.
    picture->setPixmap(renderPicture(QStringLiteral(":/icons/colorpreview.svg"), QSize(24, 24), devicePixelRatioF()));
    picture->setGeometry(16, 2, 24, 24);
    makeLabel(QStringLiteral("DRLabel8"), QStringLiteral("Color Panel"), this, QRect(45, 2, 112, 24), true);

    buildTopRow();
    buildSwatches();

    // Starts at 109, just below the Mix Colors group, which spans 32 to 105.
    QGroupBox* gradient = makeGroup(QStringLiteral("GroupBox1"), QStringLiteral(" Gradient Box "), this,
                                    QRect(0, 109, 305, 161));
    m_gradient = new HsvBox(gradient);
    m_gradient->setObjectName(QStringLiteral("HSVBox1"));
    m_gradient->setGeometry(7, 14, 292, 139);

    buildToneBars();

    makeLabel(QStringLiteral("DRLabel13"), QStringLiteral("Color Mix Level"), this, QRect(1, 423, 110, 16));
    // The mix level runs 0 to 100; the spray intensity bar runs 0 to 10.
    m_mixLevel = new TrackBar(0, 100, this);
    m_mixLevel->setObjectName(QStringLiteral("janTracker1"));
    m_mixLevel->setGeometry(1, 439, 100, 20);
    makeLabel(QStringLiteral("DRLabel17"), QStringLiteral("Line Width"), this, QRect(118, 423, 80, 16));
    m_lineWidth = new LineWidthList(this);
    m_lineWidth->setObjectName(QStringLiteral("LineWidthComboBox1"));
    m_lineWidth->setToolTip(QStringLiteral("Line Width drop-down list"));
    m_lineWidth->setGeometry(118, 440, 70, 22);
    makeLabel(QStringLiteral("DRLabel12"), QStringLiteral("Spray Intensity"), this, QRect(205, 423, 100, 16));
    m_makeUp = new TrackBar(0, 10, this);
    m_makeUp->setObjectName(QStringLiteral("janTracker2"));
    m_makeUp->setGeometry(205, 439, 100, 20);
    // The bottom bars join the tone bars' hash, so toneBar also finds janTracker1 and janTracker2.
    for (TrackBar* bar : {m_mixLevel, m_makeUp})
        m_trackBars.insert(bar->objectName(), bar);
}

void ColorsPage::buildTopRow()
{
    // slot points at the member that receives each created button.
    struct TopButton { const char* name; const char* icon; const char* hint; int left; QToolButton** slot; };
    // Lefts step by 24 from 161 to 281, so the 23-pixel buttons are 1 pixel apart.
    const TopButton topButtons[] = {
        {"BT_OWNHAIR", "ownhair", "Own Hair: colour the client's hair on the photo", 161, &m_ownHair},
        {"BT_NATURAL", "natural", "Natural Color: keep the hair's own light and shade", 185, &m_natural},
        {"BT_LOCK", "lock", "Equals Base and Shade colors", 209, &m_lock},
        {"BT_UPDTHAIR", "updatecolour", "Update Color", 233, &m_updateColour},
        {"BitBtn2", "hideselection", "Hide Selection", 257, &m_hideSelection},
        {"BitBtn1", "undo", "Undo", 281, &m_undo},
    };
    for (const TopButton& top : topButtons) {
        QToolButton* button = makePictureButton(QLatin1String(top.name), QLatin1String(top.icon),
                                                QLatin1String(top.hint), QSize(23, 23), this);
        button->move(top.left, 5);
        button->setAutoRaise(false);
        *top.slot = button;
    }
    // Lock starts down, Natural and Own Hair start up, and the other three stay plain click
    // buttons.
    m_lock->setCheckable(true);
    m_lock->setChecked(true); // down at design
    m_natural->setCheckable(true);
    m_ownHair->setCheckable(true);
}

void ColorsPage::buildSwatches()
{
    QGroupBox* mix = makeGroup(QStringLiteral("GroupBox2"), QStringLiteral(" Mix Colors "), this,
                               QRect(0, 32, 305, 73));
    // Each caption's left edge matches the swatch below it: base at 40, shade at 118, result at
    // 207.
    makeLabel(QStringLiteral("lbBase"), QStringLiteral("Base"), mix, QRect(40, 16, 60, 16));
    makeLabel(QStringLiteral("lbPlus"), QStringLiteral("+"), mix, QRect(90, 40, 16, 16), true);
    makeLabel(QStringLiteral("lbShade"), QStringLiteral("Shade"), mix, QRect(118, 16, 60, 16));
    makeLabel(QStringLiteral("lbEquals"), QStringLiteral("="), mix, QRect(176, 40, 16, 16), true);
    makeLabel(QStringLiteral("lbResult"), QStringLiteral("Result"), mix, QRect(207, 16, 60, 16));

    // Base and shade are built with false as the second argument, the result swatch with true.
    m_base = new ColourSwatch(toQColor(10342374), false, mix);
    m_base->setObjectName(QStringLiteral("BT_BASE"));
    m_base->setToolTip(QStringLiteral("Base Color: select it with the Eyedropper"));
    m_base->setGeometry(40, 33, 30, 30);
    m_shade = new ColourSwatch(toQColor(128), false, mix);
    m_shade->setObjectName(QStringLiteral("BT_SHADE"));
    m_shade->setToolTip(QStringLiteral("Shade Color: click on any color button below"));
    m_shade->setGeometry(118, 33, 30, 30);
    m_result = new ColourSwatch(Qt::white, true, mix);
    m_result->setObjectName(QStringLiteral("OvalButton1"));
    m_result->setToolTip(QStringLiteral("Result = Base + Shade Color Mixing"));
    m_result->setGeometry(207, 33, 60, 30);

    // The drop-down palette: a pick becomes the result colour.
    m_result->setDropDown(true);
    m_palette = new ColourPalette(this);
    m_palette->setObjectName(QStringLiteral("OvalButton1Palette"));
    // As a Qt::Popup the palette opens as its own top-level window.
    m_palette->setWindowFlags(Qt::Popup);
    connect(m_result, &ColourSwatch::dropDownRequested, this, [this] {
        m_palette->adjustSize();
        // adjustSize first so the size is current; the palette opens flush under the result swatch
        // in screen coordinates.
        m_palette->move(m_result->mapToGlobal(QPoint(0, m_result->height())));
        m_palette->show();
    });
    connect(m_palette, &ColourPalette::picked, this, [this](const QColor& colour) {
        // Hidden before the colour is set, so any handler of the result's colour change runs with
        // the popup closed.
        m_palette->hide();
        m_result->setColour(colour);
    });
}

void ColorsPage::buildToneBars()
{
    // Each caption sits 16 pixels above its bar: spinRed at top 303 gets its label at 287.
    struct Bar { const char* name; const char* label; const char* caption; int min; int max; QRect geometry; };
    // Colour, contrast and brightness bars span -255 to 255; sharpness spans 0 to 20 and drop
    // shadow 0 to 5.
    const Bar bars[] = {
        {"spinRed", "DRLabel1", "Red", -255, 255, QRect(1, 303, 100, 20)},
        {"spinGreen", "DRLabel2", "Green", -255, 255, QRect(103, 303, 100, 20)},
        {"spinBlue", "DRLabel3", "Blue", -255, 255, QRect(205, 303, 100, 20)},
        {"spinContrast", "DRLabel4", "Contrast", -255, 255, QRect(1, 347, 150, 20)},
        {"spinBrightness", "DRLabel6", "Brightness", -255, 255, QRect(155, 347, 150, 20)},
        {"spinSharp", "DRLabel20", "Sharpness", 0, 20, QRect(1, 391, 150, 20)},
        {"spinShadow", "DRLabel14", "DropShadow", 0, 5, QRect(155, 391, 150, 20)},
    };
    for (const Bar& bar : bars) {
        makeLabel(QLatin1String(bar.label), QLatin1String(bar.caption), this,
                  QRect(bar.geometry.left(), bar.geometry.top() - 16, bar.geometry.width(), 16));
        auto* track = new TrackBar(bar.min, bar.max, this);
        track->setObjectName(QLatin1String(bar.name));
        track->setGeometry(bar.geometry);
        m_trackBars.insert(track->objectName(), track);
    }
}

ColourMode ColorsPage::colourMode() const
{
    // The page has only two modes: Natural while that button is down, Mix otherwise.
    return m_natural->isChecked() ? ColourMode::Natural : ColourMode::Mix;
}

TrackBar* ColorsPage::toneBar(const QString& objectName) const
{
    // Returns nullptr for a name not registered above.
    return m_trackBars.value(objectName);
}

} // namespace morvane
