#pragma once

namespace korvalen {

class CommandRegistry;
class SelectionModel;

// Registers the selection's commands on the registry: "restore" (clears the selection) and
// "selall" (every feature of the active layer). The registry keeps a reference to the model,
// which must outlive it.
void RegisterSelectionCommands(CommandRegistry& registry, SelectionModel& selection);

}  // namespace korvalen
