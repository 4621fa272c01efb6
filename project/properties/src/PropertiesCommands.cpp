#include "project/properties/PropertiesCommands.h"

#include "foundation/CommandRegistry.h"
#include "project/ProjectDocument.h"

namespace korvalen {

PropertiesCommands::PropertiesCommands(ProjectDocument& document, UserInteraction& interaction,
                                       CommandRegistry& commands, QWidget* window)
    : document_(document), interaction_(interaction), commands_(commands), window_(window) {}

PropertiesCommands::~PropertiesCommands() {
    delete dialog_.data();
}

void PropertiesCommands::OpenProperties() {
    LayerRecord* record = document_.ActiveLayer();
    if (record == nullptr) {
        return;
    }
    if (frmPropietats* open = dialog_.data()) {
        // Closing deletes it.
        open->close();
    }
    auto* dialog = new frmPropietats(document_, interaction_, &commands_, sort_, window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Open(*record);
    dialog_ = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void PropertiesCommands::Retranslate() {
    if (frmPropietats* dialog = dialog_.data()) {
        dialog->Retranslate();
    }
}

void RegisterPropertiesCommands(CommandRegistry& registry, PropertiesCommands& commands) {
    registry.Register(QStringLiteral("properties"), [&commands] { commands.OpenProperties(); });
}

}  // namespace korvalen
