/*
 * Binds "restore" and "selall" to the model's Clear and SelectAll; the lambdas keep the model's
 * address, so the model must outlive the registry's use of them.
 */
#include "mapview/selection/SelectionCommands.h"

#include "foundation/CommandRegistry.h"
#include "mapview/selection/SelectionModel.h"

namespace korvalen {

void RegisterSelectionCommands(CommandRegistry& registry, SelectionModel& selection) {
    SelectionModel* model = &selection;
    registry.Register(QStringLiteral("restore"), [model] { model->Clear(); });
    registry.Register(QStringLiteral("selall"), [model] { model->SelectAll(); });
}

}  // namespace korvalen
