#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Symbol.h"

namespace engine {

/// Draws each feature with the symbol of its class: the class whose `Value(i)` equals the text
/// of the feature's `Field` value (exact comparison; a missing value is the empty text).
/// Features of no class are drawn with `DefaultSymbol` when `UseDefault` is set and left out
/// otherwise. For marker symbols a `ScalingField` gives the marker size and a `RotationField`
/// its rotation in degrees, feature by feature, when those fields hold numbers.
///
/// Growing `ValueCount` gives the new classes symbols of the renderer's `SymbolType` in colours
/// of a fixed sequence, so two renderers built alike look alike. `Symbol(i)` and `Value(i)`
/// outside 0 … ValueCount − 1 answer a scratch symbol and "" that are never drawn.
class ValueMapRenderer : public Renderer {
public:
    std::shared_ptr<Renderer> Clone() const override;
    bool Equals(const Renderer& other) const override;
    void Accept(RendererVisitor& visitor) const override;

    std::string Field;
    std::string ScalingField;
    std::string RotationField;
    engine::Symbol DefaultSymbol;
    bool UseDefault = true;

    int SymbolType() const { return symbolType_; }
    /// Sets the type of every class symbol and of the default symbol.
    void SetSymbolType(int type);

    int ValueCount() const { return static_cast<int>(values_.size()); }
    void SetValueCount(int count);
    std::string Value(int index) const;
    void SetValue(int index, std::string value);
    engine::Symbol& Symbol(int index);
    const engine::Symbol& Symbol(int index) const;

    /// The class of a value text, or -1 when no class holds it.
    int ClassOf(std::string_view value) const;
    /// The symbol a feature with this value text is drawn with; nullptr when it is not drawn.
    const engine::Symbol* SymbolFor(std::string_view value) const;

    /// Colour the renderer gives the class at `index` when it is created.
    static std::uint32_t ClassColor(int index);

private:
    void Reindex() const;

    int symbolType_ = 0;
    std::vector<std::string> values_;
    std::vector<engine::Symbol> symbols_;
    engine::Symbol scratch_;
    mutable std::unordered_map<std::string, int> index_;
    mutable bool indexValid_ = false;
};

}  // namespace engine
