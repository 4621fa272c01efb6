#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Symbol.h"

namespace engine {

/// Labels every feature with the text of its `Field` at a fixed place: the text symbol's
/// alignments say where the text lies against the feature's anchor (a point itself, the middle
/// of a line, a point inside a polygon); labels may overlap. With a `SymbolField` the feature's
/// value of that field is the number of the text symbol to use (symbols 0 … SymbolCount − 1;
/// other numbers use symbol 0). Without `AllowDuplicates` a text is drawn only once per
/// drawing. With `DrawBackground` the features are first drawn with the layer's symbol. A
/// `Fitted` text symbol turns its labels to run along their lines.
class LabelRenderer : public Renderer {
public:
    LabelRenderer();
    std::shared_ptr<Renderer> Clone() const override;
    bool Equals(const Renderer& other) const override;
    void Accept(RendererVisitor& visitor) const override;

    std::string Field;
    std::string SymbolField;
    bool DrawBackground = true;
    bool AllowDuplicates = true;

    int SymbolCount() const { return static_cast<int>(symbols_.size()); }
    /// At least one symbol is always kept.
    void SetSymbolCount(int count);
    TextSymbol& Symbol(int index);
    const TextSymbol& Symbol(int index) const;

private:
    std::vector<TextSymbol> symbols_;
    TextSymbol scratch_;
};

}  // namespace engine
