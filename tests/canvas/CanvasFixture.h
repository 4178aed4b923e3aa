/*
 * Sets up a complete workspace for canvas tests and drives its canvas with synthetic mouse input.
 * The constructor writes settings, two hairstyles and a PNG photo into temporary content. It then
 * builds the host over those paths and the scripted dialogs, and adds a colour controller over the
 * host's parts. Finally it shows the window, starts the host and places the photo. The mouse
 * helpers send each event straight to the canvas and carry the set of held buttons from one call
 * to the next, so moves and releases report what earlier presses left down.
 */
#pragma once

// The canvas with its tools and the retouch painter, on a workspace over a
// small content tree with a photo placed by Open Photo: photo 200 x 150
// (PNG, so its colours are exact), hairstyle 1 of 80 x 60 over it at its
// own size, move mode on.

#include "canvas/CanvasView.h"
#include "canvas/Composition.h"
#include "canvas/ToolController.h"
#include "canvas/TryOn.h"
#include "colour/ColourController.h"
#include "support/ScriptedDialogs.h"
#include "support/TempContent.h"
#include "support/WorkspaceHost.h"
#include "widgets/MainActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolButton>

#include <memory>

namespace morvane::test {

struct CanvasFixture {
    TempContent content;
    ScriptedDialogs dialogs;
    // Declared after content and dialogs, so it is built after them and destroyed before them; the
    // host is given their paths and a reference to the dialogs.
    std::unique_ptr<WorkspaceHost> host;
    std::unique_ptr<ColourController> colours;
    QString photoPath;

    CanvasFixture()
    {
        content.writeSettings({QStringLiteral("Version=1.0"), QStringLiteral("ThumbsSize=185"),
                               QStringLiteral("PercColorMix=30"),
                               QStringLiteral("IntensityMakeUp=5"),
                               QStringLiteral("StylesButton=Styles2"),
                               QStringLiteral("TypeButton=Long and Dark"),
                               QStringLiteral("AutoTime=2"), QStringLiteral("SalonName=S"),
                               QStringLiteral("Language=EN")});
        content.addHairstyle(QStringLiteral("Styles2"), QStringLiteral("Long and Dark"), 1, QSize(80, 60));
        // A second, smaller hairstyle; the grip-resize test applies it to check that the next
        // hairstyle takes the ratios of the last resize.
        content.addHairstyle(QStringLiteral("Styles2"), QStringLiteral("Long and Dark"), 2, QSize(60, 40));
        photoPath = content.addPhoto(QStringLiteral("client.png"), QSize(200, 150));
        host = std::make_unique<WorkspaceHost>(content.paths(), dialogs);
        WorkspaceHost& h = *host;
        colours = std::make_unique<ColourController>(h.context(), h.colorsPage(),
                                                     h.canvas(), h.cursors(), h.tools());
        h.window().show();
        h.start();
        tryOn().PlacePhoto(TryOn::PhotoEntry::OpenPhoto, photoPath);
    }

    Composition& composition() { return host->composition(); }
    TryOn& tryOn() { return host->tryOn(); }
    ToolController& tools() { return host->tools(); }
    CanvasView& canvas() { return host->canvas(); }
    QToolButton* button(const char* name) { return host->actions().button(QLatin1String(name)); }
    QAction* action(const char* name) { return host->actions().action(QLatin1String(name)); }

    // Mouse events as the canvas receives them.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A press adds its button to the held set and a release removes it; moves leave the set
        // alone. Example: press Left, move, release Left gives held Left, Left, then no button.
        Qt::MouseButtons held = m_held;
        if (type == QEvent::MouseButtonPress)
            held |= button;
        if (type == QEvent::MouseButtonRelease)
            held &= ~Qt::MouseButtons(button);
        m_held = held;
        const QPointF local(at);
        QMouseEvent event(type, local, canvas().mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        QCoreApplication::sendEvent(&canvas(), &event);
    }
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, b, m);
    }
    void moveTo(QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        mouse(QEvent::MouseMove, at, Qt::NoButton, m);
    }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, at, b);
    }
    // Press, move in a few steps, release.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(from, Qt::LeftButton, m);
        // QPoint divided by a number rounds each coordinate, and the fourth step lands exactly on
        // the target. Example: from (0, 0) to (10, 5) the moves go to (3, 1), (5, 3), (8, 4) and
        // (10, 5).
        for (int step = 1; step <= 4; ++step)
            moveTo(from + (to - from) * step / 4, m);
        release(to);
    }

private:
    // Default-constructed QFlags hold no buttons, so the first event starts with nothing held.
    Qt::MouseButtons m_held;
};

} // namespace morvane::test
