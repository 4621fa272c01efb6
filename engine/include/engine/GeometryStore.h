#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Shapes.h"

namespace engine {

/// Shape types of vector layers, with the engine's numbers.
enum class ShapeType : int { Point = 21, Line = 22, Polygon = 23, MultiPoint = 24 };

/// Read-only view of one feature's geometry inside a `GeometryStore`. Coordinates are
/// interleaved x, y doubles; `Part(i)` has 2 × `PartSize(i)` values. A polygon's parts are its
/// rings (outer rings and holes, grouped by nesting as `Polygon` explains); a multipoint feature
/// has one part holding all its points. A feature without geometry has no parts. A view stays
/// valid as long as the layer that gave it.
class FeatureView {
public:
    FeatureView() = default;
    FeatureView(ShapeType type, std::uint32_t row, const double* xy,
                const std::uint32_t* partStarts, std::uint32_t partCount)
        : type_(type), row_(row), xy_(xy), partStarts_(partStarts), partCount_(partCount) {}

    ShapeType Type() const { return type_; }
    /// Position of the feature in the layer (0-based record number).
    std::uint32_t Row() const { return row_; }
    std::uint32_t PartCount() const { return partCount_; }
    bool IsNull() const { return partCount_ == 0; }
    std::size_t PartSize(std::uint32_t part) const {
        return partStarts_[part + 1] - partStarts_[part];
    }
    std::span<const double> Part(std::uint32_t part) const {
        return {xy_ + 2 * static_cast<std::size_t>(partStarts_[part]), 2 * PartSize(part)};
    }
    Rectangle Extent() const;
    /// The geometry as an engine shape: Point, Points, Line or Polygon (monostate when null).
    Shape ToShape() const;

private:
    ShapeType type_ = ShapeType::Point;
    std::uint32_t row_ = 0;
    const double* xy_ = nullptr;
    const std::uint32_t* partStarts_ = nullptr;
    std::uint32_t partCount_ = 0;
};

/// Packed geometry of one layer: all coordinates in one array, one offset per part and one per
/// feature. Point layers keep only the coordinate pair of each feature (16 bytes), with NaN
/// marking a feature without geometry. Built once when a layer opens; never changed afterwards.
class GeometryStore {
public:
    explicit GeometryStore(ShapeType type = ShapeType::Point);

    ShapeType Type() const { return type_; }
    std::size_t Count() const { return count_; }
    std::size_t VertexCount() const { return xy_.size() / 2; }

    /// Reserves room for `features` features, `parts` parts and `vertices` vertices.
    void Reserve(std::size_t features, std::size_t parts, std::size_t vertices);
    /// Point layers: appends one point (NaN coordinates for a feature without geometry).
    void AddPoint(double x, double y);
    /// Other layers: starts a new feature, then adds its parts with `AddPart`.
    void BeginFeature();
    /// Appends a part to the current feature from `count` interleaved x, y pairs.
    void AddPart(const double* xy, std::size_t count);
    /// The same from `count` pairs of native-order doubles at any alignment (file bytes).
    void AddPartBytes(const void* xy, std::size_t count);
    /// Releases spare capacity once loading is finished.
    void Finish();

    FeatureView Feature(std::uint32_t row) const;
    Rectangle FeatureExtent(std::uint32_t row) const;
    /// Heap bytes held by the store.
    std::size_t MemoryBytes() const;

private:
    ShapeType type_;
    std::size_t count_ = 0;
    std::vector<double> xy_;
    std::vector<std::uint32_t> partStarts_;    // vertex index where each part starts, plus end
    std::vector<std::uint32_t> featureParts_;  // part index where each feature starts, plus end
    std::uint32_t pointPart_[2] = {0, 1};      // the single part of a point feature
};

}  // namespace engine
