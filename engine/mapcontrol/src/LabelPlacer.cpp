#include "engine/LabelPlacer.h"

#include <algorithm>

namespace engine {

void LabelPlacer::SetValueCount(int count) {
    const auto size = static_cast<std::size_t>(std::max(0, count));
    values_.resize(size);
    symbols_.resize(size, DefaultSymbol);
}

std::string LabelPlacer::Value(int index) const {
    return index >= 0 && index < ValueCount() ? values_[static_cast<std::size_t>(index)]
                                              : std::string();
}

void LabelPlacer::SetValue(int index, std::string value) {
    if (index >= 0 && index < ValueCount()) {
        values_[static_cast<std::size_t>(index)] = std::move(value);
    }
}

TextSymbol& LabelPlacer::Symbol(int index) {
    if (index < 0 || index >= ValueCount()) {
        scratch_ = TextSymbol{};
        return scratch_;
    }
    return symbols_[static_cast<std::size_t>(index)];
}

const TextSymbol& LabelPlacer::Symbol(int index) const {
    return index >= 0 && index < ValueCount() ? symbols_[static_cast<std::size_t>(index)]
                                              : scratch_;
}

}  // namespace engine
