#include "mapview/selection/SelectionCommands.h"

#include "foundation/CommandRegistry.h"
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
        [model, asker] { ExportDbase(model->Records(), model->Document(), *asker); },
        [model] { return !model->Empty(); });
}

}  // namespace korvalen
