/*
 * Opens the labelling dialog for the document's active layer and registers that action under the
 * "labels" command. Retranslation is passed on to the dialog_ holder.
 */
#include "symbology/LabelCommands.h"

#include "engine/MapLayer.h"
#include "foundation/CommandRegistry.h"
#include "project/ProjectDocument.h"
#include "symbology/frmEtiquetes.h"

namespace korvalen {

LabelCommands::LabelCommands(ProjectDocument& document, UserInteraction& interaction,
                             QWidget* window)
    : document_(document), interaction_(interaction), window_(window) {}

LabelCommands::~LabelCommands() = default;

void LabelCommands::OpenLabels() {
    LayerRecord* record = document_.ActiveLayer();
    // When there is no active layer, or its layer is not an engine map layer, no labelling dialog
    // opens.
    if (record == nullptr || dynamic_cast<engine::MapLayer*>(record->layer) == nullptr) {
        return;
    }
    // Each call builds a new dialog loaded from the active record.
    auto* dialog = new frmEtiquetes(document_, interaction_, window_);
    dialog->Etiquetar(*record);
    dialog_.Show(dialog);
}

void LabelCommands::Retranslate() {
    dialog_.Retranslate();
}

void RegisterLabelCommands(CommandRegistry& registry, LabelCommands& commands) {
    // The lambda captures commands by reference, so commands must outlive the registry's entry.
    registry.Register(QStringLiteral("labels"), [&commands] { commands.OpenLabels(); });
}

}  // namespace korvalen
