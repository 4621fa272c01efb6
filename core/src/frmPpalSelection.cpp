// The main window's ties to the selection: the model, the searches of the
// selection and hyperlink tools and the drawing of the selection.
#include "MainMapQueries.h"
#include "core/frmPpal.h"
#include "mapview/MapController.h"
#include "mapview/selection/FeatureSearch.h"
#include "mapview/selection/SelectionCommands.h"
#include "mapview/selection/SelectionDrawing.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

void frmPpal::WireSelection() {
    // This needs `document_`, `tools_` and `mapQueries_` from the earlier wiring. The search and
    // the drawing share this one selection model.
    selection_ = std::make_unique<SelectionModel>(*document_, interaction_);
    featureSearch_ = std::make_unique<FeatureSearch>(*selection_, *tools_, interaction_);
    selectionDrawing_ = std::make_unique<SelectionDrawing>(*selection_, *tools_);
    // The downcast relies on `WireMaps` having created `mapQueries_` as a `MainMapQueries`.
    static_cast<MainMapQueries*>(mapQueries_.get())->SetSelection(selection_.get());
    const auto showStatus = [this](const QString& text, const QString& key) {
        ShowStatusMessage(text, key);
    };
    connect(selection_.get(), &SelectionModel::selectionChanged, this, [this] {
        const LayerRecord* layer = selection_->Layer();
        // The message gets the selected count and the id of the selection's layer, or an empty id
        // when there is no layer.
        ShowSelectionMessage(selection_->Count(), layer != nullptr ? layer->id : QString());
    });
    connect(selection_.get(), &SelectionModel::statusMessage, this, showStatus);
    connect(featureSearch_.get(), &FeatureSearch::statusMessage, this, showStatus);
    // The selection commands are registered into `commands_`, bound to this `selection_`.
    korvalen::RegisterSelectionCommands(commands_, *selection_);
}

}  // namespace korvalen
