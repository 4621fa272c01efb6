/*
 * Maps attribute text values to symbols, keeping values_ and symbols_ as parallel lists of equal
 * length. Lookups by value go through a map from value to class index that is rebuilt only when
 * needed, after any change to the values or their count. Out-of-range indexes read as an empty
 * value and a scratch symbol rather than failing. A value with no class falls back to the default
 * symbol only when UseDefault is set.
 */
#include "engine/ValueMapRenderer.h"

#include <QColor>

#include <algorithm>
#include <cmath>

#include "engine/MapColor.h"
#include "engine/RendererVisitor.h"
#include "engine/SymbolCompare.h"

namespace engine {

std::shared_ptr<Renderer> ValueMapRenderer::Clone() const {
    return std::make_shared<ValueMapRenderer>(*this);
}

bool ValueMapRenderer::Equals(const Renderer& other) const {
    const auto* b = dynamic_cast<const ValueMapRenderer*>(&other);
    // The comparison depends on order: the same classes listed in a different order are not equal.
    if (b == nullptr || Field != b->Field || ScalingField != b->ScalingField ||
        RotationField != b->RotationField || UseDefault != b->UseDefault ||
        SymbolType() != b->SymbolType() || ValueCount() != b->ValueCount() ||
        !SameSymbol(DefaultSymbol, b->DefaultSymbol)) {
        return false;
    }
    for (int i = 0; i < ValueCount(); ++i) {
        if (Value(i) != b->Value(i) || !SameSymbol(Symbol(i), b->Symbol(i))) {
            return false;
        }
    }
    return true;
}

void ValueMapRenderer::Accept(RendererVisitor& visitor) const {
    visitor.Visit(*this);
}

std::uint32_t ValueMapRenderer::ClassColor(int index) {
    // Hues a golden angle apart never repeat and stay far from their neighbours.
    const double hue = std::fmod(0.12 + index * 0.381966, 1.0);
    // Alternating the brightness sets neighbouring classes further apart.
    const double value = index % 2 == 0 ? 0.85 : 0.7;
    return FromQColor(QColor::fromHsvF(static_cast<float>(hue), 0.55f, static_cast<float>(value)));
}

void ValueMapRenderer::SetSymbolType(int type) {
    // The type is clamped to 0..2, and every existing class symbol and the default symbol are set
    // to match it.
    symbolType_ = std::clamp(type, 0, 2);
    for (engine::Symbol& s : symbols_) {
        s.SymbolType = symbolType_;
    }
    DefaultSymbol.SymbolType = symbolType_;
}

void ValueMapRenderer::SetValueCount(int count) {
    const auto size = static_cast<std::size_t>(std::max(0, count));
    const std::size_t old = symbols_.size();
    values_.resize(size);
    symbols_.resize(size);
    for (std::size_t i = old; i < size; ++i) {
        engine::Symbol s;
        s.SymbolType = symbolType_;
        // New classes get size 7 when the type is 0 and size 1 otherwise. Growing the list keeps
        // the existing symbols, and shrinking it drops the tail.
        s.Size = symbolType_ == 0 ? 7 : 1;
        s.Color = ClassColor(static_cast<int>(i));
        symbols_[i] = s;
    }
    indexValid_ = false;
}

std::string ValueMapRenderer::Value(int index) const {
    if (index < 0 || index >= ValueCount()) {
        return {};
    }
    return values_[static_cast<std::size_t>(index)];
}

void ValueMapRenderer::SetValue(int index, std::string value) {
    if (index < 0 || index >= ValueCount()) {
        return;
    }
    values_[static_cast<std::size_t>(index)] = std::move(value);
    indexValid_ = false;
}

engine::Symbol& ValueMapRenderer::Symbol(int index) {
    if (index < 0 || index >= ValueCount()) {
        // Out of range, the mutable form resets and returns the shared scratch symbol, so writes
        // through it never reach a class and are wiped by the next such call.
        scratch_ = engine::Symbol{};
        return scratch_;
    }
    return symbols_[static_cast<std::size_t>(index)];
}

const engine::Symbol& ValueMapRenderer::Symbol(int index) const {
    if (index < 0 || index >= ValueCount()) {
        return scratch_;
    }
    return symbols_[static_cast<std::size_t>(index)];
}

void ValueMapRenderer::Reindex() const {
    index_.clear();
    // When two classes share a value the first one wins, as a walk through the list would.
    for (std::size_t i = values_.size(); i-- > 0;) {
        index_[values_[i]] = static_cast<int>(i);
    }
    indexValid_ = true;
}

int ValueMapRenderer::ClassOf(std::string_view value) const {
    if (!indexValid_) {
        Reindex();
    }
    // A value with no class gives -1, which SymbolFor turns into the default symbol or null.
    const auto found = index_.find(std::string(value));
    return found == index_.end() ? -1 : found->second;
}

const engine::Symbol* ValueMapRenderer::SymbolFor(std::string_view value) const {
    const int index = ClassOf(value);
    if (index >= 0) {
        return &symbols_[static_cast<std::size_t>(index)];
    }
    return UseDefault ? &DefaultSymbol : nullptr;
}

}  // namespace engine
