#pragma once

#include "canvas/Composition.h"
#include "colour/ColourMode.h"
#include "facefit/FaceFit.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace morvane {

class ContentPaths;
class ThumbnailCache;

// One preview picture of the photo with this hair layer: both layers merged
// over the union of their rectangles (transparent where neither lies), scaled
// without smoothing so that its width is the photo layer's width, and trimmed
// to the pixels that are not wholly transparent. Format_ARGB32; Format_RGB32
// when the hair lies within the photo, as the picture is then opaque.
QImage renderPreviewPicture(const Layer& photo, const Layer& hair);

// Writes a preview picture as PNG with the fast scratch setting (low zlib
// level, one filter), through a temporary file renamed into place. A picture
// without a transparent pixel is written without its alpha channel.
void writePreviewPicture(const QString& path, QImage picture);

// Writes down beside the preview pictures that those about to be made come
// from the photo `photoPath`, so that forgetting that photo's client takes
// them too. A failure only costs that: the run goes on.
void recordPreviewSource(const ContentPaths& paths, const QString& photoPath);
// The photo recorded by recordPreviewSource(), or empty.
QString previewSource(const ContentPaths& paths);

// Deletes every file of the preview folder, and the thumbnails in
// `thumbnails` of those deleted; sub-folders stay and a file that cannot be
// deleted is left.
void clearPreviewFolder(const ContentPaths& paths, const ThumbnailCache* thumbnails = nullptr);

// What a hairstyle preview run rendered.
struct HairstylePreviews {
    int lastNumber = 0;     // the highest hairstyle number rendered, 0 for none
    QImage lastHairstyle;   // its picture as loaded (Format_ARGB32)
    QStringList failures;   // one line per hairstyle left out, in number order
};

// Renders hairstyles 1 to `count` of the style group and hair type over the
// composition's photo, each at the hair layer's position and sized by the
// hair ratios, into preview pictures 1.png ... `count`.png. The pictures are
// read, rendered and written on `threads` threads; when the call returns every
// picture is complete. A hairstyle that cannot be read or whose picture
// cannot be written is left out and named in `failures`; the others are made.
// A missing preview folder is made. The composition is not changed.
// With `fitFace` (canvas pixels) each hairstyle is fitted to that face
// instead, where it has a face box.
HairstylePreviews renderHairstylePreviews(const ContentPaths& paths, const QString& styleGroup,
                                          const QString& hairType, int count,
                                          const Composition& composition, int threads = 2,
                                          const std::optional<CanvasFace>& fitFace = std::nullopt);

// Writes preview picture k + 1 for each hair layer hairs[k] over `photo`, on
// `threads` threads. Throws the first failure once all are done.
void renderPreviewSeries(const ContentPaths& paths, const Layer& photo,
                         const std::vector<Layer>& hairs, int threads = 2);

// The colour preview: makes the hair layer current and recolours it with colour k of the series at
// the preview level, in `mode`, starting from the hair snapshot each time so
// the colours do not pile up, and writes preview picture k for each. The hair
// layer is left in the last colour of the series, at its position and size.
// Without a hair layer nothing is done. Throws the first write failure.
void renderColourPreviews(const ContentPaths& paths, Composition& composition,
                          ColourMode mode = ColourMode::Mix, int threads = 2);

// The colour preview on the client's own hair: picture k is `photo` with
// colour k of the series put into the hair of `hairMask` (see
// colourOwnHair) at the preview level, under the composition's hair layer as
// it is. Returns the photo in the last colour; the composition is not changed.
QImage renderOwnHairColourPreviews(const ContentPaths& paths, const Composition& composition,
                                   const QImage& photo, const QImage& hairMask,
                                   ColourMode mode = ColourMode::Mix, int threads = 2);

} // namespace morvane
