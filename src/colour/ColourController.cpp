/*
 * Links the Colors page to the composition; every page handler runs through run, and so through
 * guarded. A gradient pick or a swatch change sets the shade, base and result swatches and applies
 * the result colour. An installed own-hair handler gets the colour first; otherwise the hairstyle
 * is recoloured and the mix is stored. Per-layer display tones live in m_tones and reach the
 * canvas through displayToneChanged. followLayers clears the hair layer's tone when that layer
 * appears or goes. Sharpness and shadow call undo before they change the current layer's image.
 */
#include "colour/ColourController.h"

#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "canvas/EditCommands.h"
#include "canvas/ToolController.h"
#include "colour/ColorsPage.h"
#include "colour/ColourRetouch.h"
#include "colour/ColourSwatch.h"
#include "colour/HsvBox.h"
#include "colour/Recolour.h"
#include "colour/TrackBar.h"
#include "platform/Guard.h"
#include "widgets/ControllerContext.h"
#include "workspace/Workspace.h"

#include <QToolButton>

namespace morvane {

// The retouch handler is owned here and handed to the tool controller as a raw pointer.
ColourController::ColourController(const ControllerContext& context, ColorsPage& page,
                                   CanvasView& canvas, const Cursors& cursors, ToolController& tools)
    : QObject(&context.window)
    , m_workspace(context.workspace)
    , m_window(context.window)
    , m_dialogs(context.dialogs)
    , m_tools(tools)
    , m_page(page)
    , m_composition(context.workspace.composition())
    , m_retouch(std::make_unique<ColourRetouch>(context.workspace, page, canvas, cursors))
{
    setObjectName(QStringLiteral("ColourController"));
    // Seeded before connecting to changed, so the first followLayers compares against the starting
    // layers.
    m_hadHairLayer = m_composition.hasHairLayer();
    tools.setRetouchHandler(m_retouch.get());
    connect(this, &ColourController::displayToneChanged, &canvas, &CanvasView::setDisplayTone);
    connectPage();
    connect(&m_composition, &Composition::changed, this, &ColourController::followLayers);
}

ColourController::~ColourController() = default;

void ColourController::run(const std::function<void()>& handler)
{
    guarded(m_dialogs, &m_window, handler);
}

void ColourController::connectPage()
{
    connect(m_page.gradientBox(), &HsvBox::colourPicked, this,
            [this](const QColor& colour) { run([this, colour] { HSVBox1Click(colour); }); });
    connect(m_page.resultSwatch(), &ColourSwatch::colourChanged, this,
            [this] { run([this] { OvalButton1Change(); }); });
    // A click applies the current result colour again; a colour change also applies it, through
    // OvalButton1Change.
    connect(m_page.resultSwatch(), &QToolButton::clicked, this,
            [this] { run([this] { ApplyResultColour(); }); });
    connect(m_page.baseSwatch(), &QToolButton::clicked, this, [this] { run([this] { BT_BASEClick(); }); });
    connect(m_page.updateColourButton(), &QToolButton::clicked, this,
            [this] { run([this] { BT_UPDTHAIRClick(); }); });

    // All three bars share one handler, which reads the three values together.
    for (const char* name : {"spinRed", "spinGreen", "spinBlue"}) {
        connect(m_page.toneBar(QLatin1String(name)), &TrackBar::userChanged, this,
                [this] { run([this] { spinRedChangedValue(); }); });
    }
    auto connectBar = [this](const char* name, void (ColourController::*handler)(int)) {
        connect(m_page.toneBar(QLatin1String(name)), &TrackBar::userChanged, this,
                [this, handler](int value) { run([this, handler, value] { (this->*handler)(value); }); });
    };
    connectBar("spinBrightness", &ColourController::spinBrightnessChangedValue);
    connectBar("spinContrast", &ColourController::spinContrastChangedValue);
    connectBar("spinSharp", &ColourController::spinSharpChangedValue);
    connectBar("spinShadow", &ColourController::spinShadowChangedValue);
}

void ColourController::HSVBox1Click(const QColor& colour)
{
    m_page.shadeSwatch()->setColour(colour);
    QColor result;
    // With Lock down the base follows the pick and the result is the pick itself; otherwise base
    // and pick are mixed at level 127.
    if (m_page.lockButton()->isChecked()) {
        m_page.baseSwatch()->setColour(colour);
        result = colour;
    } else {
        result = toQColor(MixColors(toColourValue(m_page.baseSwatch()->colour()),
                                    toColourValue(colour), 127));
    }
    // setColour may run OvalButton1Change, which counts an own-hair colouring; an unchanged count
    // means this pick has not reached the client's hair yet.
    const int ownHairColourings = m_ownHairColourings;
    m_page.resultSwatch()->setColour(result); // a change runs OvalButton1Change
    // The client's hair takes each pick once: a photo without a face says so once.
    if (m_composition.hasHairLayer() && m_ownHairColourings == ownHairColourings)
        ApplyResultColour();
}

void ColourController::OvalButton1Change()
{
    // The airbrush takes the new colour before the colour is applied.
    m_retouch->airbrush().setColour(toColourValue(m_page.resultSwatch()->colour()));
    ApplyResultColour();
}

void ColourController::BT_BASEClick()
{
    // The result swatch's colourChanged connection then carries this colour on.
    m_page.resultSwatch()->setColour(m_page.baseSwatch()->colour());
}

void ColourController::BT_UPDTHAIRClick()
{
    // When the own-hair handler takes the colour nothing else happens; otherwise a current hair
    // layer gets a snapshot as the new Undo point.
    if (m_ownHair && m_ownHair(toColourValue(m_page.resultSwatch()->colour()),
                               m_page.colourMixLevel()->value(), m_page.colourMode()))
        return;
    if (m_composition.hasHairLayer() && m_composition.currentLayer() == Composition::kHairLayer)
        m_composition.takeSnapshot(Composition::kHairLayer);
}

void ColourController::ApplyResultColour()
{
    if (!m_composition.hasHairLayer())
        return;
    const ColourValue colour = toColourValue(m_page.resultSwatch()->colour());
    const int level = m_page.colourMixLevel()->value();
    const ColourMode mode = m_page.colourMode();
    // An own-hair colouring is counted and ends the call, so HSVBox1Click can tell it happened.
    if (m_ownHair && m_ownHair(colour, level, mode)) {
        ++m_ownHairColourings;
        return;
    }
    QImage mixed;
    if (m_workspace.state().lassoMode) {
        const Selection& selection = m_composition.selection();
        LassoArea lasso;
        // The lasso stays empty unless the selection has an area on the photo layer.
        if (selection.hasArea() && selection.layer() == Composition::kPhotoLayer) {
            lasso.bounds = selection.bounds();
            lasso.mask = selection.mask().copy(lasso.bounds);
        }
        mixed = morvane::ApplyResultColour(m_composition, colour, level, &lasso, mode);
    } else {
        mixed = morvane::ApplyResultColour(m_composition, colour, level, nullptr, mode);
        // Only a non-lasso colouring of the hairstyle is recorded in the consultation.
        if (!mixed.isNull())
            m_workspace.consultation().colourApplied({colour, mode, level, ColourTarget::Hairstyle});
    }
    if (!mixed.isNull())
        m_workspace.mixingImage() = mixed;
}

void ColourController::setCurrentTone(const std::function<void(DisplayTone&)>& change)
{
    const int index = m_composition.currentLayer();
    // at() throws std::out_of_range for a current layer beyond m_tones.
    change(m_tones.at(size_t(index)));
    showTone(index);
}

void ColourController::showTone(int index)
{
    emit displayToneChanged(index, m_tones.at(size_t(index)));
}

void ColourController::spinRedChangedValue()
{
    if (!m_composition.hasHairLayer())
        return;
    const int red = m_page.toneBar(QStringLiteral("spinRed"))->value();
    const int green = m_page.toneBar(QStringLiteral("spinGreen"))->value();
    const int blue = m_page.toneBar(QStringLiteral("spinBlue"))->value();
    if (red == 0 && green == 0 && blue == 0)
        return; // the offsets set before stay
    setCurrentTone([=](DisplayTone& tone) {
        tone.red = red;
        tone.green = green;
        tone.blue = blue;
    });
}

void ColourController::spinBrightnessChangedValue(int value)
{
    if (!m_composition.hasHairLayer())
        return;
    // Example: brightness 40 sets all three bars to 40, so the tone becomes red = green = blue =
    // 40; 0 leaves the earlier offsets in place.
    for (const char* name : {"spinRed", "spinGreen", "spinBlue"})
        m_page.toneBar(QLatin1String(name))->setValue(value);
    spinRedChangedValue();
}

void ColourController::spinContrastChangedValue(int value)
{
    // A contrast of 0 is ignored, so the last contrast stays.
    if (!m_composition.hasHairLayer() || value == 0)
        return;
    setCurrentTone([value](DisplayTone& tone) { tone.contrast = value; });
}

void ColourController::spinSharpChangedValue(int value)
{
    if (!m_composition.hasHairLayer() || value == 0)
        return;
    // Each value first calls undo, then sharpens the current layer's image in place.
    m_tools.edit().undo();
    sharpen(m_composition.layer(m_composition.currentLayer()).image, value);
    m_composition.notifyChanged();
}

void ColourController::spinShadowChangedValue(int value)
{
    if (!m_composition.hasHairLayer())
        return;
    // Undo runs even for 0, so moving back to 0 only takes back the last edit without adding a
    // shadow.
    m_tools.edit().undo();
    if (value != 0) {
        QImage& image = m_composition.layer(m_composition.currentLayer()).image;
        image = addDropShadow(image, value);
    }
    m_composition.notifyChanged();
}

void ColourController::followLayers()
{
    // A hair layer laid anew (a new photo placed) starts without display
    // adjustments; the photo layer keeps its own.
    const bool hasHair = m_composition.hasHairLayer();
    // Resets only when the hair layer appeared or went and its tone is not the default; the canvas
    // is told at once.
    if (hasHair != m_hadHairLayer && m_tones[Composition::kHairLayer] != DisplayTone{}) {
        m_tones[Composition::kHairLayer] = DisplayTone{};
        showTone(Composition::kHairLayer);
    }
    m_hadHairLayer = hasHair;
}

} // namespace morvane
