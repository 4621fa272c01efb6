#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Symbol.h"

namespace engine {

/// Draws features by ranges of a numeric `Field`: with n breaks b0 … b(n−1) there are n + 1
/// classes; a value v belongs to class 0 when v ≤ b0, to class i when b(i−1) < v ≤ b(i), and to
/// class n when v > b(n−1). Features whose value is missing or not a number are not drawn.
/// `Symbol(i)` exists for i = 0 … BreakCount; out of range it answers a scratch symbol.
/// `RampColors` and `SizeSymbols` spread colours and sizes evenly from the first class to the
/// last.
class ClassBreaksRenderer : public Renderer {
public:
    ClassBreaksRenderer();
    std::shared_ptr<Renderer> Clone() const override;
    bool Equals(const Renderer& other) const override;
    void Accept(RendererVisitor& visitor) const override;

    std::string Field;

    int SymbolType() const { return symbolType_; }
    void SetSymbolType(int type);

    int BreakCount() const { return static_cast<int>(breaks_.size()); }
    /// Sets the number of breaks; the class symbols become BreakCount + 1.
    void SetBreakCount(int count);
    double Break(int index) const;
    void SetBreak(int index, double value);
    engine::Symbol& Symbol(int index);
    const engine::Symbol& Symbol(int index) const;

    /// Colours of the classes from `start` (class 0) to `end` (last class), each channel
    /// interpolated linearly; colours are 24-bit numbers.
    void RampColors(std::uint32_t start, std::uint32_t end);
    /// Sizes of the class symbols from `start` to `end` (each first brought within 0 …
    /// `MaxSymbolSize`), rounded to whole numbers.
    void SizeSymbols(int start, int end);

    /// The class of a value.
    int ClassOf(double value) const;

private:
    int symbolType_ = 0;
    std::vector<double> breaks_;
    std::vector<engine::Symbol> symbols_;
    engine::Symbol scratch_;
};

}  // namespace engine
