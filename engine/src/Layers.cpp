/*
 * Keeps an ordered list of owned layers in which position 0 holds the most recently added layer.
 * Layers can be looked up by position or by case-insensitive name, removed, or moved to a new
 * position.
 */
#include "engine/Layers.h"

#include <algorithm>
#include <cctype>

namespace engine {

Layer* Layers::Item(std::size_t position) const {
    return position < layers_.size() ? layers_[position].get() : nullptr;
}

Layer* Layers::Item(std::string_view name) const {
    const auto index = IndexOf(name);
    return index ? layers_[*index].get() : nullptr;
}

// Compares names byte by byte through tolower, so "Roads" matches "ROADS". When names repeat, the
// lowest position wins.
std::optional<std::size_t> Layers::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const std::string& n = layers_[i]->Name;
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return i;
        }
    }
    return std::nullopt;
}

bool Layers::Add(std::unique_ptr<Layer> layer) {
    // Null and invalid layers are refused, so every stored layer was valid when it was added.
    if (!layer || !layer->Valid()) {
        return false;
    }
    // Inserting at the front raises the position of every existing layer by one.
    layers_.insert(layers_.begin(), std::move(layer));
    return true;
}

bool Layers::Remove(std::size_t position) {
    if (position >= layers_.size()) {
        return false;
    }
    layers_.erase(layers_.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

bool Layers::MoveTo(std::size_t from, std::size_t to) {
    if (from >= layers_.size() || to >= layers_.size()) {
        return false;
    }
    // The layer is removed first and then inserted, so it ends up exactly at `to`. For example,
    // moving 0 to 2 in [A,B,C] gives [B,C,A].
    auto layer = std::move(layers_[from]);
    layers_.erase(layers_.begin() + static_cast<std::ptrdiff_t>(from));
    layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(to), std::move(layer));
    return true;
}

}  // namespace engine
