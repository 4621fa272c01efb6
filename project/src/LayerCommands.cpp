/*
 * Removes layers from the document, then picks a new active layer, marks the project modified and
 * redraws the map. RemoveActiveLayer asks the user first and closes the project once its last
 * layer is gone.
 */
#include "project/LayerCommands.h"

#include "engine/Map.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"

namespace korvalen {

bool RemoveLayer(ProjectDocument& document, LayerRecord& record, bool force) {
    if (!document.RemoveLayer(record, force)) {
        return false;
    }
    document.EnsureActiveLayer();
    document.SetModified(true);
    if (document.Map() != nullptr) {
        document.Map()->Refresh();
    }
    return true;
}

bool RemoveActiveLayer(ProjectDocument& document, UserInteraction& ui) {
    LayerRecord* record = document.ActiveLayer();
    if (record == nullptr) {
        ui.Notice(GetText(1660));
        return false;
    }
    if (ui.Ask(GetText(1720, record->displayName), QString(), QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Question) != QMessageBox::Yes) {
        return false;
    }
    // The lock is checked only after the user has confirmed, so a locked layer is refused after
    // the question.
    if (record->locked) {
        ui.Notice(GetText(1661));
        return false;
    }
    // Forced removal, and its result is not checked here.
    RemoveLayer(document, *record, true);
    if (document.Count() == 0) {
        // The modified flag is cleared first, so the now empty project closes unmodified.
        document.SetModified(false);
        CloseProject(document);
    }
    return true;
}

}  // namespace korvalen
