#include "symbology/LabelCommands.h"

#include "engine/MapLayer.h"
#include "foundation/CommandRegistry.h"
#include "project/ProjectDocument.h"
#include "symbology/frmEtiquetes.h"

namespace korvalen {

LabelCommands::LabelCommands(ProjectDocument& document, UserInteraction& interaction,
                             QWidget* window)
    : document_(document), interaction_(interaction), window_(window) {}

LabelCommands::~LabelCommands() {
    delete dialog_.data();
}

void LabelCommands::OpenLabels() {
    LayerRecord* record = document_.ActiveLayer();
    if (record == nullptr || dynamic_cast<engine::MapLayer*>(record->layer) == nullptr) {
        return;
    }
    if (frmEtiquetes* open = dialog_.data()) {
        // Closing deletes it.
        open->close();
    }
    auto* dialog = new frmEtiquetes(document_, interaction_, window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Etiquetar(*record);
    dialog_ = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void LabelCommands::Retranslate() {
    if (frmEtiquetes* dialog = dialog_.data()) {
        dialog->Retranslate();
    }
}

void RegisterLabelCommands(CommandRegistry& registry, LabelCommands& commands) {
    registry.Register(QStringLiteral("labels"), [&commands] { commands.OpenLabels(); });
}

}  // namespace korvalen
