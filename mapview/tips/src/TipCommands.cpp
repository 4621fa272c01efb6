/*
 * Owns the map tips and connects them to the command "tip", the layer dialog and the document.
 * Toggling on marks the tips on and runs frmTip modally; an accepted choice gives the tip its
 * layer and fields. Cancelling, hiding or showing a layer, removing the tip layer or closing the
 * project all end in SwitchOff, which also releases the button through buttonPressedChanged.
 */
#include "mapview/tips/TipCommands.h"

#include "foundation/CommandRegistry.h"
#include "foundation/UserInteraction.h"
#include "mapview/tips/clsMapTip.h"
#include "mapview/tips/frmTip.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

TipCommands::TipCommands(ProjectDocument& document, engine::Map& map, UserInteraction& interaction,
                         QWidget* window)
    : document_(document),
      interaction_(interaction),
      window_(window),
      tip_(std::make_unique<clsMapTip>(map, document)) {
    // While tips are on, any visibility change turns them off.
    connect(&document, &ProjectDocument::visibilitySwitched, this, [this](LayerRecord*) {
        if (tip_->On()) {
            SwitchOff();
        }
    });
    connect(&document, &ProjectDocument::layerRemoving, this, &TipCommands::LayerRemoving);
    // Only a tip that is on or still holds a layer is switched off.
    connect(&document, &ProjectDocument::projectClosed, this, [this] {
        if (tip_->On() || !tip_->LayerId().isEmpty()) {
            SwitchOff();
        }
    });
}

TipCommands::~TipCommands() = default;

// The on flag flips and the button follows before the dialog opens, so the tips count as on while
// it runs. `dialog_` points at the dialog only during Exec, so Retranslate can reach it.
void TipCommands::ToggleTips() {
    tip_->SetOn(!tip_->On());
    emit buttonPressedChanged(QStringLiteral("tip"), tip_->On());
    if (!tip_->On()) {
        SwitchOff();
        return;
    }
    frmTip dialog(document_, interaction_, window_);
    dialog_ = &dialog;
    const int result = interaction_.Exec(dialog);
    dialog_ = nullptr;
    if (result == QDialog::Accepted && !dialog.LayerId().isEmpty()) {
        tip_->Switch(dialog.LayerId(), dialog.Fields());
    } else {
        SwitchOff();
    }
}

// An empty layer id stops the timer, hides the tip and drops the layer.
void TipCommands::SwitchOff() {
    tip_->SetOn(false);
    emit buttonPressedChanged(QStringLiteral("tip"), false);
    tip_->Switch(QString(), {});
}

// Layer ids are compared without regard to case.
void TipCommands::LayerRemoving(LayerRecord* record) {
    if (record != nullptr && !tip_->LayerId().isEmpty() &&
        record->id.compare(tip_->LayerId(), Qt::CaseInsensitive) == 0) {
        SwitchOff();
    }
}

void TipCommands::Retranslate() {
    if (frmTip* open = dialog_.data()) {
        open->Retranslate();
    }
}

void RegisterTipCommands(CommandRegistry& registry, TipCommands& commands) {
    registry.Register(QStringLiteral("tip"), [&commands] { commands.ToggleTips(); });
}

}  // namespace korvalen
