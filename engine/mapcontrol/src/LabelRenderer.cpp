#include "engine/LabelRenderer.h"

#include <algorithm>

namespace engine {

LabelRenderer::LabelRenderer() : symbols_(1) {}

void LabelRenderer::SetSymbolCount(int count) {
    symbols_.resize(static_cast<std::size_t>(std::max(1, count)));
}

TextSymbol& LabelRenderer::Symbol(int index) {
    if (index < 0 || index >= SymbolCount()) {
        scratch_ = TextSymbol{};
        return scratch_;
    }
    return symbols_[static_cast<std::size_t>(index)];
}

const TextSymbol& LabelRenderer::Symbol(int index) const {
    return index >= 0 && index < SymbolCount() ? symbols_[static_cast<std::size_t>(index)]
                                               : scratch_;
}

}  // namespace engine
