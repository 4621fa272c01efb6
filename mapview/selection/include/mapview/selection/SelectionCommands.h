#pragma once

namespace korvalen {

class CommandRegistry;
class SelectionModel;
class UserInteraction;

// Registers the selection's commands on the registry: "restore" (clears the selection),
// "selall" (every feature of the active layer) and "dbase" (the selected features' attributes
// written to a dBase table the user names, in selection order; enabled while something is
// selected). The registry keeps references to the model and `ui`, which must outlive it.
void RegisterSelectionCommands(CommandRegistry& registry, SelectionModel& selection,
                               UserInteraction& ui);

}  // namespace korvalen
