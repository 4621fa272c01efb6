#include "project/Project.h"

#include <QCoreApplication>

#include "core/SessionState.h"
#include "core/Texts.h"
#include "engine/Map.h"
#include "project/LayerRegistry.h"
#include "project/ProjectHooks.h"

namespace korvalen {

namespace {
int projectVersion = ProjectFileVersion;
}

int ProjectVersion() {
    return projectVersion;
}

void SetProjectVersion(int version) {
    projectVersion = version;
}

void CloseProject() {
    SessionState& session = Session();
    if (Hooks().ClearSelection) {
        Hooks().ClearSelection();
    }
    LayerRegistry& registry = Registry();
    registry.Clear();
    if (registry.Map() != nullptr) {
        registry.Map()->Layers().Clear();
        registry.Map()->Refresh();
    }
    session.Modified = false;
    session.ProjectPath.clear();
    session.ProjectName.clear();
    session.ProjectTag.clear();
    if (Hooks().ClearExtentHistory) {
        Hooks().ClearExtentHistory();
    }
    if (Hooks().ProjectChanged) {
        Hooks().ProjectChanged();
    }
    if (Hooks().EnableLayerCommands) {
        Hooks().EnableLayerCommands(false);
    }
    if (Hooks().SelectPointerTool) {
        Hooks().SelectPointerTool();
    }
    session.OverviewLayer.clear();
    session.ActiveLayer.clear();
    session.SelectionLayer.clear();
    session.OverviewOn = false;
    if (Hooks().ApplyPanels) {
        Hooks().ApplyPanels();
    }
    if (registry.Map() != nullptr) {
        registry.Map()->SetMousePointer(static_cast<int>(engine::MousePointerRole::Arrow));
    }
    registry.Rebuild();
}

}  // namespace korvalen

namespace korvalen {

bool OpenProject(const QString& path) {
    Q_UNUSED(path);
    return false;
}

}  // namespace korvalen
