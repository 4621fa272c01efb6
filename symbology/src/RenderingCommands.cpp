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
    if (dialog_ != nullptr && dialog_->Record() != record) {
        dialog_->close();
    }
    if (dialog_ == nullptr) {
        dialog_ = new frmRepresentacio(document_, interaction_, &commands_, window_);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        dialog_->Representacio(*record);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void RenderingCommands::Retranslate() {
    if (dialog_ != nullptr) {
        dialog_->Retranslate();
    }
}

void RegisterRenderingCommands(CommandRegistry& registry, RenderingCommands& commands) {
    registry.Register(QStringLiteral("layers"), [&commands] { commands.OpenRendering(); });
}

}  // namespace korvalen
