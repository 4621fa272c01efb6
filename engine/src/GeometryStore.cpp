/*
 * Stores all features of one shape type in flat arrays and hands out FeatureView windows on them.
 * Points keep one x,y pair per feature, with a NaN coordinate marking a null one. Other types keep
 * every coordinate in xy_, the vertex index where each part ends in partStarts_, and a running
 * part count per feature in featureParts_, both led by a 0. Building goes BeginFeature then
 * AddPart or AddPartBytes for each part, or AddPoint once per point feature, and Finish releases
 * spare capacity.
 */
#include "engine/GeometryStore.h"

#include <cmath>
#include <cstring>

namespace engine {

Rectangle FeatureView::Extent() const {
    // Plain comparisons: NaN coordinates fail them all and are skipped.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // An empty or all-NaN feature leaves the infinite starting values in the rectangle.
    for (std::uint32_t p = 0; p < partCount_; ++p) {
        const auto xy = Part(p);
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            const double x = xy[i], y = xy[i + 1];
            minX = x < minX ? x : minX;
            maxX = x > maxX ? x : maxX;
            minY = y < minY ? y : minY;
            maxY = y > maxY ? y : maxY;
        }
    }
    return Rectangle(minX, minY, maxX, maxY);
}

Shape FeatureView::ToShape() const {
    if (IsNull()) {
        return std::monostate{};
    }
    std::vector<Ring> rings;
    for (std::uint32_t p = 0; p < partCount_; ++p) {
        const auto xy = Part(p);
        Ring ring;
        ring.reserve(xy.size() / 2);
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            ring.push_back({xy[i], xy[i + 1]});
        }
        rings.push_back(std::move(ring));
    }
    // A point feature from Feature has one part unless a coordinate is NaN; MultiPoint parts are
    // merged into one list of points.
    switch (type_) {
        case ShapeType::Point:
            return rings.front().front();
        case ShapeType::MultiPoint: {
            Points points;
            for (auto& ring : rings) {
                points.Items.insert(points.Items.end(), ring.begin(), ring.end());
            }
            return points;
        }
        case ShapeType::Line:
            return Line{std::move(rings)};
        case ShapeType::Polygon:
            return Polygon{std::move(rings)};
    }
    return std::monostate{};
}

// The leading zeros let part p span partStarts_[p] to partStarts_[p+1] and feature r span
// featureParts_[r] to featureParts_[r+1] with no special first case.
GeometryStore::GeometryStore(ShapeType type) : type_(type) {
    if (type_ != ShapeType::Point) {
        partStarts_.push_back(0);
        featureParts_.push_back(0);
    }
}

void GeometryStore::Reserve(std::size_t features, std::size_t parts, std::size_t vertices) {
    if (type_ == ShapeType::Point) {
        xy_.reserve(2 * features);
        return;
    }
    xy_.reserve(2 * vertices);
    // The extra slot in each holds the leading zero.
    partStarts_.reserve(parts + 1);
    featureParts_.reserve(features + 1);
}

void GeometryStore::AddPoint(double x, double y) {
    xy_.push_back(x);
    xy_.push_back(y);
    ++count_;
}

void GeometryStore::BeginFeature() {
    // Opens a feature with the previous running count, so it has no parts until AddPart increments
    // it; AddPart must therefore follow BeginFeature for its feature.
    featureParts_.push_back(featureParts_.back());
    ++count_;
}

void GeometryStore::AddPart(const double* xy, std::size_t count) {
    // Empty parts are not recorded, so a feature whose parts are all empty ends with no parts.
    if (count == 0) {
        return;
    }
    xy_.insert(xy_.end(), xy, xy + 2 * count);
    // Example: from an empty store, one feature with parts of 4 and 3 vertices gives partStarts_
    // {0,4,7} and featureParts_ {0,2}.
    partStarts_.push_back(static_cast<std::uint32_t>(xy_.size() / 2));
    ++featureParts_.back();
}

void GeometryStore::AddPartBytes(const void* xy, std::size_t count) {
    if (count == 0) {
        return;
    }
    const std::size_t old = xy_.size();
    xy_.resize(old + 2 * count);
    // Copies the raw bytes of count x,y double pairs, so the source need not be aligned for
    // doubles.
    std::memcpy(xy_.data() + old, xy, 2 * sizeof(double) * count);
    partStarts_.push_back(static_cast<std::uint32_t>(xy_.size() / 2));
    ++featureParts_.back();
}

void GeometryStore::Finish() {
    xy_.shrink_to_fit();
    partStarts_.shrink_to_fit();
    featureParts_.shrink_to_fit();
}

FeatureView GeometryStore::Feature(std::uint32_t row) const {
    if (type_ == ShapeType::Point) {
        const double* xy = xy_.data() + 2 * static_cast<std::size_t>(row);
        const bool null = std::isnan(xy[0]) || std::isnan(xy[1]);
        return FeatureView(type_, row, xy, pointPart_, null ? 0 : 1);
    }
    // row must be below the feature count; featureParts_[row + 1] is where that feature's parts
    // end.
    const std::uint32_t first = featureParts_[row];
    return FeatureView(type_, row, xy_.data(), partStarts_.data() + first,
                       featureParts_[row + 1] - first);
}

Rectangle GeometryStore::FeatureExtent(std::uint32_t row) const {
    return Feature(row).Extent();
}

std::size_t GeometryStore::MemoryBytes() const {
    // Counts capacity rather than size, so the figure drops after Finish.
    return xy_.capacity() * sizeof(double) +
           (partStarts_.capacity() + featureParts_.capacity()) * sizeof(std::uint32_t);
}

}  // namespace engine
