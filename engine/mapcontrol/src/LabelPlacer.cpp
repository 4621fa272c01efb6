/*
 * Implements copying, comparison, visitor dispatch and the indexed value and symbol lists of a
 * label placer. Values and symbols sit in two vectors that SetValueCount always resizes together,
 * so index i in one matches index i in the other. The indexed accessors check bounds and fall back
 * to an empty string or to a scratch symbol. The background renderer takes part in Clone and
 * Equals only through DrawnBackground, which drops any background that is itself a label placer or
 * label renderer.
 */
#include "engine/LabelPlacer.h"

#include <algorithm>

#include "engine/LabelRenderer.h"
#include "engine/RendererVisitor.h"
#include "engine/SymbolCompare.h"

namespace engine {

// Yields the background only when it is some other kind of renderer, so Clone and Equals treat a
// label placer or label renderer used as background exactly like having none.
const Renderer* LabelPlacer::DrawnBackground() const {
    const Renderer* background = BackgroundRenderer.get();
    if (dynamic_cast<const LabelPlacer*>(background) != nullptr ||
        dynamic_cast<const LabelRenderer*>(background) != nullptr) {
        return nullptr;
    }
    return background;
}

std::shared_ptr<Renderer> LabelPlacer::Clone() const {
    auto copy = std::make_shared<LabelPlacer>(*this);
    // Only the background drawing uses is copied, which also keeps a placer that names itself
    // as its background from copying without end.
    const Renderer* background = DrawnBackground();
    // An absent or filtered-out background leaves the copy with a null BackgroundRenderer.
    copy->BackgroundRenderer = background != nullptr ? background->Clone() : nullptr;
    return copy;
}

bool LabelPlacer::Equals(const Renderer& other) const {
    const auto* b = dynamic_cast<const LabelPlacer*>(&other);
    // Text symbols are compared through SameTextSymbol, not operator!=, both here and in the loop
    // below.
    if (b == nullptr || Field != b->Field || PlaceAbove != b->PlaceAbove || PlaceOn != b->PlaceOn ||
        PlaceBelow != b->PlaceBelow || AllowDuplicates != b->AllowDuplicates ||
        MaskLabels != b->MaskLabels || MaskColor != b->MaskColor ||
        SymbolHeight != b->SymbolHeight || SymbolWidth != b->SymbolWidth ||
        DrawBackground != b->DrawBackground || UseDefault != b->UseDefault ||
        ValueField != b->ValueField || ValueCount() != b->ValueCount() ||
        !SameTextSymbol(DefaultSymbol, b->DefaultSymbol)) {
        return false;
    }
    // The counts already match at this point, so both placers are indexed over the same range.
    for (int i = 0; i < ValueCount(); ++i) {
        if (Value(i) != b->Value(i) || !SameTextSymbol(Symbol(i), b->Symbol(i))) {
            return false;
        }
    }
    // Only the backgrounds DrawnBackground keeps are compared.
    return SameRenderer(DrawnBackground(), b->DrawnBackground());
}

void LabelPlacer::Accept(RendererVisitor& visitor) const {
    visitor.Visit(*this);
}

void LabelPlacer::SetValueCount(int count) {
    // Negative counts clamp to zero and shrinking drops entries from the end. New slots get an
    // empty value and a copy of the current DefaultSymbol, while existing symbols are kept; going
    // from 3 to 5 adds two such pairs.
    const auto size = static_cast<std::size_t>(std::max(0, count));
    values_.resize(size);
    symbols_.resize(size, DefaultSymbol);
}

std::string LabelPlacer::Value(int index) const {
    // Out-of-range indices read as an empty string.
    return index >= 0 && index < ValueCount() ? values_[static_cast<std::size_t>(index)]
                                              : std::string();
}

void LabelPlacer::SetValue(int index, std::string value) {
    if (index >= 0 && index < ValueCount()) {
        values_[static_cast<std::size_t>(index)] = std::move(value);
    }
}

TextSymbol& LabelPlacer::Symbol(int index) {
    // Out-of-range writes land in scratch_, which is reset to a default symbol first, so they
    // never reach symbols_ and are wiped by the next bad index.
    if (index < 0 || index >= ValueCount()) {
        scratch_ = TextSymbol{};
        return scratch_;
    }
    return symbols_[static_cast<std::size_t>(index)];
}

const TextSymbol& LabelPlacer::Symbol(int index) const {
    // The const overload returns scratch_ without resetting it, so it shows whatever the last
    // non-const out-of-range call left there.
    return index >= 0 && index < ValueCount() ? symbols_[static_cast<std::size_t>(index)]
                                              : scratch_;
}

}  // namespace engine
