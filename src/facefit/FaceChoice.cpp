/*
 * Picks a candidate in one pass. Having eyes beats lacking them, and among equals only a strictly
 * higher confidence replaces the best, so ties keep the earliest.
 */
#include "facefit/FaceChoice.h"

namespace morvane {

std::optional<FaceCandidate> chooseFace(const std::vector<FaceCandidate>& candidates)
{
    const FaceCandidate* best = nullptr;
    for (const FaceCandidate& candidate : candidates) {
        if (!best || (candidate.eyesFound && !best->eyesFound)
            || (candidate.eyesFound == best->eyesFound && candidate.confidence > best->confidence))
            best = &candidate;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace morvane
