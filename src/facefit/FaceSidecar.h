#pragma once

#include "facefit/Eyes.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace morvane {

// The face box of a hairstyle picture, kept in a small text file beside it:
// "n.fit" next to "n.PNG", a line "face=X,Y,W,H" in the picture's own
// pixels: where a face found on a photo would have to lie for the hair to
// sit right on it; optionally a second line "eyes=X1,Y1,X2,Y2": the centres
// of the eyes of that face, the one on the picture's left first.
//
// A hairstyle whose folder cannot be written (the shipped catalogue) has
// its remembered fit in the user's content root instead, in a folder of
// sidecars that mirrors the catalogue; that one is read first.

struct HairstyleSidecar {
    QRect face;
    std::optional<EyePair> eyes;
};

// The sidecar of a hairstyle picture: an existing one whatever the letter
// case of its name, else "<n>.fit" in the picture's folder.
QString faceSidecarPath(const QString& hairstylePath);

// Whether `box` can be the face box of a picture of `imageSize`: positive
// size, no wider than the picture, no taller than twice its height (a short
// cut ends above the chin), its top-left corner not negative and its centre
// on the picture.
bool isPlausibleFaceBox(const QRect& box, const QSize& imageSize);

// Whether `eyes` can be the eyes of a picture of `imageSize`: both on the
// picture, the left one left of the right one, at least two pixels apart.
bool arePlausibleEyes(const EyePair& eyes, const QSize& imageSize);

// What a sidecar's text gives: none when its first line is not
// "face=X,Y,W,H" of whole numbers (blanks allowed around the numbers) with a
// plausible box, or when anything but one "eyes=" line follows. An eyes
// line that is not four whole numbers of plausible eyes is left aside: the
// face box still serves.
std::optional<HairstyleSidecar> parseSidecar(const QByteArray& text, const QSize& imageSize);
std::optional<QRect> parseFaceSidecar(const QByteArray& text, const QSize& imageSize);
QByteArray formatSidecar(const HairstyleSidecar& sidecar);
QByteArray formatFaceSidecar(const QRect& box);

// The file of the user's remembered fit for the picture at `hairstylePath`
// under the content root `contentRoot` ("Fits/<style group>/<hair type>/n.fit");
// empty when the picture does not lie under that root.
QString rememberedSidecarPath(const QString& contentRoot, const QString& hairstylePath);

// The sidecar for the picture at `hairstylePath`: the user's remembered fit
// when `contentRoot` is given and one is there, else the one beside the
// picture; none when there is none or it cannot be used.
std::optional<HairstyleSidecar> readSidecar(const QString& hairstylePath, const QSize& imageSize,
                                            const QString& contentRoot = {});
std::optional<QRect> readFaceSidecar(const QString& hairstylePath, const QSize& imageSize,
                                     const QString& contentRoot = {});

// Writes the sidecar through a temporary file renamed into place, so an
// existing one is replaced whole or not at all. Throws Error naming the file.
void writeFaceSidecar(const QString& hairstylePath, const QRect& box);

// Remembers a fit: beside the picture when its folder takes the file (a
// remembered copy in the user's root is then dropped, so it cannot hide the
// new one), else in the user's root under `contentRoot`. Throws Error naming
// the file when neither can be written.
void rememberSidecar(const QString& hairstylePath, const HairstyleSidecar& sidecar,
                     const QString& contentRoot);

} // namespace morvane
