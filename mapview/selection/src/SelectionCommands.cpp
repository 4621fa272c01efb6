#include "mapview/selection/SelectionCommands.h"

#include "foundation/CommandRegistry.h"
#include "foundation/Texts.h"
#include "mapview/dbase/ExportDbase.h"
#include "mapview/selection/SelectionModel.h"

namespace korvalen {

void RegisterSelectionCommands(CommandRegistry& registry, SelectionModel& selection,
                               UserInteraction& ui) {
    SelectionModel* model = &selection;
    UserInteraction* asker = &ui;
    registry.Register(QStringLiteral("restore"), [model] { model->Clear(); });
    registry.Register(QStringLiteral("selall"), [model] { model->SelectAll(); });
    registry.Register(
        QStringLiteral("dbase"),
        [model, asker] {
            if (ExportDbase(model->Records(), *asker) == DbaseExport::Written) {
                emit model->statusMessage(GetText(1717), QStringLiteral("info"));
            }
        },
        [model] { return !model->Empty(); });
}

}  // namespace korvalen
