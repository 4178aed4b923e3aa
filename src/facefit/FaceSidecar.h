#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace morvane {

// The face box of a hairstyle picture, kept in a small text file beside it:
// "n.fit" next to "n.PNG", one line "face=X,Y,W,H" in the picture's own
// pixels: where a face found on a photo would have to lie for the hair to
// sit right on it.

// The sidecar of a hairstyle picture: an existing one whatever the letter
// case of its name, else "<n>.fit" in the picture's folder.
QString faceSidecarPath(const QString& hairstylePath);

// Whether `box` can be the face box of a picture of `imageSize`: positive
// size, no wider than the picture, no taller than twice its height (a short
// cut ends above the chin), its top-left corner not negative and its centre
// on the picture.
bool isPlausibleFaceBox(const QRect& box, const QSize& imageSize);

// The box a sidecar's text gives, or none when the text is not one line
// "face=X,Y,W,H" of whole numbers (blanks allowed around the numbers) or the
// box is not plausible.
std::optional<QRect> parseFaceSidecar(const QByteArray& text, const QSize& imageSize);
QByteArray formatFaceSidecar(const QRect& box);

// The sidecar's box for the picture at `hairstylePath`, or none when there
// is no sidecar or it cannot be used.
std::optional<QRect> readFaceSidecar(const QString& hairstylePath, const QSize& imageSize);

// Writes the sidecar through a temporary file renamed into place, so an
// existing one is replaced whole or not at all. Throws Error naming the file.
void writeFaceSidecar(const QString& hairstylePath, const QRect& box);

} // namespace morvane
