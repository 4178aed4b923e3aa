#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

class QPainter;

namespace morvane {

// A layer as the canvas draws it: its picture already scaled to the zoom and
// the screen rectangle it goes to (a picture of another size is stretched
// into it without smoothing).
struct ScaledLayer {
    QImage picture;
    QRect rect;
    QTransform turn; // the layer's turn on screen (identity when upright)
};

// Paints the layers of the before/after view over `area`: the photo
// everywhere, the hair only right of `dividerX`, so the left side shows the
// photo as it was and the right side the composition; then the divider, a
// vertical line across the area with a grip in its middle. A null hair
// picture paints the photo alone. `changedPhoto`, when given, is the photo
// layer as it is now (the client's own hair hidden or coloured) while
// `photo` is the photo as placed: it goes under the hair on the right side.
// Nothing is scaled smoothly here: the pictures come from the canvas's caches.
void paintBeforeAfter(QPainter& painter, const QRect& area, const ScaledLayer& photo,
                      const ScaledLayer& hair, int dividerX, const ScaledLayer& changedPhoto = {});

// Half the width of the divider's grip, in screen pixels: a press this near
// the line takes hold of it.
inline constexpr int kDividerGrip = 8;

} // namespace morvane
