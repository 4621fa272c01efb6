/*
 * Keeps the selected features of one vector layer as an ordered list of row numbers plus one bit
 * per layer feature, and an optional current row that must be one of them. Changes come through
 * Combine, Replace, SelectAll, SelectByExpression and Clear. These do the work quietly through
 * ClearQuietly, SetLayer and CombineRows, then emit selectionChanged, and emit
 * currentElementChanged when the current row came or went. Document signals end the selection when
 * its layer is removed, switched, or no longer in the document. FirstSelectedRecord and
 * NextSelectedRecord walk over a separate snapshot of the rows.
 */
#include "mapview/selection/SelectionModel.h"

#include <algorithm>
#include <cmath>

#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

bool Finite(const engine::Rectangle& r) {
    // Rejects rectangles with any infinite or NaN edge as well as empty ones.
    return std::isfinite(r.Left) && std::isfinite(r.Right) && std::isfinite(r.Top) &&
           std::isfinite(r.Bottom) && !r.IsEmpty();
}

}  // namespace

SelectionModel::SelectionModel(ProjectDocument& document, UserInteraction& ui, QObject* parent)
    : QObject(parent), document_(document), ui_(ui) {
    connect(&document, &ProjectDocument::layerRemoving, this, &SelectionModel::LayerGoing);
    connect(&document, &ProjectDocument::visibilitySwitched, this, &SelectionModel::LayerGoing);
    connect(&document, &ProjectDocument::projectClosed, this, &SelectionModel::Clear);
    // Clearing the layers without closing (a new project over an open one) ends the selection
    // too: a layer of the set must be in the document.
    connect(&document, &ProjectDocument::layersChanged, this, [this] {
        // layer_ is forgotten first, so Clear signals only when rows were held; a selection with a
        // layer but no rows ends silently.
        if (layer_ != nullptr && document_.PositionOf(layer_) < 0) {
            layer_ = nullptr;
            Clear();
        }
    });
}

SelectionModel::~SelectionModel() = default;

const engine::MapLayer* SelectionModel::VectorOf(const LayerRecord* record) {
    // The cast yields nullptr for a layer that is not a MapLayer, which is how image layers are
    // told apart.
    return record != nullptr ? dynamic_cast<const engine::MapLayer*>(record->layer) : nullptr;
}

bool SelectionModel::ContainsRow(std::uint32_t row) const {
    const std::size_t word = row / 64;
    // Rows beyond the bit set answer false, so with no layer (an empty bit set) nothing is
    // contained.
    return word < members_.size() && ((members_[word] >> (row % 64)) & 1u) != 0;
}

bool SelectionModel::Contains(std::int64_t featureId) const {
    const engine::MapLayer* layer = VectorOf(layer_);
    if (layer == nullptr || featureId < 0) {
        return false;
    }
    // Most layers number their features by row; others are asked by lookup.
    if (featureId < static_cast<std::int64_t>(layer->FeatureCount()) &&
        layer->FeatureIdOf(static_cast<std::uint32_t>(featureId)) == featureId) {
        return ContainsRow(static_cast<std::uint32_t>(featureId));
    }
    // Otherwise the layer is searched by expression; an id matching several rows counts when any
    // of them is selected.
    const auto found = layer->SearchExpression("FeatureId = " + std::to_string(featureId));
    if (!found) {
        return false;
    }
    for (const std::uint32_t row : found->Rows()) {
        if (ContainsRow(row)) {
            return true;
        }
    }
    return false;
}

engine::Recordset SelectionModel::Records() const {
    const engine::MapLayer* layer = VectorOf(layer_);
    return layer != nullptr ? layer->RecordsAt(rows_) : engine::Recordset();
}

void SelectionModel::SetBit(std::uint32_t row, bool on) {
    // The caller must keep row / 64 inside members_; CombineRows checks each row against its limit
    // first.
    const std::uint64_t bit = std::uint64_t{1} << (row % 64);
    if (on) {
        members_[row / 64] |= bit;
    } else {
        members_[row / 64] &= ~bit;
    }
}

void SelectionModel::SetLayer(LayerRecord* layer) {
    if (layer_ != layer) {
        layer_ = layer;
        const engine::MapLayer* vector = VectorOf(layer);
        // A layer of 130 features gets (130 + 63) / 64 = 3 zeroed words; setting the same layer
        // again keeps the existing bits.
        members_.assign(vector != nullptr ? (vector->FeatureCount() + 63) / 64 : 0, 0);
    }
}

bool SelectionModel::ClearQuietly() {
    if (layer_ == nullptr && rows_.empty()) {
        return false;
    }
    rows_.clear();
    // shrink_to_fit gives the memory back, so a cleared selection of millions of rows no longer
    // counts in MemoryBytes.
    rows_.shrink_to_fit();
    members_.clear();
    members_.shrink_to_fit();
    current_.reset();
    layer_ = nullptr;
    return true;
}

void SelectionModel::Clear() {
    // Read before ClearQuietly, which resets the current row.
    const bool hadCurrent = current_.has_value();
    if (!ClearQuietly()) {
        return;
    }
    // Emptying walkRows_ ends any walk in progress: the next NextSelectedRecord finds its position
    // past the end.
    walkRows_.clear();
    if (hadCurrent) {
        emit currentElementChanged();
    }
    emit selectionChanged();
    emit statusMessage(QString(), QString());
}

void SelectionModel::CombineRows(const std::vector<std::uint32_t>& result, CombineMode mode) {
    // limit is the bit set's capacity in rows, a multiple of 64; rows at or beyond it are ignored
    // in every mode.
    const std::size_t limit = members_.size() * 64;
    switch (mode) {
        case CombineMode::New:
        case CombineMode::Or:
            rows_.reserve(rows_.size() + result.size());
            for (const std::uint32_t row : result) {
                // ContainsRow also skips rows repeated within result, since the bit is set on
                // first sight.
                if (row < limit && !ContainsRow(row)) {
                    SetBit(row, true);
                    rows_.push_back(row);
                }
            }
            break;
        case CombineMode::And: {
            // And keeps, in the result's order, the rows that were already selected: set [5, 2]
            // with result [2, 7, 5] becomes [2, 5].
            std::vector<std::uint32_t> kept;
            std::vector<std::uint64_t> keptMembers(members_.size(), 0);
            for (const std::uint32_t row : result) {
                const std::uint64_t bit = std::uint64_t{1} << (row % 64);
                if (row < limit && ContainsRow(row) && (keptMembers[row / 64] & bit) == 0) {
                    keptMembers[row / 64] |= bit;
                    kept.push_back(row);
                }
            }
            rows_ = std::move(kept);
            members_ = std::move(keptMembers);
            break;
        }
        case CombineMode::Xor: {
            // Removals only clear bits; one pass then drops the rows whose bit went.
            bool removed = false;
            for (const std::uint32_t row : result) {
                if (row >= limit) {
                    continue;
                }
                if (ContainsRow(row)) {
                    SetBit(row, false);
                    removed = true;
                } else {
                    SetBit(row, true);
                    rows_.push_back(row);
                }
            }
            // Set [3, 8] with result [8, 9]: bit 8 is cleared and 9 appended, giving [3, 8, 9],
            // and the pass leaves [3, 9].
            if (removed) {
                std::erase_if(rows_, [this](std::uint32_t row) { return !ContainsRow(row); });
            }
            break;
        }
    }
    // A current row that left the set is dropped, keeping the current row inside the set.
    if (current_ && !ContainsRow(*current_)) {
        current_.reset();
    }
}

void SelectionModel::Combine(LayerRecord& layer, const engine::Recordset& result,
                             CombineMode mode) {
    // An empty result or a non-vector layer changes nothing and emits nothing.
    if (result.Count() <= 0 || VectorOf(&layer) == nullptr) {
        return;
    }
    if (layer_ != &layer) {
        // The set never holds rows of two layers.
        ClearQuietly();
        SetLayer(&layer);
    }
    const bool hadCurrent = current_.has_value();
    CombineRows(result.Rows(), mode);
    // A combination that leaves nothing (And with no overlap, Xor removing every row) also forgets
    // the layer.
    if (rows_.empty()) {
        ClearQuietly();
    } else {
        SetLayer(&layer);
    }
    // currentElementChanged goes out only when the current row appeared or disappeared during the
    // combination.
    if (hadCurrent != current_.has_value()) {
        emit currentElementChanged();
    }
    emit selectionChanged();
}

void SelectionModel::Replace(LayerRecord& layer, const engine::Recordset& result) {
    const bool hadCurrent = current_.has_value();
    // had records whether anything was held, so replacing an empty selection with an empty result
    // emits nothing.
    const bool had = ClearQuietly();
    if (result.Count() > 0 && VectorOf(&layer) != nullptr) {
        SetLayer(&layer);
        CombineRows(result.Rows(), CombineMode::New);
    }
    if (rows_.empty()) {
        ClearQuietly();
    }
    if (hadCurrent) {
        emit currentElementChanged();
    }
    if (had || !rows_.empty()) {
        emit selectionChanged();
    }
}

void SelectionModel::SelectAll() {
    LayerRecord* active = document_.ActiveLayer();
    if (active == nullptr) {
        ui_.Notice(GetText(1711));
        return;
    }
    const engine::MapLayer* layer = VectorOf(active);
    const bool hadCurrent = current_.has_value();
    ClearQuietly();
    // An image layer or one with no features leaves the selection empty, yet selectionChanged is
    // still emitted.
    if (layer != nullptr && layer->FeatureCount() > 0) {
        SetLayer(active);
        const auto count = static_cast<std::uint32_t>(layer->FeatureCount());
        rows_.resize(count);
        for (std::uint32_t row = 0; row < count; ++row) {
            rows_[row] = row;
        }
        std::fill(members_.begin(), members_.end(), ~std::uint64_t{0});
        // The last word keeps only the bits of real rows: 130 features fill words 0 and 1 and
        // leave (1 << 2) - 1 = 0b11 for rows 128 and 129.
        if (count % 64 != 0) {
            members_.back() = (std::uint64_t{1} << (count % 64)) - 1;
        }
    }
    if (hadCurrent) {
        emit currentElementChanged();
    }
    emit selectionChanged();
}

bool SelectionModel::SelectByExpression(LayerRecord& layer, const QString& expression,
                                        bool reportNothing, CombineMode mode) {
    const engine::MapLayer* vector = VectorOf(&layer);
    std::optional<engine::Recordset> result;
    if (vector != nullptr) {
        result = vector->SearchExpression(expression.toStdString());
    }
    const bool hadCurrent = current_.has_value();
    // The current row is dropped before the result is known, so even a query that matches nothing
    // clears it.
    current_.reset();
    if (hadCurrent) {
        emit currentElementChanged();
    }
    if (!result || result->Eof()) {
        if (reportNothing) {
            ui_.Notice(GetText(1664));
        }
        return false;
    }
    // A query on another layer starts from an empty set whatever the mode, so And keeps nothing
    // and Xor adds as Or does.
    if (mode == CombineMode::New || layer_ != &layer) {
        ClearQuietly();
    }
    SetLayer(&layer);
    CombineRows(result->Rows(), mode);
    if (rows_.empty()) {
        ClearQuietly();
    }
    emit selectionChanged();
    return true;
}

void SelectionModel::SetCurrentElement(std::optional<std::uint32_t> row) {
    // A row outside the set is refused silently, and setting the same value again emits nothing.
    if (row && !ContainsRow(*row)) {
        return;
    }
    if (current_ == row) {
        return;
    }
    current_ = row;
    emit currentElementChanged();
}

void SelectionModel::LayerGoing(LayerRecord* record) {
    // Only the selection's own layer matters; other removed or switched layers leave the selection
    // alone.
    if (record != nullptr && record == layer_) {
        Clear();
    }
}

std::optional<engine::Rectangle> SelectionModel::SelectionExtent(
    const engine::Rectangle& fullExtent) const {
    const engine::MapLayer* layer = VectorOf(layer_);
    if (layer == nullptr || rows_.empty()) {
        return std::nullopt;
    }
    engine::Rectangle extent = engine::Rectangle::Nothing();
    for (const std::uint32_t row : rows_) {
        const engine::Rectangle box = layer->Feature(row).Extent();
        // Boxes with non-finite corners or no area are left out; if every box is, there is no
        // extent.
        if (std::isfinite(box.Left) && std::isfinite(box.Bottom) && !box.IsEmpty()) {
            extent.Include(box);
        }
    }
    if (extent.IsEmpty()) {
        return std::nullopt;
    }
    // Only a Point layer with exactly one selected row gets the enlarged view: a 2000 × 1000 full
    // extent, moved so its centre sits on the point, becomes 100 × 50 around it.
    if (layer->Kind() == engine::ShapeType::Point && rows_.size() == 1 && Finite(fullExtent)) {
        engine::Rectangle around = fullExtent;
        const engine::Point centre = around.Center();
        const engine::Point point = extent.Center();
        around.Offset(point.X - centre.X, point.Y - centre.Y);
        around.ScaleRectangle(0.05);
        return around;
    }
    return extent;
}

std::optional<engine::Rectangle> SelectionModel::SelectionExtent() const {
    const engine::Map* map = document_.Map();
    return SelectionExtent(map != nullptr ? map->FullExtent() : engine::Rectangle());
}

std::optional<engine::Recordset> SelectionModel::WalkRecord() {
    // The walk ends past its last row, and as soon as the selection layer is no longer the one the
    // walk began on.
    if (walkLayer_ == nullptr || walkPosition_ >= walkRows_.size() ||
        VectorOf(layer_) != walkLayer_) {
        return std::nullopt;
    }
    return walkLayer_->RecordsAt({walkRows_[walkPosition_]});
}

std::optional<engine::Recordset> SelectionModel::FirstSelectedRecord() {
    // The rows are copied, so changes to the selection during the walk do not shift it.
    walkRows_ = rows_;
    walkLayer_ = VectorOf(layer_);
    walkPosition_ = 0;
    return WalkRecord();
}

std::optional<engine::Recordset> SelectionModel::NextSelectedRecord() {
    // The position advances even past the end; each further call keeps answering nothing.
    ++walkPosition_;
    return WalkRecord();
}

}  // namespace korvalen
