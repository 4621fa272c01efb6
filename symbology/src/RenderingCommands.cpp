#include "symbology/RenderingCommands.h"

#include "foundation/CommandRegistry.h"
#include "project/ProjectDocument.h"
#include "symbology/frmRepresentacio.h"

namespace korvalen {

RenderingCommands::RenderingCommands(ProjectDocument& document, UserInteraction& interaction,
                                     CommandRegistry& commands, QWidget* window)
    : document_(document), interaction_(interaction), commands_(commands), window_(window) {}

RenderingCommands::~RenderingCommands() {
    delete dialog_.data();
}

void RenderingCommands::OpenRendering() {
    LayerRecord* record = document_.ActiveLayer();
    if (record == nullptr) {
        return;
    }
    frmRepresentacio* dialog = dialog_.data();
    if (dialog != nullptr && dialog->Record() != record) {
        // Closing deletes it.
        dialog->close();
        dialog = nullptr;
    }
    if (dialog == nullptr) {
        dialog = new frmRepresentacio(document_, interaction_, &commands_, window_);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->Representacio(*record);
        dialog_ = dialog;
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void RenderingCommands::Retranslate() {
    if (frmRepresentacio* dialog = dialog_.data()) {
        dialog->Retranslate();
    }
}

void RegisterRenderingCommands(CommandRegistry& registry, RenderingCommands& commands) {
    registry.Register(QStringLiteral("layers"), [&commands] { commands.OpenRendering(); });
}

}  // namespace korvalen
