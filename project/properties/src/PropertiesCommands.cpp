/*
 * Connects the "properties" command to the layer properties dialog: each run builds a new
 * frmPropietats for the active layer, hands it to the dialog slot, and shares one grid sort
 * setting across openings.
 */
#include "project/properties/PropertiesCommands.h"

#include "foundation/CommandRegistry.h"
#include "project/ProjectDocument.h"

namespace korvalen {

PropertiesCommands::PropertiesCommands(ProjectDocument& document, UserInteraction& interaction,
                                       CommandRegistry& commands, QWidget* window)
    : document_(document), interaction_(interaction), commands_(commands), window_(window) {}

PropertiesCommands::~PropertiesCommands() = default;

void PropertiesCommands::OpenProperties() {
    LayerRecord* record = document_.ActiveLayer();
    if (record == nullptr) {
        return;
    }
    // sort_ is passed by reference, so the sort the dialog records carries over to the next
    // opening.
    auto* dialog = new frmPropietats(document_, interaction_, &commands_, sort_, window_);
    dialog->Open(*record);
    dialog_.Show(dialog);
}

void PropertiesCommands::Retranslate() {
    dialog_.Retranslate();
}

void RegisterPropertiesCommands(CommandRegistry& registry, PropertiesCommands& commands) {
    registry.Register(QStringLiteral("properties"), [&commands] { commands.OpenProperties(); });
}

}  // namespace korvalen
