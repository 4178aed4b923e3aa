#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

namespace morvane {

// A face found on a photo, in the photo's own pixels.
struct FoundFace {
    QRect box;              // the frontal-face box: brow to chin, about as wide as tall
    bool eyesFound = false; // both eyes were found inside the box
    QPointF leftEye;        // eye centres, the one on the picture's left first;
    QPointF rightEye;       // the eye line runs between them (only with eyesFound)
};

// Finds the client's face on a photo with the frontal-face cascade, and the
// eyes inside each candidate with the eye cascades (plain, then behind
// glasses). The search runs on a grey copy no longer than kWorkingSide
// pixels. A head leaning too far for the cascades is looked for again on
// the photo turned both ways, so eyes are found on heads tilted up to about
// 30 degrees. No frontal face (a profile, the
// back of a head, a landscape) gives none; that is an answer, not a failure.
class FaceFinder {
public:
    static constexpr int kWorkingSide = 640;

    // `cascadeFolder`: where the cascade files are; empty = the standard
    // place of the system's OpenCV data. Nothing is read until needed.
    explicit FaceFinder(QString cascadeFolder = {});
    ~FaceFinder();
    FaceFinder(const FaceFinder&) = delete;
    FaceFinder& operator=(const FaceFinder&) = delete;

    // The first folder of the usual places that holds the frontal-face
    // cascade; the Debian one when none does.
    static QString standardCascadeFolder();

    // Reads the cascades now rather than at the first search. Throws Error
    // naming the file when one is missing or unreadable.
    void load() const;

    // The face on `photo` (any format Qt can convert), or none; a picture
    // OpenCV cannot search has none. Throws Error only when the cascades
    // cannot be read, std::bad_alloc when memory runs out. One search at a
    // time: the cascades keep scratch state.
    std::optional<FoundFace> find(const QImage& photo) const;

private:
    std::optional<FoundFace> search(const QImage& photo) const;
    std::optional<FoundFace> findUpright(const QImage& photo) const;

    struct Cascades;
    QString m_folder;
    mutable std::unique_ptr<Cascades> m_cascades;
};

} // namespace morvane
