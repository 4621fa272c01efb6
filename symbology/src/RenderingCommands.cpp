/*
 * Opens the rendering dialog for the active layer and registers that action under the "layers"
 * command. A dialog already open on the same layer record is shown again unchanged. One open on
 * another record is closed and replaced by a new dialog loaded through Representacio.
 */
#include "symbology/RenderingCommands.h"

#include "foundation/CommandRegistry.h"
#include "project/ProjectDocument.h"
#include "symbology/frmRepresentacio.h"

namespace korvalen {

RenderingCommands::RenderingCommands(ProjectDocument& document, UserInteraction& interaction,
                                     CommandRegistry& commands, QWidget* window)
    : document_(document), interaction_(interaction), commands_(commands), window_(window) {}

RenderingCommands::~RenderingCommands() = default;

void RenderingCommands::OpenRendering() {
    LayerRecord* record = document_.ActiveLayer();
    if (record == nullptr) {
        return;
    }
    // The dialog open on this layer stays as the user left it.
    frmRepresentacio* dialog = dialog_.Get();
    // Reuse is decided by comparing record pointers, and a null dialog always leads to a new one.
    if (dialog == nullptr || dialog->Record() != record) {
        dialog_.Close();
        dialog = new frmRepresentacio(document_, interaction_, &commands_, window_);
        dialog->Representacio(*record);
    }
    dialog_.Show(dialog);
}

void RenderingCommands::Retranslate() {
    dialog_.Retranslate();
}

void RegisterRenderingCommands(CommandRegistry& registry, RenderingCommands& commands) {
    // The lambda captures commands by reference, so commands must outlive the registry's entry.
    registry.Register(QStringLiteral("layers"), [&commands] { commands.OpenRendering(); });
}

}  // namespace korvalen
