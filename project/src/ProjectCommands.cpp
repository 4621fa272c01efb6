/*
 * Binds the project and layer command names to actions on one ProjectDocument, each action a
 * lambda the registry runs later. Most guards and state changes live in the called functions and
 * document methods; the lambdas only choose which one to call and with what arguments.
 */
#include "project/ProjectCommands.h"

#include "foundation/CommandRegistry.h"
#include "project/AddLayers.h"
#include "project/LayerCommands.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"

namespace korvalen {

void RegisterProjectCommands(CommandRegistry& registry, ProjectDocument& document,
                             UserInteraction& ui, ProjectArchives* archives) {
    // The lambdas keep these raw pointers, so the document and the interaction must outlive every
    // command registered here.
    ProjectDocument* doc = &document;
    UserInteraction* user = &ui;
    const auto hasLayers = [doc] { return doc->Count() > 0; };
    const auto hasActive = [doc] { return doc->ActiveLayer() != nullptr; };
    registry.Register(QStringLiteral("new"), [doc, user] {
        // A new project is made only when QuerySaveChanges returns true; the same test guards
        // close.
        if (QuerySaveChanges(*doc, *user)) {
            NewProject(*doc, *user);
        }
    });
    registry.Register(QStringLiteral("open"), [doc, user, archives] {
        OpenProject(*doc, *user, QString(), nullptr, archives);
    });
    registry.Register(QStringLiteral("close"), [doc, user] {
        if (QuerySaveChanges(*doc, *user)) {
            CloseProject(*doc);
        }
    });
    registry.Register(
        QStringLiteral("save"), [doc, user] { SaveProjectCommand(*doc, *user, false); }, hasLayers);
    registry.Register(
        QStringLiteral("saveas"), [doc, user] { SaveProjectCommand(*doc, *user, true); },
        hasLayers);
    registry.Register(QStringLiteral("add"), [doc, user] { AddLayersDialog(*doc, *user); });
    registry.Register(
        QStringLiteral("remove"), [doc, user] { RemoveActiveLayer(*doc, *user); }, hasLayers);
    registry.Register(
        QStringLiteral("visible"),
        [doc] {
            // The null test repeats the hasActive condition inside the action, so a run with no
            // active layer does nothing.
            if (LayerRecord* active = doc->ActiveLayer()) {
                doc->SwitchVisibility(*active);
            }
        },
        hasActive);
    registry.Register(
        QStringLiteral("expand"),
        [doc] {
            if (LayerRecord* active = doc->ActiveLayer()) {
                doc->ToggleExpanded(*active);
            }
        },
        hasActive);
    registry.Register(QStringLiteral("expandall"), [doc] { doc->SetAllExpanded(true); });
    registry.Register(QStringLiteral("expandnone"), [doc] { doc->SetAllExpanded(false); });
}

}  // namespace korvalen
