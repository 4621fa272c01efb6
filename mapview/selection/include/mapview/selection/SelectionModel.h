#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Recordset.h"
#include "engine/Shapes.h"

namespace engine {
class MapLayer;
}

namespace korvalen {

class ProjectDocument;
class UserInteraction;
struct LayerRecord;

// How a result joins the selection (the buttons "New selection", "Choose from selection",
// "Add to selection", "All except selected").
enum class CombineMode : int { New = 0, And = 1, Or = 2, Xor = 3 };

// The selection: some features of one vector layer of the document, in the order they were
// picked, and the current element among them.
//
// The set holds layer rows only (4 bytes each) and a bit per layer feature for membership, so
// selecting every feature of a layer of millions costs a few megabytes and a removal costs one
// pass over the rows, never a copy of geometries. Feature ids are read from the layer when
// asked for.
//
// Every change of the set or of its layer is told once by `selectionChanged` (the status bar's
// count, the enabling of the dBase export, the redraw of the selection); a cleared selection
// also empties the status message (`statusMessage`). The selection lets go of its layer when
// the layer is removed or switched on or off and when the project closes.
class SelectionModel : public QObject {
    Q_OBJECT

public:
    SelectionModel(ProjectDocument& document, UserInteraction& ui, QObject* parent = nullptr);
    ~SelectionModel() override;

    ProjectDocument& Document() const { return document_; }

    // The selection layer; nullptr when none.
    LayerRecord* Layer() const { return layer_; }
    int Count() const { return static_cast<int>(rows_.size()); }
    bool Empty() const { return rows_.empty(); }
    // Whether the feature with this FeatureId of the selection layer is selected.
    bool Contains(std::int64_t featureId) const;
    // Whether the layer row is selected.
    bool ContainsRow(std::uint32_t row) const;
    // Layer rows, in the order they were added.
    std::vector<std::uint32_t> Rows() const { return rows_; }
    const std::vector<std::uint32_t>& RowsView() const { return rows_; }
    // Heap bytes held by the set.
    std::size_t MemoryBytes() const {
        return rows_.capacity() * sizeof(std::uint32_t) +
               members_.capacity() * sizeof(std::uint64_t);
    }
    // The selected records in selection order (empty without a layer).
    engine::Recordset Records() const;

    // "restore": empties the set and forgets the layer; nothing happens without a layer.
    void Clear();
    // "selall": every feature of the active layer (message 1711 without active layer).
    void SelectAll();
    // Combines a result of `layer` with the mode (the caller clears first for New); the
    // selection layer becomes `layer` when the set is not empty. One selectionChanged.
    void Combine(LayerRecord& layer, const engine::Recordset& result, CombineMode mode);
    // Clear, then Combine(New): what a spatial query does with its result.
    void Replace(LayerRecord& layer, const engine::Recordset& result);
    // The attribute query's way in; false (and message 1664 when reportNothing) when the
    // expression matched nothing or could not be evaluated, the selection unchanged.
    bool SelectByExpression(LayerRecord& layer, const QString& expression, bool reportNothing,
                            CombineMode mode);

    // The feature shown as the current one (drawn on top in its own colour), as a layer row.
    std::optional<std::uint32_t> CurrentElement() const { return current_; }
    // Makes a selected row current (a row not in the set is refused) or clears it (nullopt).
    void SetCurrentElement(std::optional<std::uint32_t> row);

    // The map rectangle holding the selection; nothing when it is empty or has no geometry. A
    // single point gives 5 % of `fullExtent` centred on it.
    std::optional<engine::Rectangle> SelectionExtent(const engine::Rectangle& fullExtent) const;
    // The same with the document map's full extent.
    std::optional<engine::Rectangle> SelectionExtent() const;

    // A walk over the selection as records of one feature each, over the set as it is when the
    // walk starts: the first, then the next, nothing past the end. One walk at a time.
    std::optional<engine::Recordset> FirstSelectedRecord();
    std::optional<engine::Recordset> NextSelectedRecord();

    // The vector layer of a record, or nullptr for image layers and records without layer.
    static const engine::MapLayer* VectorOf(const LayerRecord* record);

signals:
    // After every change of the set or of its layer.
    void selectionChanged();
    void currentElementChanged();
    // A message for the status bar with its picture key ("" for none).
    void statusMessage(const QString& text, const QString& imageKey);

private:
    // Empties the set without telling anyone; true when something was there.
    bool ClearQuietly();
    // Adds the rows of `result` by the mode; the bit set must fit the layer.
    void CombineRows(const std::vector<std::uint32_t>& result, CombineMode mode);
    void SetBit(std::uint32_t row, bool on);
    void SetLayer(LayerRecord* layer);
    void LayerGoing(LayerRecord* record);
    std::optional<engine::Recordset> WalkRecord();

    ProjectDocument& document_;
    UserInteraction& ui_;
    LayerRecord* layer_ = nullptr;
    std::vector<std::uint32_t> rows_;
    // One bit per feature of the selection layer.
    std::vector<std::uint64_t> members_;
    std::optional<std::uint32_t> current_;
    std::vector<std::uint32_t> walkRows_;
    const engine::MapLayer* walkLayer_ = nullptr;
    std::size_t walkPosition_ = 0;
};

}  // namespace korvalen
