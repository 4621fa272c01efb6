/*
 * Loads and saves the symbology of a map layer kept in one settings section: its single symbol, an
 * optional unique value, class break or dot density renderer, and its labels.
 * ReadRendererAndLabels picks the reader from record.rendererKind. It resets that kind to a single
 * symbol when the classification field is missing, then reads the labels. A dynamic label placer
 * keeps the renderer already set as its background. Class break symbols start from layer.Symbol,
 * so they inherit what ReadSingleSymbol stored there. record.legend holds the texts that
 * WriteSymbology writes beside each class list, and MakeLegendPictures draws one picture per class
 * of the layer's final renderer.
 */
#include "SymbologyKeys.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/LegendPicture.h"
#include "engine/MapLayer.h"
#include "engine/RendererVisitor.h"
#include "engine/ValueMapRenderer.h"
#include "foundation/PathUtils.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/clsINI.h"
#include "project/ImageList.h"
#include "project/LayerRecord.h"

namespace korvalen {

namespace {

int SymbolTypeOf(const engine::MapLayer& layer) {
    return static_cast<int>(engine::SymbolKindForShape(layer.ShapeType()));
}

// An empty name is never a field, so a field key that is absent and reads as "" makes the caller
// fall back.
bool HasField(const engine::MapLayer& layer, const QString& name) {
    return !name.isEmpty() && layer.FieldIndex(name.toStdString()).has_value();
}

QString Key(const char* base, int n) {
    return QString::fromLatin1(base) + QString::number(n);
}

// The highest n of the keys prefix + n of the current section, 0 when none.
// Numbered lists are walked only that far, so a damaged count cannot make
// the reader build millions of empty classes.
int HighestNumberedKey(const clsINI& ini, const QString& prefix) {
    // Only keys whose value can be read count, and the rest of the key must be a whole integer.
    // With Symbol1, Symbol3 and SymbolX the result is 3. The prefix matches in any case.
    int highest = 0;
    for (const QString& key : ini.Keys()) {
        if (key.startsWith(prefix, Qt::CaseInsensitive)) {
            bool ok = false;
            const int n = key.mid(prefix.size()).toInt(&ok);
            if (ok && n > highest && ini.Read(key)) {
                highest = n;
            }
        }
    }
    return highest;
}

// The text of each record's value of a field (the empty text for a missing one).
QStringList FieldTexts(const engine::MapLayer& layer, const QString& field) {
    // Gives one text per record, in record order and with duplicates kept. An unknown field gives
    // an empty list, not one empty text per record.
    QStringList texts;
    const auto index = layer.FieldIndex(field.toStdString());
    if (!index) {
        return texts;
    }
    const std::size_t count = layer.FeatureCount();
    for (std::size_t row = 0; row < count; ++row) {
        texts << QString::fromStdString(
            engine::ValueText(layer.Attribute(static_cast<std::uint32_t>(row), *index)));
    }
    return texts;
}

// Each older key has its own default. The height defaults to the font size just read, so it must
// be read after it.
void ReadOlderLabelFont(const clsINI& ini, engine::TextSymbol& symbol) {
    symbol.Font.Name = ini.GetValue(QStringLiteral("LblFontName"), "Arial").toStdString();
    symbol.Font.Size = ini.GetValue(QStringLiteral("LblFontSize"), 8.0);
    symbol.Font.Bold = ini.GetValue(QStringLiteral("LblFontBold"), false);
    symbol.Font.Italic = ini.GetValue(QStringLiteral("LblFontItalic"), false);
    symbol.Height = ini.GetValue(QStringLiteral("LblHeight"), symbol.Font.Size);
    symbol.Color = ColourFromNumber(ini.GetValue(QStringLiteral("LblColor"), 16711680.0));
    engine::ClampSizes(symbol);
}

// The font name alone decides whether the older keys are used; the other older keys then fall back
// to their defaults.
bool HasOlderLabelFont(const clsINI& ini) {
    return ini.Read(QStringLiteral("LblFontName")).has_value();
}

// A label class value must be a number; it is kept as the number's text.
std::optional<QString> NumericValue(const QString& value) {
    // "2.50" becomes "2.5" and " 7 " becomes "7", with up to 15 significant digits. Text that is
    // not a number, infinity and NaN give nothing, which ReadLabels treats as a failed read.
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return QString::number(v, 'g', 15);
}

}  // namespace

// The set removes duplicates and orders the texts by code unit. The stable case-insensitive sort
// keeps that order among texts that differ only in case, so "b", "A", "a", "B" become "A", "a",
// "B", "b".
QStringList DistinctFieldTexts(const engine::MapLayer& layer, const QString& field) {
    const QStringList texts = FieldTexts(layer, field);
    const std::set<QString> distinct(texts.begin(), texts.end());
    QStringList sorted(distinct.begin(), distinct.end());
    // Case decides only between texts that differ in nothing else, so the
    // order never depends on the order of the records.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

// A section written for another shape type leaves layer.Symbol as it is and returns the second
// part SplitPath gives for the layer file. Otherwise a Symbol0 list takes precedence over the
// separate keys, and an empty legend becomes GetText(92).
QString ReadSingleSymbol(const clsINI& ini, engine::MapLayer& layer, const QString& layerFile,
                         int version) {
    if (ini.GetValue(QStringLiteral("Tipus"), layer.ShapeType()) != layer.ShapeType()) {
        return SplitPath(NormalizeSeparators(layerFile)).second;
    }
    if (const auto list = ini.Read(QStringLiteral("Symbol0"))) {
        QString legend;
        ReadSymbolList(*list, version, layer.Symbol, &legend, nullptr);
        return legend.isEmpty() ? GetText(92) : legend;
    }
    engine::Symbol& s = layer.Symbol;
    s.SymbolType = SymbolTypeOf(layer);
    s.Style = ini.GetValue(QStringLiteral("Style"), 0);
    s.Color = ColourFromNumber(ini.GetValue(QStringLiteral("Color"), 0.0));
    s.Size = ini.GetValue(QStringLiteral("Size"), 1);
    if (s.SymbolType != static_cast<int>(engine::SymbolKind::Line)) {
        s.Outline = ini.GetValue(QStringLiteral("Outline"), true);
        s.OutlineColor = ColourFromNumber(ini.GetValue(QStringLiteral("OutlineColor"), 0.0));
    }
    if (s.SymbolType == static_cast<int>(engine::SymbolKind::Marker) && s.Style == 4) {
        // The font size reuses the Size key.
        s.Font.Size = ini.GetValue(QStringLiteral("Size"), 1);
        s.Font.Name = ini.GetValue(QStringLiteral("FontName"), "SansSerif").toStdString();
        s.Font.Bold = ini.GetValue(QStringLiteral("FontBold"), false);
        s.Font.Italic = ini.GetValue(QStringLiteral("FontItalic"), false);
        s.CharacterIndex = ini.GetValue(QStringLiteral("CharacterIndex"), 42);
        s.Rotation = ini.GetValue(QStringLiteral("Rotation"), 0.0);
    }
    // These are the same limits ReadSymbolList applies: type 2 allows styles 0 to 10, the other
    // types 0 to 4.
    const int limit = s.SymbolType == 2 ? 11 : 5;
    if (s.Style >= limit || s.Style < 0) {
        s.Style = 0;
    }
    engine::ClampSizes(s);
    return GetText(92);
}

namespace {

// Copies what a stored class symbol sets into a renderer's class symbol.
void CopyClassSymbol(const engine::Symbol& from, engine::Symbol& to) {
    // Lines take only type, colour, size and style. Fills also take the outline, and markers take
    // the outline, character, font and rotation. A size of 0 becomes 1.
    to.SymbolType = from.SymbolType;
    to.Color = from.Color;
    to.Size = from.Size == 0 ? 1 : from.Size;
    to.Style = from.Style;
    if (from.SymbolType == static_cast<int>(engine::SymbolKind::Fill)) {
        to.Outline = from.Outline;
        to.OutlineColor = from.OutlineColor;
    } else if (from.SymbolType == static_cast<int>(engine::SymbolKind::Marker)) {
        to.Outline = from.Outline;
        to.OutlineColor = from.OutlineColor;
        to.CharacterIndex = from.CharacterIndex;
        to.Font = from.Font;
        to.Rotation = from.Rotation;
    }
}

// Unique values; false when the layer falls back to its single symbol.
bool ReadUniqueValues(const clsINI& ini, engine::MapLayer& layer, LayerRecord& record,
                      int version) {
    // Automatic when ValueCount is 0 or absent. Classes then come from the field's distinct values
    // and the stored lists only restyle them; otherwise each stored list names its own value.
    const bool automatic = ini.GetValue(QStringLiteral("ValueCount"), 0) == 0;
    const QString field = ini.GetValue(QStringLiteral("Camp"), "");
    // Checked before anything is built, so a missing field leaves layer.Renderer and record.legend
    // untouched.
    if (!HasField(layer, field)) {
        return false;
    }
    auto renderer = std::make_shared<engine::ValueMapRenderer>();
    renderer->SetSymbolType(SymbolTypeOf(layer));
    renderer->Field = field.toStdString();
    renderer->ScalingField = ini.GetValue(QStringLiteral("CampEscala"), "").toStdString();
    renderer->RotationField = ini.GetValue(QStringLiteral("CampRotacio"), "").toStdString();
    renderer->UseDefault = !automatic;
    const QStringList texts = FieldTexts(layer, field);
    QStringList legend;
    if (automatic) {
        legend = DistinctFieldTexts(layer, field);
        renderer->SetValueCount(static_cast<int>(legend.size()));
        for (int i = 0; i < legend.size(); ++i) {
            renderer->SetValue(i, legend[i].toStdString());
        }
    }
    layer.Renderer = renderer;
    // The values that actually occur in the records, used to drop stored classes whose value no
    // record has.
    const QSet<QString> occurring(texts.begin(), texts.end());
    // When ValueCount is absent, this is the number of distinct values; a negative count reads as
    // 0.
    int count = std::max(ini.GetValue(QStringLiteral("ValueCount"), renderer->ValueCount()), 0);
    if (!automatic) {
        // A class without its key keeps only when the empty value occurs;
        // one such class draws them all.
        const int stored = HighestNumberedKey(ini, QStringLiteral("Symbol"));
        // For example, with ValueCount 5, lists Symbol1 to Symbol3 and the empty value occurring,
        // count is 4. The absent Symbol4 yields the empty value, so that class is kept with
        // whatever symbol the renderer holds for it.
        count = std::min(count, occurring.contains(QString()) ? stored + 1 : stored);
    }
    renderer->SetValueCount(count);
    // kept is the next free class, so dropped classes leave no gap: list i lands at class kept,
    // not at i - 1.
    int kept = 0;
    for (int i = 1; i <= count; ++i) {
        const auto list = ini.Read(Key("Symbol", i));
        engine::Symbol stored;
        stored.SymbolType = renderer->SymbolType();
        QString text;
        QString value;
        // An absent list leaves both value and text empty; when not automatic, the class then
        // stays only if the empty value occurs.
        if (list) {
            ReadSymbolList(*list, version, stored, &text, &value);
        }
        if (!automatic && !occurring.contains(value)) {
            continue;
        }
        if (list) {
            CopyClassSymbol(stored, renderer->Symbol(kept));
        }
        if (!automatic) {
            renderer->SetValue(kept, value.toStdString());
        }
        if (!automatic) {
            // An empty text keeps its entry too (the class of the empty value
            // has one), so every entry stays beside the picture of its class.
            legend << text;
        } else if (!text.isEmpty()) {
            // In automatic mode a stored text replaces the distinct value shown for class kept; an
            // empty text keeps the value itself as the entry.
            if (kept < legend.size()) {
                legend[kept] = text;
            } else {
                legend << text;
            }
        }
        ++kept;
    }
    // The renderer and the legend are both cut to kept classes, so each legend entry matches one
    // class.
    renderer->SetValueCount(kept);
    while (legend.size() > kept) {
        legend.removeLast();
    }
    record.legend.Clear();
    for (const QString& entry : legend) {
        record.legend.Add(entry);
    }
    return true;
}

bool ReadClassBreaks(const clsINI& ini, engine::MapLayer& layer, LayerRecord& record, int version) {
    const QString field = ini.GetValue(QStringLiteral("Camp"), "");
    // Grups is the number of classes, so there is one break fewer: the default 3 gives 2 breaks,
    // and the count is held to 0..1000. These keys are read before the field check, but nothing
    // changes when the field is missing.
    const int breaks = std::clamp(ini.GetValue(QStringLiteral("Grups"), 3) - 1, 0, 1000);
    const auto first = ColourFromNumber(ini.GetValue(QStringLiteral("ColorInici"), 0.0));
    const auto last = ColourFromNumber(ini.GetValue(QStringLiteral("ColorFi"), 16777215.0));
    const int sizeFirst = ini.GetValue(QStringLiteral("TamanyInici"), 5);
    const int sizeLast = ini.GetValue(QStringLiteral("TamanyFi"), 5);
    if (!HasField(layer, field)) {
        return false;
    }
    auto renderer = std::make_shared<engine::ClassBreaksRenderer>();
    renderer->SetSymbolType(SymbolTypeOf(layer));
    renderer->Field = field.toStdString();
    renderer->SetBreakCount(breaks);
    const auto stats = layer.Records().CalculateStatistics(field.toStdString());
    double minimum = 0;
    double maximum = 0;
    // Without statistics, or with no counted records, both ends stay 0 and every break is 0.
    if (stats && stats->Count > 0) {
        minimum = stats->Minimum;
        maximum = stats->Maximum;
    }
    for (int i = 1; i <= breaks; ++i) {
        // The breaks split the range evenly and are rounded. Minimum 0, maximum 90 and 2 breaks
        // give 30 and 60.
        renderer->SetBreak(i - 1, std::nearbyint(minimum + i * (maximum - minimum) / (breaks + 1)));
    }
    // Each class starts from the layer's single symbol. RampColors then sets colours between the
    // first and last colour, and SizeSymbols sets sizes unless the shape type is 23. A stored list
    // read below overrides whatever properties it holds.
    for (int i = 0; i <= breaks; ++i) {
        engine::Symbol& s = renderer->Symbol(i);
        s.Size = layer.Symbol.Size;
        s.Style = layer.Symbol.Style;
        if (renderer->SymbolType() != static_cast<int>(engine::SymbolKind::Line)) {
            s.Outline = layer.Symbol.Outline;
            s.OutlineColor = layer.Symbol.OutlineColor;
        }
    }
    renderer->RampColors(first, last);
    if (layer.ShapeType() != 23) {
        renderer->SizeSymbols(sizeFirst, sizeLast);
    }
    layer.Renderer = renderer;
    engine::KeyedCollection<QString> legend;
    for (int i = 0; i <= breaks; ++i) {
        QString text;
        // Class i reads list i + 1 because Symbol0 holds the single symbol.
        if (const auto list = ini.Read(Key("Symbol", i + 1))) {
            ReadSymbolList(*list, version, renderer->Symbol(i), &text, nullptr);
        }
        // Every class has its entry, an empty one too, so each text stays
        // beside the picture of its own class.
        legend.Add(text);
    }
    record.legend = legend;
    return true;
}

// False when a key is missing; `drawn` tells whether the renderer was set
// (its field exists).
bool ReadDotDensity(const clsINI& ini, engine::MapLayer& layer, bool& drawn) {
    const auto field = ini.Read(QStringLiteral("DDRCamp"));
    const auto size = ini.Read(QStringLiteral("DDRTamany"));
    const auto colour = ini.Read(QStringLiteral("DDRColor"));
    const auto back = ini.Read(QStringLiteral("DDRDrawBackground"));
    const auto factor = ini.Read(QStringLiteral("DDRFactor"));
    // All five keys must exist; one absent key fails the whole read. The values are then read
    // again with GetValue to convert them.
    if (!field || !size || !colour || !back || !factor) {
        return false;
    }
    auto renderer = std::make_shared<engine::DotDensityRenderer>();
    renderer->Field = field->toStdString();
    renderer->DotSize = ini.GetValue(QStringLiteral("DDRTamany"), 1);
    renderer->DotColor = ColourFromNumber(ini.GetValue(QStringLiteral("DDRColor"), 0.0));
    renderer->DrawBackground = ini.GetValue(QStringLiteral("DDRDrawBackground"), false);
    renderer->DotValue = ini.GetValue(QStringLiteral("DDRFactor"), 0.0);
    // Without the field the new renderer is dropped and layer.Renderer keeps its previous value,
    // yet the read still succeeds.
    drawn = HasField(layer, *field);
    if (drawn) {
        layer.Renderer = renderer;
    }
    return true;
}

// Returns false only when a placer has more classes than TextSymbol lists or a class value is not
// a number. A missing label field just leaves layer.Renderer as it was.
bool ReadLabels(const clsINI& ini, engine::MapLayer& layer, LayerRecord& record) {
    const int classes = std::clamp(ini.GetValue(QStringLiteral("LblValueCount"), 0), 0, 100000);
    const QString field = ini.GetValue(QStringLiteral("LblField"), "");
    if (record.labelDynamic) {
        auto placer = std::make_shared<engine::LabelPlacer>();
        placer->UseDefault = ini.GetValue(QStringLiteral("LblDefault"), true);
        placer->Field = field.toStdString();
        placer->AllowDuplicates = ini.GetValue(QStringLiteral("LblDuplicates"), false);
        placer->DrawBackground = ini.GetValue(QStringLiteral("LblDrawBack"), true);
        // Uses the classification already placed in layer.Renderer; a single symbol layer gets no
        // background renderer.
        placer->BackgroundRenderer =
            record.rendererKind != RenderSingleSymbol ? layer.Renderer : nullptr;
        const int position = ini.GetValue(QStringLiteral("LblPosition"), 0);
        // Position 1 places labels on the feature, 2 below it, and any other number above it.
        // WriteSymbology writes back the same numbers.
        placer->PlaceAbove = position != 1 && position != 2;
        placer->PlaceOn = position == 1;
        placer->PlaceBelow = position == 2;
        const double margin = ini.GetValue(QStringLiteral("LblMargin"), 5.0);
        // One margin key serves both sizes, and WriteSymbology writes it back from SymbolHeight.
        placer->SymbolHeight = margin;
        placer->SymbolWidth = margin;
        placer->MaskLabels = ini.GetValue(QStringLiteral("LblMask"), false);
        placer->MaskColor = ColourFromNumber(ini.GetValue(
            QStringLiteral("LblMaskColor"), static_cast<double>(AppSettings().ColorFonsMapa)));
        // When the older font keys are present, the TextSymbol lists and label classes are not
        // read at all.
        if (HasOlderLabelFont(ini)) {
            ReadOlderLabelFont(ini, placer->DefaultSymbol);
        } else {
            if (const auto list = ini.Read(Key("TextSymbol", 0))) {
                ReadTextSymbolList(*list, placer->DefaultSymbol, nullptr);
            }
            if (classes != 0) {
                // Every class needs its list, whose value must be a number.
                if (classes > HighestNumberedKey(ini, QStringLiteral("TextSymbol"))) {
                    return false;
                }
                placer->ValueField =
                    ini.GetValue(QStringLiteral("LblValueField"), "").toStdString();
                placer->SetValueCount(classes);
                // Class i reads list i + 1 because TextSymbol0 holds the default symbol. An absent
                // list gives an empty value, which fails the read.
                for (int i = 0; i < classes; ++i) {
                    QString value;
                    if (const auto list = ini.Read(Key("TextSymbol", i + 1))) {
                        ReadTextSymbolList(*list, placer->Symbol(i), &value);
                    }
                    const auto number = NumericValue(value);
                    if (!number) {
                        return false;
                    }
                    placer->SetValue(i, number->toStdString());
                }
            }
        }
        if (HasField(layer, field)) {
            layer.Renderer = placer;
        }
    } else if (record.rendererKind != RenderSingleSymbol) {
        record.labeled = false;
    } else {
        auto labels = std::make_shared<engine::LabelRenderer>();
        labels->Field = field.toStdString();
        labels->AllowDuplicates = ini.GetValue(QStringLiteral("LblDuplicates"), false);
        labels->DrawBackground = ini.GetValue(QStringLiteral("LblDrawBack"), true);
        if (HasOlderLabelFont(ini)) {
            ReadOlderLabelFont(ini, labels->Symbol(0));
        } else {
            if (const auto list = ini.Read(Key("TextSymbol", 0))) {
                ReadTextSymbolList(*list, labels->Symbol(0), nullptr);
            }
            if (classes != 0) {
                labels->SetSymbolCount(classes);
                labels->SymbolField =
                    ini.GetValue(QStringLiteral("LblValueField"), "").toStdString();
                // The loop reads list i + 1 into symbol i, so TextSymbol1 is also read into symbol
                // 0, after TextSymbol0.
                for (int i = 0; i < classes; ++i) {
                    if (const auto list = ini.Read(Key("TextSymbol", i + 1))) {
                        ReadTextSymbolList(*list, labels->Symbol(i), nullptr);
                    }
                }
            }
        }
        if (HasField(layer, field)) {
            layer.Renderer = labels;
        }
    }
    return true;
}

}  // namespace

// single stays true for every kind except unique values or class breaks that read successfully. So
// a single symbol, dot density or fallback layer ends up with singleLegend as its only legend
// entry. Labels come last because they may take layer.Renderer as their background and check
// rendererKind after any fallback.
bool ReadRendererAndLabels(const clsINI& ini, engine::MapLayer& layer, LayerRecord& record,
                           const QString& singleLegend, int version) {
    bool fellBack = false;
    bool single = true;
    switch (record.rendererKind) {
        case RenderUniqueValues:
            fellBack = !ReadUniqueValues(ini, layer, record, version);
            single = fellBack;
            break;
        case RenderClassBreaks:
            fellBack = !ReadClassBreaks(ini, layer, record, version);
            single = fellBack;
            break;
        case RenderDotDensity: {
            // Without its field the layer draws its single symbol and is saved
            // as such: a section saying dot density without the dot keys could
            // not be read again.
            bool drawn = false;
            // An absent dot density key fails the whole read before labels are read.
            if (!ReadDotDensity(ini, layer, drawn)) {
                return false;
            }
            fellBack = !drawn;
            break;
        }
        default:
            break;
    }
    // Changing the kind here makes ReadLabels treat a layer that fell back as a single symbol
    // layer, so non-dynamic labels are still allowed on it.
    if (fellBack) {
        record.rendererKind = RenderSingleSymbol;
    }
    if (single) {
        record.legend.Clear();
        record.legend.Add(singleLegend);
    }
    if (record.labeled && !ReadLabels(ini, layer, record)) {
        return false;
    }
    // Evaluated after ReadLabels, which may have switched labels off.
    record.labelAutoScale = record.labeled && ini.GetValue(QStringLiteral("LblAutoScale"), false);
    return true;
}

void MakeLegendPictures(ImageList& images, const engine::MapLayer& layer,
                        const LayerRecord& record) {
    // The record's old pictures are removed first. A placer is drawn through its background
    // renderer. Without one, and for dot density or label renderers, the single symbol gives the
    // only picture, with key 0. Value maps give one picture per class from 0 to count - 1, and
    // class breaks from 0 to BreakCount.
    images.RemoveLegend(record.id);
    const engine::Renderer* renderer = layer.Renderer.get();
    if (const auto* placer = dynamic_cast<const engine::LabelPlacer*>(renderer)) {
        renderer = placer->BackgroundRenderer.get();
    }
    const auto single = [&] {
        images.Add(LegendImageKey(record.id, 0), engine::LegendPicture(layer.Symbol));
    };
    if (renderer == nullptr) {
        single();
        return;
    }
    engine::VisitRenderer(
        *renderer, engine::Overloaded{[&](const engine::ValueMapRenderer& values) {
                                          for (int i = 0; i < values.ValueCount(); ++i) {
                                              images.Add(LegendImageKey(record.id, i),
                                                         engine::LegendPicture(values.Symbol(i)));
                                          }
                                      },
                                      [&](const engine::ClassBreaksRenderer& breaks) {
                                          for (int i = 0; i <= breaks.BreakCount(); ++i) {
                                              images.Add(LegendImageKey(record.id, i),
                                                         engine::LegendPicture(breaks.Symbol(i)));
                                          }
                                      },
                                      [&](const engine::DotDensityRenderer&) { single(); },
                                      [&](const engine::LabelPlacer&) { single(); },
                                      [&](const engine::LabelRenderer&) { single(); }});
}

bool WriteSymbology(clsINI& ini, const engine::MapLayer& layer, const LayerRecord& record) {
    bool ok = true;
    // Every key is attempted even after a failure, because SetValue runs before ok is tested; the
    // result is false when any write failed.
    const auto set = [&](const QString& key, const auto& value) {
        ok = ini.SetValue(key, value) && ok;
    };
    // Legend entry 1 is written with Symbol0, and entry i + 1 with class i.
    const auto legendText = [&](int entry) { return record.legend.Value(entry); };
    set(QStringLiteral("Tipus"), layer.ShapeType());
    set(QStringLiteral("Symbol0"), WriteSymbolList(layer.Symbol, legendText(1), QString()));
    const engine::Renderer* described = layer.Renderer.get();
    // A placer is described through its background renderer. A label renderer took the place of
    // any classification, so no renderer keys are written for it.
    const auto* placer = dynamic_cast<const engine::LabelPlacer*>(described);
    const auto* labels = dynamic_cast<const engine::LabelRenderer*>(described);
    if (placer != nullptr) {
        described = placer->BackgroundRenderer.get();
    } else if (labels != nullptr) {
        described = nullptr;
    }
    if (described != nullptr) {
        engine::VisitRenderer(
            *described,
            engine::Overloaded{
                [&](const engine::ValueMapRenderer& values) {
                    set(QStringLiteral("Camp"), QString::fromStdString(values.Field));
                    set(QStringLiteral("CampEscala"), QString::fromStdString(values.ScalingField));
                    set(QStringLiteral("CampRotacio"),
                        QString::fromStdString(values.RotationField));
                    set(QStringLiteral("Default"), values.UseDefault);
                    set(QStringLiteral("Color"), static_cast<qint64>(values.DefaultSymbol.Color));
                    set(QStringLiteral("ValueCount"), values.ValueCount());
                    // Each class writes its value as the list's last item, which ReadUniqueValues
                    // reads back for versions above 10.
                    for (int i = 0; i < values.ValueCount(); ++i) {
                        set(Key("Symbol", i + 1),
                            WriteSymbolList(values.Symbol(i), legendText(i + 1),
                                            QString::fromStdString(values.Value(i))));
                    }
                },
                [&](const engine::ClassBreaksRenderer& breaks) {
                    // Only the class count, end colours and end sizes are written, not the break
                    // values. ReadClassBreaks computes even breaks from the field again and then
                    // applies each stored Symbol list.
                    const int lastClass = breaks.BreakCount();
                    set(QStringLiteral("Camp"), QString::fromStdString(breaks.Field));
                    set(QStringLiteral("Grups"), lastClass + 1);
                    set(QStringLiteral("ColorInici"), static_cast<qint64>(breaks.Symbol(0).Color));
                    set(QStringLiteral("ColorFi"),
                        static_cast<qint64>(breaks.Symbol(lastClass).Color));
                    // Matches the reader, which leaves sizes alone for shape type 23.
                    if (layer.ShapeType() != 23) {
                        set(QStringLiteral("TamanyInici"), breaks.Symbol(0).Size);
                        set(QStringLiteral("TamanyFi"), breaks.Symbol(lastClass).Size);
                    }
                    for (int i = 0; i <= lastClass; ++i) {
                        set(Key("Symbol", i + 1),
                            WriteSymbolList(breaks.Symbol(i), legendText(i + 1), QString()));
                    }
                },
                [&](const engine::DotDensityRenderer& dots) {
                    set(QStringLiteral("DDRCamp"), QString::fromStdString(dots.Field));
                    set(QStringLiteral("DDRTamany"), dots.DotSize);
                    set(QStringLiteral("DDRColor"), static_cast<qint64>(dots.DotColor));
                    set(QStringLiteral("DDRDrawBackground"), dots.DrawBackground);
                    set(QStringLiteral("DDRFactor"), dots.DotValue);
                },
                // Label objects write their own keys below.
                [](const engine::LabelPlacer&) {}, [](const engine::LabelRenderer&) {}});
    }
    set(QStringLiteral("Labeled"), record.labeled);
    set(QStringLiteral("LblDynamic"), record.labelDynamic);
    if (placer != nullptr) {
        set(QStringLiteral("LblDuplicates"), placer->AllowDuplicates);
        set(QStringLiteral("LblDrawBack"), placer->DrawBackground);
        set(QStringLiteral("LblField"), QString::fromStdString(placer->Field));
        set(QStringLiteral("LblMask"), placer->MaskLabels);
        // The placer's own mask colour, so a saved project keeps it.
        set(QStringLiteral("LblMaskColor"), static_cast<qint64>(placer->MaskColor));
        set(QStringLiteral("LblPosition"), placer->PlaceOn ? 1 : placer->PlaceBelow ? 2 : 0);
        set(QStringLiteral("LblDefault"), placer->UseDefault);
        set(QStringLiteral("LblMargin"), placer->SymbolHeight);
        set(QStringLiteral("LblAutoScale"), record.labelAutoScale);
        set(Key("TextSymbol", 0), WriteTextSymbolList(placer->DefaultSymbol, nullptr));
        // With no classes LblValueCount is not written, and the reader takes it as 0.
        if (placer->ValueCount() > 0) {
            set(QStringLiteral("LblValueCount"), placer->ValueCount());
            set(QStringLiteral("LblValueField"), QString::fromStdString(placer->ValueField));
            for (int i = 0; i < placer->ValueCount(); ++i) {
                const QString value = QString::fromStdString(placer->Value(i));
                set(Key("TextSymbol", i + 1), WriteTextSymbolList(placer->Symbol(i), &value));
            }
        }
    } else if (labels != nullptr) {
        set(QStringLiteral("LblDuplicates"), labels->AllowDuplicates);
        set(QStringLiteral("LblDrawBack"), labels->DrawBackground);
        set(QStringLiteral("LblField"), QString::fromStdString(labels->Field));
        set(QStringLiteral("LblMaskColor"), static_cast<qint64>(AppSettings().ColorFonsMapa));
        set(QStringLiteral("LblAutoScale"), record.labelAutoScale);
        set(Key("TextSymbol", 0), WriteTextSymbolList(labels->Symbol(0), nullptr));
        set(QStringLiteral("LblValueCount"), labels->SymbolCount());
        set(QStringLiteral("LblValueField"), QString::fromStdString(labels->SymbolField));
        // Class values are written as the class numbers 0, 1, 2 and so on; the non-dynamic reader
        // does not read values back.
        for (int i = 0; i < labels->SymbolCount(); ++i) {
            const QString value = QString::number(i);
            set(Key("TextSymbol", i + 1), WriteTextSymbolList(labels->Symbol(i), &value));
        }
    }
    return ok;
}

}  // namespace korvalen
