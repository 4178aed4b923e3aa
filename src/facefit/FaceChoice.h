#pragma once

#include <QRect>

#include <optional>
#include <vector>

namespace morvane {

// One frontal-face candidate of the detector, in the photo's pixels.
struct FaceCandidate {
    QRect box;
    double confidence = 0; // the cascade's level weight: higher is surer
    bool eyesFound = false;
};

// The face a photo is fitted to: the surest candidate with both eyes, else
// the surest one. Size plays no part: a big false face (a pattern on a
// sleeve, a flag behind the client) must not win because it is big.
std::optional<FaceCandidate> chooseFace(const std::vector<FaceCandidate>& candidates);

} // namespace morvane
