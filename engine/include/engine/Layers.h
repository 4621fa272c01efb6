#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Layer.h"

namespace engine {

/// The map's layers in drawing order from the top: position 0 is drawn last (on top). Owns its
/// layers. Names are matched without regard to case; when several layers share a name, the one
/// nearest the top is found.
class Layers {
public:
    std::size_t Count() const { return layers_.size(); }
    /// The layer at `position` (0 = top); nullptr when out of range.
    Layer* Item(std::size_t position) const;
    /// The layer called `name`; nullptr when there is none.
    Layer* Item(std::string_view name) const;
    std::optional<std::size_t> IndexOf(std::string_view name) const;
    /// Puts a valid layer on top (position 0); refuses (false) a null or invalid layer.
    bool Add(std::unique_ptr<Layer> layer);
    /// Removes and releases the layer at `position`; false when out of range.
    bool Remove(std::size_t position);
    void Clear() { layers_.clear(); }
    /// Moves the layer at `from` to position `to`; the others keep their order.
    bool MoveTo(std::size_t from, std::size_t to);

private:
    std::vector<std::unique_ptr<Layer>> layers_;
};

}  // namespace engine
