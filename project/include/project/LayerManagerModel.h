#pragma once

#include <QAbstractTableModel>
#include <QVector>

namespace korvalen {

class ProjectDocument;
struct LayerRecord;

// The rows of the layer manager over a project document: every layer, top
// layer first, each followed by one row per legend entry. Column 0 shows the
// layer-kind picture ("+" when the layer's switch is on, "-" when off),
// column 1 the display name (bold for the active layer) or the legend text
// with its picture. Legend rows are always in the model; the view hides those
// of folded layers.
//
// The model follows the document's signals: the rows are rebuilt when the
// list of layers changes, and only the touched rows are repainted when one
// layer's switch, name or the active layer changes.
class LayerManagerModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { RenderColumn = 0, NameColumn = 1 };
    enum Role {
        // Position of the layer-kind picture in the document's Images (-1 on legend rows).
        IconIndexRole = Qt::UserRole + 1,
        // The row's legend entry (0 …), -1 on layer rows.
        LegendIndexRole,
    };

    explicit LayerManagerModel(ProjectDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    ProjectDocument& Document() const { return document_; }
    // The layer a row belongs to (its own or its legend's), or nullptr.
    LayerRecord* LayerAt(int row) const;
    // Whether a row is a layer's own row (not a legend row).
    bool IsLayerRow(int row) const;
    // The row of a layer, or -1.
    int RowOf(const LayerRecord* record) const;
    // The layer-kind picture of a layer by its kind and switch.
    static int KindIcon(const LayerRecord& record);

signals:
    // A layer was folded or unfolded: the view shows or hides its legend rows.
    void foldingChanged(LayerRecord* record);

private:
    struct Row {
        LayerRecord* record;
        int legend;  // -1: the layer's own row
    };
    void Rebuild();
    void LayerChanged(LayerRecord* record);
    void RepaintNames();

    ProjectDocument& document_;
    QVector<Row> rows_;
    // Per layer, the legend count and folding the rows were made with.
    QVector<int> legendCounts_;
    QVector<bool> expanded_;
};

}  // namespace korvalen
