#include "PackedRTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::detail {

namespace {

// Position along a Hilbert curve on a 65536 × 65536 grid.
std::uint32_t HilbertIndex(std::uint32_t x, std::uint32_t y) {
    std::uint32_t d = 0;
    for (std::uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const std::uint32_t rx = (x & s) > 0 ? 1 : 0;
        const std::uint32_t ry = (y & s) > 0 ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = s - 1 - x;
                y = s - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

// Readers refuse coordinates beyond FiniteCoordinates.h's limit, but the tree is also built
// over boxes from other callers: a box with an infinite or NaN side is left out, and a position
// on the Hilbert grid is cast only once it is a number in [0, 1].
bool Indexed(const PackedRTree::Box& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
           std::isfinite(b.maxY);
}

double GridPosition(double t) {
    return std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
}

// Float bounds rounded outwards; a double beyond the float range becomes the float limit on the
// inner side or infinity on the outer one, without an out-of-range conversion.
constexpr double kFloatMax = std::numeric_limits<float>::max();

float Down(double v) {
    if (v >= kFloatMax || v < -kFloatMax) {
        return v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::infinity();
    }
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v) {
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    }
    return f;
}

float Up(double v) {
    if (v > kFloatMax || v <= -kFloatMax) {
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::max();
    }
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v) {
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    }
    return f;
}

}  // namespace

void PackedRTree::Build(const std::vector<Box>& boxes) {
    boxes_.clear();
    indices_.clear();
    levelEnds_.clear();
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    std::size_t n = 0;
    for (const auto& b : boxes) {
        if (!Indexed(b)) {
            continue;
        }
        minX = std::min(minX, b.minX);
        minY = std::min(minY, b.minY);
        maxX = std::max(maxX, b.maxX);
        maxY = std::max(maxY, b.maxY);
        ++n;
    }
    itemCount_ = n;
    if (n == 0) {
        return;
    }
    std::size_t nodes = n;
    std::size_t levelSize = n;
    levelEnds_.push_back(n);
    while (levelSize > 1) {
        levelSize = (levelSize + kNodeSize - 1) / kNodeSize;
        nodes += levelSize;
        levelEnds_.push_back(nodes);
    }
    levelEnds_.shrink_to_fit();

    // Sort the items by the Hilbert position of their box centres.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
    order.reserve(n);
    const double width = maxX > minX && std::isfinite(maxX - minX) ? maxX - minX : 1.0;
    const double height = maxY > minY && std::isfinite(maxY - minY) ? maxY - minY : 1.0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& b = boxes[i];
        if (!Indexed(b)) {
            continue;
        }
        const double cx = (b.minX / 2.0 + b.maxX / 2.0 - minX) / width;
        const double cy = (b.minY / 2.0 + b.maxY / 2.0 - minY) / height;
        const auto gx = static_cast<std::uint32_t>(GridPosition(cx) * 65535.0);
        const auto gy = static_cast<std::uint32_t>(GridPosition(cy) * 65535.0);
        order.emplace_back(HilbertIndex(gx, gy), static_cast<std::uint32_t>(i));
    }
    std::sort(order.begin(), order.end());

    boxes_.resize(4 * nodes);
    indices_.resize(nodes);
    for (std::size_t k = 0; k < n; ++k) {
        const auto& b = boxes[order[k].second];
        boxes_[4 * k] = Down(b.minX);
        boxes_[4 * k + 1] = Down(b.minY);
        boxes_[4 * k + 2] = Up(b.maxX);
        boxes_[4 * k + 3] = Up(b.maxY);
        indices_[k] = order[k].second;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(order);

    std::size_t pos = n;
    std::size_t levelStart = 0;
    for (std::size_t level = 0; level + 1 < levelEnds_.size(); ++level) {
        const std::size_t levelEnd = levelEnds_[level];
        for (std::size_t child = levelStart; child < levelEnd; child += kNodeSize) {
            float b[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
            const std::size_t last = std::min(child + kNodeSize, levelEnd);
            for (std::size_t c = child; c < last; ++c) {
                b[0] = std::min(b[0], boxes_[4 * c]);
                b[1] = std::min(b[1], boxes_[4 * c + 1]);
                b[2] = std::max(b[2], boxes_[4 * c + 2]);
                b[3] = std::max(b[3], boxes_[4 * c + 3]);
            }
            std::copy(b, b + 4, &boxes_[4 * pos]);
            indices_[pos] = static_cast<std::uint32_t>(child);
            ++pos;
        }
        levelStart = levelEnd;
    }
}

}  // namespace engine::detail
