// Symbols and renderers compared property by property: a change to any property that alters the
// picture must be seen, or a refreshed map would keep a stale layer picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/SymbolCompare.h"
#include "engine/ValueMapRenderer.h"

namespace {

// Checks that engine::SameSymbol, SameTextSymbol and SameRenderer notice a change to each listed
// property, and that Clone gives a renderer that compares equal to its source while holding its
// own background renderer. A Change pairs a label with an edit. EveryChangeIsSeen first expects a
// plain copy to compare equal. It then applies each edit to a fresh copy and expects the
// comparison to fail, naming the edit on failure. Renderers go through SameRenderers, which passes
// addresses because SameRenderer takes pointers. A property missing from a list is not checked, so
// a new drawing property needs its own entry.
template <typename T>
using Change = std::pair<const char*, std::function<void(T&)>>;

// Every change makes a copy differ from the original, and the untouched copy does not.
template <typename T, typename Same>
void EveryChangeIsSeen(const T& original, const std::vector<Change<T>>& changes, Same same) {
    // Without this, a comparison that reports every pair as different would pass every check
    // below.
    EXPECT_TRUE(same(original, T(original)));
    for (const auto& [name, change] : changes) {
        // Each edit starts from an untouched copy, so edits never add up and a failure points at
        // one property alone.
        T changed = original;
        change(changed);
        // The label is streamed into the failure message, which is the only way to tell which
        // property went unseen.
        EXPECT_FALSE(same(original, changed)) << name;
    }
}

// Booleans are flipped with ! so the edit changes them whatever their default is; fixed values
// such as Color = 5 or Size = 9 must differ from the defaults for the test to mean anything.
TEST(SymbolCompare, EverySymbolPropertyCounts) {
    EveryChangeIsSeen<engine::Symbol>(
        engine::Symbol{},
        {{"type", [](auto& s) { s.SymbolType = 2; }},
         {"colour", [](auto& s) { s.Color = 5; }},
         {"character", [](auto& s) { s.CharacterIndex = 65; }},
         {"centred on the ascent", [](auto& s) { s.CenterOnAscent = true; }},
         {"outline colour", [](auto& s) { s.OutlineColor = 5; }},
         {"outline", [](auto& s) { s.Outline = !s.Outline; }},
         {"size", [](auto& s) { s.Size = 9; }},
         {"style", [](auto& s) { s.Style = 3; }},
         {"rotation", [](auto& s) { s.Rotation = 45; }},
         {"font name", [](auto& s) { s.Font.Name = "Serif"; }},
         {"font size", [](auto& s) { s.Font.Size = 24; }},
         {"bold", [](auto& s) { s.Font.Bold = true; }},
         {"italic", [](auto& s) { s.Font.Italic = true; }},
         {"underline", [](auto& s) { s.Font.Underline = true; }},
         {"strikethrough", [](auto& s) { s.Font.Strikethrough = true; }}},
        engine::SameSymbol);
    // The font counts as one entry here, checked through Bold alone.
    EveryChangeIsSeen<engine::TextSymbol>(
        engine::TextSymbol{},
        {{"colour", [](auto& s) { s.Color = 5; }},
         {"rotation", [](auto& s) { s.Rotation = 45; }},
         {"height", [](auto& s) { s.Height = 12; }},
         {"fitted", [](auto& s) { s.Fitted = true; }},
         {"horizontal", [](auto& s) { s.HorizontalAlignment = 3; }},
         {"vertical", [](auto& s) { s.VerticalAlignment = 1; }},
         {"font", [](auto& s) { s.Font.Bold = true; }}},
        engine::SameTextSymbol);
}

// A generic lambda, so one comparer serves every renderer type; taking pointers matches the null
// cases tested at the end.
auto SameRenderers = [](const auto& a, const auto& b) { return engine::SameRenderer(&a, &b); };

TEST(SymbolCompare, EveryRendererPropertyCounts) {
    // Two classes with the first value set, so the "value" and "class symbol" edits at index 1
    // touch an entry that exists, and "class count" goes from 2 to 3.
    engine::ValueMapRenderer values;
    values.SetValueCount(2);
    values.SetValue(0, "a");
    EveryChangeIsSeen<engine::ValueMapRenderer>(
        values,
        {{"field", [](auto& r) { r.Field = "X"; }},
         {"scaling", [](auto& r) { r.ScalingField = "X"; }},
         {"rotation", [](auto& r) { r.RotationField = "X"; }},
         {"default symbol", [](auto& r) { r.DefaultSymbol.Color = 5; }},
         {"use default", [](auto& r) { r.UseDefault = !r.UseDefault; }},
         {"symbol type", [](auto& r) { r.SetSymbolType(1); }},
         {"class count", [](auto& r) { r.SetValueCount(3); }},
         {"value", [](auto& r) { r.SetValue(1, "b"); }},
         {"class symbol", [](auto& r) { r.Symbol(1).Size = 30; }}},
        SameRenderers);

    // With two breaks set, "break count" drops to 1, and "last class symbol" edits Symbol(2), so
    // the comparison must reach that index too.
    engine::ClassBreaksRenderer breaks;
    breaks.SetBreakCount(2);
    EveryChangeIsSeen<engine::ClassBreaksRenderer>(
        breaks,
        {{"field", [](auto& r) { r.Field = "X"; }},
         {"symbol type", [](auto& r) { r.SetSymbolType(2); }},
         {"break count", [](auto& r) { r.SetBreakCount(1); }},
         {"break", [](auto& r) { r.SetBreak(1, 7); }},
         {"last class symbol", [](auto& r) { r.Symbol(2).Color = 5; }}},
        SameRenderers);

    EveryChangeIsSeen<engine::DotDensityRenderer>(
        engine::DotDensityRenderer{},
        {{"field", [](auto& r) { r.Field = "X"; }},
         {"dot size", [](auto& r) { r.DotSize = 3; }},
         {"dot colour", [](auto& r) { r.DotColor = 5; }},
         {"dot value", [](auto& r) { r.DotValue = 7; }},
         {"background", [](auto& r) { r.DrawBackground = !r.DrawBackground; }}},
        SameRenderers);

    // The placer gets its own copy of `values` as background, so the "background renderer" edit
    // swaps it for another and "no background renderer" clears it; both must count as changes.
    engine::LabelPlacer placer;
    placer.BackgroundRenderer = std::make_shared<engine::ValueMapRenderer>(values);
    EveryChangeIsSeen<engine::LabelPlacer>(
        placer,
        {{"field", [](auto& r) { r.Field = "X"; }},
         {"above", [](auto& r) { r.PlaceAbove = !r.PlaceAbove; }},
         {"on", [](auto& r) { r.PlaceOn = !r.PlaceOn; }},
         {"below", [](auto& r) { r.PlaceBelow = !r.PlaceBelow; }},
         {"duplicates", [](auto& r) { r.AllowDuplicates = !r.AllowDuplicates; }},
         {"mask", [](auto& r) { r.MaskLabels = !r.MaskLabels; }},
         {"mask colour", [](auto& r) { r.MaskColor = 5; }},
         {"symbol height", [](auto& r) { r.SymbolHeight = 5; }},
         {"symbol width", [](auto& r) { r.SymbolWidth = 5; }},
         {"background", [](auto& r) { r.DrawBackground = !r.DrawBackground; }},
         {"background renderer",
          [](auto& r) {
              // Setting Field makes the replacement differ in content from the copy of `values`,
              // not only in address.
              auto other = std::make_shared<engine::ValueMapRenderer>();
              other->Field = "X";
              r.BackgroundRenderer = other;
          }},
         {"no background renderer", [](auto& r) { r.BackgroundRenderer.reset(); }},
         {"default symbol", [](auto& r) { r.DefaultSymbol.Height = 9; }},
         {"use default", [](auto& r) { r.UseDefault = !r.UseDefault; }},
         {"value field", [](auto& r) { r.ValueField = "X"; }},
         {"classes", [](auto& r) { r.SetValueCount(1); }}},
        SameRenderers);

    EveryChangeIsSeen<engine::LabelRenderer>(
        engine::LabelRenderer{},
        {{"field", [](auto& r) { r.Field = "X"; }},
         {"symbol field", [](auto& r) { r.SymbolField = "X"; }},
         {"background", [](auto& r) { r.DrawBackground = !r.DrawBackground; }},
         {"duplicates", [](auto& r) { r.AllowDuplicates = !r.AllowDuplicates; }},
         {"symbol count", [](auto& r) { r.SetSymbolCount(2); }},
         {"symbol", [](auto& r) { r.Symbol(0).Color = 5; }}},
        SameRenderers);

    // Renderers of different kinds, and one against none, differ; none against none does not.
    EXPECT_FALSE(engine::SameRenderer(&values, &breaks));
    // A renderer against none differs, which also means neither side is dereferenced when null.
    EXPECT_FALSE(engine::SameRenderer(&values, nullptr));
    // Two nulls count as the same, so a layer without a renderer compares equal to another without
    // one.
    EXPECT_TRUE(engine::SameRenderer(nullptr, nullptr));
}

// Drawing in the background works on clones: each draws like its original and shares nothing
// the caller may change meanwhile.
TEST(RendererClone, EveryKindClonesAlikeAndApart) {
    // Each renderer gets content beyond its defaults, so a clone that dropped it would compare
    // different.
    engine::ValueMapRenderer values;
    values.SetValueCount(2);
    values.SetValue(0, "a");
    engine::ClassBreaksRenderer breaks;
    breaks.SetBreakCount(2);
    engine::DotDensityRenderer dots;
    dots.Field = "P";
    // Held by shared_ptr because the placer is later made its own background, which needs a shared
    // pointer to itself.
    auto placer = std::make_shared<engine::LabelPlacer>();
    placer->BackgroundRenderer = std::make_shared<engine::ValueMapRenderer>(values);
    engine::LabelRenderer labels;
    labels.SetSymbolCount(2);
    for (const engine::Renderer* original :
         std::vector<const engine::Renderer*>{&values, &breaks, &dots, placer.get(), &labels}) {
        // The clone is a temporary that lives until the end of the statement, so the raw pointer
        // stays valid for the comparison.
        EXPECT_TRUE(engine::SameRenderer(original, original->Clone().get()));
    }

    // Clone hands back a shared pointer to the base type; static_pointer_cast recovers the placer
    // to reach its background.
    const auto copy = std::static_pointer_cast<engine::LabelPlacer>(placer->Clone());
    ASSERT_NE(copy->BackgroundRenderer, nullptr);
    // A different pointer shows the background was copied, not shared with the source.
    EXPECT_NE(copy->BackgroundRenderer, placer->BackgroundRenderer);

    // A placer named as its own background, which drawing leaves out, clones without end.
    placer->BackgroundRenderer = placer;
    // The clone's background comes back null instead of recursing into the same placer again.
    EXPECT_EQ(std::static_pointer_cast<engine::LabelPlacer>(placer->Clone())->BackgroundRenderer,
              nullptr);
    // The placer points at itself, a shared_ptr cycle; resetting breaks it so the placer is freed
    // when the test ends.
    placer->BackgroundRenderer.reset();
}

}  // namespace
