#include "hairfind/ColourModel.h"

#include "hairfind/RobustStats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace morvane::hairfind {

namespace {

// A spread never below this (in 8-bit steps): a flat wall would otherwise
// push every other colour infinitely far away.
constexpr double kLeastSpread = 4.0;
} // namespace

// Median and median deviation rather than mean and standard deviation: a
// sample region that catches some of the wall beside the hair still
// describes the hair.
ColourModel::ColourModel(const cv::Mat& colours, const cv::Mat& where)
{
    std::array<std::vector<float>, 3> values;
    for (int y = 0; y < colours.rows; ++y) {
        const auto* colour = colours.ptr<cv::Vec3f>(y);
        const uchar* in = where.ptr<uchar>(y);
        for (int x = 0; x < colours.cols; ++x)
            if (in[x])
                for (int c = 0; c < 3; ++c)
                    values[size_t(c)].push_back(colour[x][c]);
    }
    m_samples = int(values[0].size());
    if (m_samples == 0)
        return;
    for (int c = 0; c < 3; ++c) {
        std::vector<float>& v = values[size_t(c)];
        m_centre[c] = median(v);
        for (float& value : v)
            value = std::abs(value - float(m_centre[c]));
        m_spread[c] = std::max(kMadToSpread * median(v), kLeastSpread);
    }
}

double ColourModel::distance(const cv::Vec3f& colour) const
{
    double sum = 0;
    for (int c = 0; c < 3; ++c) {
        const double d = (colour[c] - m_centre[c]) / m_spread[c];
        sum += d * d;
    }
    return std::sqrt(sum);
}

} // namespace morvane::hairfind
