#pragma once

#include <QImage>
#include <QRect>

class QPainter;

namespace morvane {

class Composition;
struct Layer;

// The hair layer's image at its shown size, ARGB32 (Lanczos 3, alpha kept).
QImage hairAtShownSize(const Composition& composition);

// Draws a layer's picture, already at its shown size, where the layer lies
// on a painter working in canvas pixels: turned when the layer is.
void drawShownLayer(QPainter& painter, const Layer& layer, const QImage& atShownSize);

// Photo and hair merged as the canvas shows them, hair over photo with its
// transparency applied (and its turn), over the union of the rectangles both
// layers cover; places covered by neither are transparent. Format_ARGB32. `area` (when given)
// receives the union rectangle in photo coordinates. The hair layer is taken
// whether visible or hidden; without one the result is the photo alone.
QImage mergeLayers(const Composition& composition, QRect* area = nullptr);

// The merged picture cut to the photo layer's rectangle: exactly the photo's
// shown size, hair beyond its edges cut away. Format_RGB32.
QImage mergedCutToPhoto(const Composition& composition);

// The two halves of the before/after picture: the photo alone at its shown
// size, and the merged picture cut to the photo (mergedCutToPhoto).
// Format_RGB32; both null without a photo.
struct BeforeAfter {
    QImage before;
    QImage after;
};
BeforeAfter beforeAndAfter(const Composition& composition);

// The before/after picture: the photo alone at its shown size, and beside it
// on the right the merged picture cut to the photo (mergedCutToPhoto), both
// the photo's shown height. Format_RGB32; a null image without a photo.
QImage beforeAfterPicture(const Composition& composition);

} // namespace morvane
