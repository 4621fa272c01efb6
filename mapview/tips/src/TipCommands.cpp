#include "mapview/tips/TipCommands.h"

#include "foundation/CommandRegistry.h"
#include "foundation/SessionState.h"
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
    connect(&document, &ProjectDocument::visibilitySwitched, this, [this](LayerRecord*) {
        if (Session().TipsOn) {
            SwitchOff();
        }
    });
    connect(&document, &ProjectDocument::layerRemoving, this, &TipCommands::LayerRemoving);
    connect(&document, &ProjectDocument::projectClosed, this, [this] {
        if (Session().TipsOn || !tip_->LayerId().isEmpty()) {
            SwitchOff();
        }
    });
}

TipCommands::~TipCommands() = default;

void TipCommands::ToggleTips() {
    SessionState& session = Session();
    session.TipsOn = !session.TipsOn;
    emit buttonPressedChanged(QStringLiteral("tip"), session.TipsOn);
    if (!session.TipsOn) {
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

void TipCommands::SwitchOff() {
    Session().TipsOn = false;
    emit buttonPressedChanged(QStringLiteral("tip"), false);
    tip_->Switch(QString(), {});
}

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
