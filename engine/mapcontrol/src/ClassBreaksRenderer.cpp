/*
 * Sorts numeric values into classes by ascending breaks: n breaks make n + 1 classes, each with
 * its own symbol, and ClassOf answers the class of a value by counting the breaks below it.
 * SetBreakCount keeps the symbol list one entry longer than the break list, which Equals, Symbol
 * and the two ramps rely on. RampColors and SizeSymbols spread a colour or a size linearly from
 * the first symbol to the last. Out-of-range reads of breaks answer 0 and of symbols answer a
 * scratch symbol, so callers need no bounds checks.
 */
#include "engine/ClassBreaksRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/RendererVisitor.h"
#include "engine/SymbolCompare.h"

namespace engine {

ClassBreaksRenderer::ClassBreaksRenderer() {
    // Gives a new renderer its one symbol for the no-break case, so the ramps' `symbols_.size() -
    // 1` starts from a list of at least one.
    SetBreakCount(0);
}

std::shared_ptr<Renderer> ClassBreaksRenderer::Clone() const {
    return std::make_shared<ClassBreaksRenderer>(*this);
}

bool ClassBreaksRenderer::Equals(const Renderer& other) const {
    const auto* b = dynamic_cast<const ClassBreaksRenderer*>(&other);
    if (b == nullptr || Field != b->Field || SymbolType() != b->SymbolType() ||
        BreakCount() != b->BreakCount()) {
        return false;
    }
    // Runs to BreakCount inclusive because there is one symbol more than breaks; the last pass
    // compares only that symbol.
    for (int i = 0; i <= BreakCount(); ++i) {
        if ((i < BreakCount() && Break(i) != b->Break(i)) || !SameSymbol(Symbol(i), b->Symbol(i))) {
            return false;
        }
    }
    return true;
}

void ClassBreaksRenderer::Accept(RendererVisitor& visitor) const {
    visitor.Visit(*this);
}

void ClassBreaksRenderer::SetSymbolType(int type) {
    // Out-of-range types are pulled to the nearest valid one, e.g. 5 becomes 2 and -1 becomes 0.
    symbolType_ = std::clamp(type, 0, 2);
    for (engine::Symbol& s : symbols_) {
        s.SymbolType = symbolType_;
    }
}

void ClassBreaksRenderer::SetBreakCount(int count) {
    const auto breaks = static_cast<std::size_t>(std::max(0, count));
    // New breaks repeat the last existing break, or 0 when there was none, e.g. [1, 5] grown to 4
    // becomes [1, 5, 5, 5]; shrinking drops breaks from the end.
    breaks_.resize(breaks, breaks_.empty() ? 0.0 : breaks_.back());
    engine::Symbol fresh;
    fresh.SymbolType = symbolType_;
    // Existing symbols are kept; only added ones are fresh symbols of the current type.
    symbols_.resize(breaks + 1, fresh);
}

double ClassBreaksRenderer::Break(int index) const {
    if (index < 0 || index >= BreakCount()) {
        return 0.0;
    }
    return breaks_[static_cast<std::size_t>(index)];
}

void ClassBreaksRenderer::SetBreak(int index, double value) {
    if (index >= 0 && index < BreakCount()) {
        breaks_[static_cast<std::size_t>(index)] = value;
    }
}

engine::Symbol& ClassBreaksRenderer::Symbol(int index) {
    if (index < 0 || index > BreakCount()) {
        // Writes through an out-of-range index land on scratch_, which is reset on every such call
        // so they never carry over to the next one.
        scratch_ = engine::Symbol{};
        return scratch_;
    }
    return symbols_[static_cast<std::size_t>(index)];
}

const engine::Symbol& ClassBreaksRenderer::Symbol(int index) const {
    if (index < 0 || index > BreakCount()) {
        return scratch_;
    }
    return symbols_[static_cast<std::size_t>(index)];
}

void ClassBreaksRenderer::RampColors(std::uint32_t start, std::uint32_t end) {
    const std::size_t last = symbols_.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        // t runs from 0 at the first symbol to 1 at the last; a lone symbol takes the start
        // colour.
        const double t = last == 0 ? 0.0 : static_cast<double>(i) / static_cast<double>(last);
        std::uint32_t color = 0;
        // Each of the three low bytes is interpolated on its own; the byte above them is 0 in
        // every result. Example: start 0x000000, end 0x0000FF, three symbols give low bytes 0, 128
        // (127.5 rounded) and 255.
        for (int shift : {0, 8, 16}) {
            const double a = (start >> shift) & 0xFFu;
            const double b = (end >> shift) & 0xFFu;
            color |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
        }
        symbols_[i].Color = color;
    }
}

void ClassBreaksRenderer::SizeSymbols(int start, int end) {
    // The ramp's ends are clamped first, so no size on it leaves what a screen can show and the
    // difference of the ends cannot overflow.
    const int first = std::clamp(start, 0, MaxSymbolSize);
    const int span = std::clamp(end, 0, MaxSymbolSize) - first;
    const std::size_t last = symbols_.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const double t = last == 0 ? 0.0 : static_cast<double>(i) / static_cast<double>(last);
        // Example: start 2, end 10 over five symbols gives sizes 2, 4, 6, 8, 10.
        symbols_[i].Size = static_cast<int>(std::lround(first + span * t));
    }
}

int ClassBreaksRenderer::ClassOf(double value) const {
    // Breaks are expected ascending; counting the breaks below the value also copes with a
    // list the caller left unsorted without reading out of range.
    const auto below = std::lower_bound(breaks_.begin(), breaks_.end(), value);
    // lower_bound finds the first break not below the value, so a value equal to a break falls in
    // the lower class: breaks [10, 20] put 10 in class 0, 15 in class 1 and 25 in class 2.
    return static_cast<int>(below - breaks_.begin());
}

}  // namespace engine
