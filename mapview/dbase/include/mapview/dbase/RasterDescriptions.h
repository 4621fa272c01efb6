#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <unordered_map>

#include "mapview/dbase/clsDBF.h"

namespace korvalen {

class ProjectDocument;
struct LayerRecord;

// The description tables of a document's image layers: the dBase table named by a layer's
// `dbFile`, keyed by cell value in its first field, with the description in its second.
//
// The tables open when a project has loaded and stay open while their layer is in the
// document; a layer's `dbOpened` tells whether its table opened (a project saves the table's
// name only then). A layer whose `dbFile` no longer names its open table when the document
// reports it changed (`layerChanged`) gets the new table; `Attach` does so at once.
class RasterDescriptions : public QObject {
    Q_OBJECT

public:
    explicit RasterDescriptions(ProjectDocument& document, QObject* parent = nullptr);
    ~RasterDescriptions() override;

    // Opens the table named by the layer's `dbFile` in place of any it had and sets
    // `dbOpened`; a layer without `dbFile` keeps no table. Answers `dbOpened`.
    bool Attach(LayerRecord& record);
    // The description of cell value `value` of an image layer: the second field of the first
    // record whose key is the value rounded to a whole number; "" when the layer's table is
    // not open, has one field only, or holds no such record.
    QString Description(const LayerRecord& record, double value) const;
    // The open table of a layer, or nullptr.
    const clsDBF* Table(const LayerRecord& record) const;

private:
    void AttachAll();
    void Forget(LayerRecord* record);

    ProjectDocument& document_;
    std::unordered_map<const LayerRecord*, std::unique_ptr<clsDBF>> tables_;
};

}  // namespace korvalen
