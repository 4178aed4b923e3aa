#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace morvane::hairfind {

// The median deviation of a normal distribution times this is its spread.
constexpr double kMadToSpread = 1.4826;

// The median of `values`, which it reorders; 0 for none.
inline double median(std::vector<float>& values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace morvane::hairfind
