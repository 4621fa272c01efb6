#pragma once

namespace korvalen {

class CommandRegistry;
class ProjectArchives;
class ProjectDocument;
class UserInteraction;

// Registers the project and layer commands on `document`: "new", "open",
// "close", "save", "saveas" (enabled while the view has layers), "add",
// "remove" (with layers), and the layer-manager popup's "visible" and
// "expand" (with an active layer), "expandall" and "expandnone". Opening and
// closing first offer to save a modified project. The registry keeps
// references to the document, `ui` and `archives` (may be null), which must
// outlive it.
void RegisterProjectCommands(CommandRegistry& registry, ProjectDocument& document,
                             UserInteraction& ui, ProjectArchives* archives = nullptr);

}  // namespace korvalen
