#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

/// An ordered list of texts. Unique by default: adding a text already present (exact
/// comparison) is ignored, so walking a field's values gives each value once, in the order of
/// first appearance. Set `Unique` to false before adding to keep repeats.
class Strings {
public:
    bool Unique = true;

    /// Adds `text`; false when it was left out as a repeat.
    bool Add(const std::string& text);
    std::size_t Count() const { return items_.size(); }
    /// Item `index`, counted from 0; "" when out of range.
    const std::string& Item(std::size_t index) const;
    void Clear();
    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
    std::unordered_set<std::string> seen_;
};

}  // namespace engine
