#include "engine/SymbolCompare.h"

#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/ValueMapRenderer.h"

namespace engine {

namespace {

bool SameValueMap(const ValueMapRenderer& a, const ValueMapRenderer& b) {
    if (a.Field != b.Field || a.ScalingField != b.ScalingField ||
        a.RotationField != b.RotationField || a.UseDefault != b.UseDefault ||
        a.SymbolType() != b.SymbolType() || a.ValueCount() != b.ValueCount() ||
        !SameSymbol(a.DefaultSymbol, b.DefaultSymbol)) {
        return false;
    }
    for (int i = 0; i < a.ValueCount(); ++i) {
        if (a.Value(i) != b.Value(i) || !SameSymbol(a.Symbol(i), b.Symbol(i))) {
            return false;
        }
    }
    return true;
}

bool SameClassBreaks(const ClassBreaksRenderer& a, const ClassBreaksRenderer& b) {
    if (a.Field != b.Field || a.SymbolType() != b.SymbolType() ||
        a.BreakCount() != b.BreakCount()) {
        return false;
    }
    for (int i = 0; i <= a.BreakCount(); ++i) {
        if ((i < a.BreakCount() && a.Break(i) != b.Break(i)) ||
            !SameSymbol(a.Symbol(i), b.Symbol(i))) {
            return false;
        }
    }
    return true;
}

bool SameDots(const DotDensityRenderer& a, const DotDensityRenderer& b) {
    return a.Field == b.Field && a.DotSize == b.DotSize && a.DotColor == b.DotColor &&
           a.DotValue == b.DotValue && a.DrawBackground == b.DrawBackground;
}

// The background a placer is drawn with: none when it names a label object (itself included),
// which drawing leaves out.
const Renderer* DrawnBackground(const LabelPlacer& placer) {
    const Renderer* background = placer.BackgroundRenderer.get();
    if (background != nullptr &&
        (background->Kind() == static_cast<int>(RendererKind::LabelPlacer) ||
         background->Kind() == static_cast<int>(RendererKind::LabelRenderer))) {
        return nullptr;
    }
    return background;
}

bool SamePlacer(const LabelPlacer& a, const LabelPlacer& b) {
    if (a.Field != b.Field || a.PlaceAbove != b.PlaceAbove || a.PlaceOn != b.PlaceOn ||
        a.PlaceBelow != b.PlaceBelow || a.AllowDuplicates != b.AllowDuplicates ||
        a.MaskLabels != b.MaskLabels || a.MaskColor != b.MaskColor ||
        a.SymbolHeight != b.SymbolHeight || a.SymbolWidth != b.SymbolWidth ||
        a.DrawBackground != b.DrawBackground || a.UseDefault != b.UseDefault ||
        a.ValueField != b.ValueField || a.ValueCount() != b.ValueCount() ||
        !SameTextSymbol(a.DefaultSymbol, b.DefaultSymbol)) {
        return false;
    }
    for (int i = 0; i < a.ValueCount(); ++i) {
        if (a.Value(i) != b.Value(i) || !SameTextSymbol(a.Symbol(i), b.Symbol(i))) {
            return false;
        }
    }
    return SameRenderer(DrawnBackground(a), DrawnBackground(b));
}

bool SameLabels(const LabelRenderer& a, const LabelRenderer& b) {
    if (a.Field != b.Field || a.SymbolField != b.SymbolField ||
        a.DrawBackground != b.DrawBackground || a.AllowDuplicates != b.AllowDuplicates ||
        a.SymbolCount() != b.SymbolCount()) {
        return false;
    }
    for (int i = 0; i < a.SymbolCount(); ++i) {
        if (!SameTextSymbol(a.Symbol(i), b.Symbol(i))) {
            return false;
        }
    }
    return true;
}

template <typename T>
const T& As(const Renderer& renderer) {
    return static_cast<const T&>(renderer);
}

}  // namespace

bool SameFont(const Font& a, const Font& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic &&
           a.Underline == b.Underline && a.Strikethrough == b.Strikethrough;
}

bool SameSymbol(const Symbol& a, const Symbol& b) {
    return a.SymbolType == b.SymbolType && a.Color == b.Color &&
           a.CharacterIndex == b.CharacterIndex && a.CenterOnAscent == b.CenterOnAscent &&
           a.OutlineColor == b.OutlineColor && a.Outline == b.Outline && a.Size == b.Size &&
           a.Style == b.Style && a.Rotation == b.Rotation && SameFont(a.Font, b.Font);
}

bool SameTextSymbol(const TextSymbol& a, const TextSymbol& b) {
    return a.Color == b.Color && a.Rotation == b.Rotation && a.Height == b.Height &&
           a.Fitted == b.Fitted && a.HorizontalAlignment == b.HorizontalAlignment &&
           a.VerticalAlignment == b.VerticalAlignment && SameFont(a.Font, b.Font);
}

bool SameRenderer(const Renderer* a, const Renderer* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (a->Kind() != b->Kind()) {
        return false;
    }
    switch (static_cast<RendererKind>(a->Kind())) {
        case RendererKind::ValueMap:
            return SameValueMap(As<ValueMapRenderer>(*a), As<ValueMapRenderer>(*b));
        case RendererKind::ClassBreaks:
            return SameClassBreaks(As<ClassBreaksRenderer>(*a), As<ClassBreaksRenderer>(*b));
        case RendererKind::DotDensity:
            return SameDots(As<DotDensityRenderer>(*a), As<DotDensityRenderer>(*b));
        case RendererKind::LabelPlacer:
            return SamePlacer(As<LabelPlacer>(*a), As<LabelPlacer>(*b));
        case RendererKind::LabelRenderer:
            return SameLabels(As<LabelRenderer>(*a), As<LabelRenderer>(*b));
    }
    return false;
}

}  // namespace engine
