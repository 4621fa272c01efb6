/*
 * Implements a label renderer whose list of text symbols never drops below one entry, along with
 * its copying, comparison and visitor dispatch. Equals compares the plain fields and the symbol
 * count, then each symbol in turn through SameTextSymbol. Indexed access works the same way as in
 * the label placer: a bad index gets a freshly reset scratch symbol.
 */
#include "engine/LabelRenderer.h"

#include <algorithm>

#include "engine/RendererVisitor.h"
#include "engine/SymbolCompare.h"

namespace engine {

// Starts with one default symbol, matching the floor that SetSymbolCount keeps.
LabelRenderer::LabelRenderer() : symbols_(1) {}

std::shared_ptr<Renderer> LabelRenderer::Clone() const {
    // A member-wise copy, since this renderer holds no background renderer to filter.
    return std::make_shared<LabelRenderer>(*this);
}

bool LabelRenderer::Equals(const Renderer& other) const {
    const auto* b = dynamic_cast<const LabelRenderer*>(&other);
    if (b == nullptr || Field != b->Field || SymbolField != b->SymbolField ||
        DrawBackground != b->DrawBackground || AllowDuplicates != b->AllowDuplicates ||
        SymbolCount() != b->SymbolCount()) {
        return false;
    }
    for (int i = 0; i < SymbolCount(); ++i) {
        if (!SameTextSymbol(Symbol(i), b->Symbol(i))) {
            return false;
        }
    }
    return true;
}

void LabelRenderer::Accept(RendererVisitor& visitor) const {
    visitor.Visit(*this);
}

void LabelRenderer::SetSymbolCount(int count) {
    // Any count below one, zero and negatives included, leaves a single symbol; growing appends
    // default symbols.
    symbols_.resize(static_cast<std::size_t>(std::max(1, count)));
}

TextSymbol& LabelRenderer::Symbol(int index) {
    // Writes through a bad index go to the reset scratch_ and are lost.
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
