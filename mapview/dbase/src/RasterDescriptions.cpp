#include "mapview/dbase/RasterDescriptions.h"

#include <cmath>

#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

RasterDescriptions::RasterDescriptions(ProjectDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
    connect(&document, &ProjectDocument::projectLoaded, this, &RasterDescriptions::AttachAll);
    // A layer added on its own has its settings already; one loaded with a project gets them
    // after this signal, and is attached when the project has loaded.
    connect(&document, &ProjectDocument::layerAdded, this, [this](LayerRecord* record) {
        if (record != nullptr && !record->dbFile.isEmpty()) {
            Attach(*record);
        }
    });
    // A settings dialog that names another table tells the document the layer changed.
    connect(&document, &ProjectDocument::layerChanged, this, [this](LayerRecord* record) {
        const clsDBF* table = record != nullptr ? Table(*record) : nullptr;
        if (record != nullptr && (table != nullptr ? table->file() : QString()) != record->dbFile) {
            Attach(*record);
        }
    });
    connect(&document, &ProjectDocument::layerRemoving, this, &RasterDescriptions::Forget);
    connect(&document, &ProjectDocument::projectClosed, this, [this] { tables_.clear(); });
}

RasterDescriptions::~RasterDescriptions() = default;

bool RasterDescriptions::Attach(LayerRecord& record) {
    tables_.erase(&record);
    record.dbOpened = false;
    if (record.dbFile.isEmpty()) {
        return false;
    }
    auto table = std::make_unique<clsDBF>();
    if (table->OpenDBF(record.dbFile)) {
        record.dbOpened = true;
        tables_[&record] = std::move(table);
    }
    return record.dbOpened;
}

QString RasterDescriptions::Description(const LayerRecord& record, double value) const {
    const clsDBF* table = record.dbOpened ? Table(record) : nullptr;
    // Values read from a grid may be NaN or absurd; no key is that far out.
    if (table == nullptr || table->FieldCount() < 2 || !std::isfinite(value) ||
        std::abs(value) > 9.0e18) {
        return QString();
    }
    // Halves go to the even neighbour, as the Windows conversion to a whole number does.
    const auto key = static_cast<std::int64_t>(std::nearbyint(value));
    const auto rows = table->Find(key);
    return rows.empty() ? QString() : table->Text(rows.front(), 1);
}

const clsDBF* RasterDescriptions::Table(const LayerRecord& record) const {
    const auto found = tables_.find(&record);
    return found != tables_.end() ? found->second.get() : nullptr;
}

void RasterDescriptions::AttachAll() {
    for (int i = 0; i < document_.Count(); ++i) {
        LayerRecord* record = document_.At(i);
        if (record != nullptr && !record->dbFile.isEmpty() && Table(*record) == nullptr) {
            Attach(*record);
        }
    }
}

void RasterDescriptions::Forget(LayerRecord* record) {
    tables_.erase(record);
}

}  // namespace korvalen
