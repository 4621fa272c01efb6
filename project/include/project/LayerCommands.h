#pragma once

namespace korvalen {

class ProjectDocument;
class UserInteraction;
struct LayerRecord;

// The command "remove": asks (text 1720) and removes the active layer, with
// the messages 1660 (no active layer) and 1661 (locked). Closes the project
// when the last layer goes. False when nothing was removed.
bool RemoveActiveLayer(ProjectDocument& document, UserInteraction& ui);

// Removes a layer without asking (force = also locked layers), marks the
// project modified and redraws. False when the layer is locked.
bool RemoveLayer(ProjectDocument& document, LayerRecord& record, bool force);

}  // namespace korvalen
