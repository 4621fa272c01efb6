#pragma once

class QWidget;

namespace korvalen {

class CommandRegistry;
class ProjectDocument;
class Progress;
class SelectionModel;
class UserInteraction;

// Registers "find" (the attribute query dialog) and "selbylayer" (the spatial query dialog,
// then the query with the window's progress bar). The registry keeps references to every
// argument, which must outlive it; `parent` is the dialogs' parent window.
void RegisterQueryCommands(CommandRegistry& registry, ProjectDocument& document,
                           SelectionModel& selection, UserInteraction& ui, Progress& progress,
                           QWidget* parent);

}  // namespace korvalen
