#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Symbol.h"

namespace engine {

/// Labels a layer with the text of its `Field`, placing every label where it overlaps no label
/// placed before it (labels that find no free place are left out). A label goes above, on or
/// below its feature as `PlaceAbove`, `PlaceOn` and `PlaceBelow` say (checked in that order;
/// when the preferred place is taken the other two are tried). `SymbolWidth` and
/// `SymbolHeight` are the size in pixels of the symbol drawn at each point of a point layer:
/// labels above or below keep half the height away from their point, and no label covers the
/// symbol of another point. Without `AllowDuplicates` a text is placed only once per drawing.
/// With `MaskLabels` each label gets a halo of `MaskColor`.
///
/// The features are drawn first with `BackgroundRenderer` whenever there is one (whatever
/// `DrawBackground` says), else with the layer's symbol when `DrawBackground` is set, else not
/// at all. Label classes: when `ValueField` is set, a feature whose
/// value of that field equals `Value(i)` is labelled with `Symbol(i)`; other features use
/// `DefaultSymbol` when `UseDefault` is set and stay unlabelled otherwise. A `Fitted` text
/// symbol turns the labels of lines to run along them, above and below meaning across the text.
class LabelPlacer : public Renderer {
public:
    std::shared_ptr<Renderer> Clone() const override;
    bool Equals(const Renderer& other) const override;
    void Accept(RendererVisitor& visitor) const override;

    std::string Field;
    bool PlaceAbove = true;
    bool PlaceOn = false;
    bool PlaceBelow = false;
    bool AllowDuplicates = false;
    bool MaskLabels = false;
    std::uint32_t MaskColor = 0xFFFFFF;
    double SymbolHeight = 0.0;
    double SymbolWidth = 0.0;
    std::shared_ptr<engine::Renderer> BackgroundRenderer;
    /// The renderer the features are drawn with: `BackgroundRenderer`, unless that is itself a
    /// label object (this placer included), which would only repeat labels and is left out.
    const Renderer* DrawnBackground() const;
    bool DrawBackground = true;
    TextSymbol DefaultSymbol;
    bool UseDefault = true;

    std::string ValueField;
    int ValueCount() const { return static_cast<int>(values_.size()); }
    void SetValueCount(int count);
    std::string Value(int index) const;
    void SetValue(int index, std::string value);
    TextSymbol& Symbol(int index);
    const TextSymbol& Symbol(int index) const;

private:
    std::vector<std::string> values_;
    std::vector<TextSymbol> symbols_;
    TextSymbol scratch_;
};

}  // namespace engine
