// The main window's ties to the map tools, the layer registry, the layer
// manager and the project file.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include "MainMapQueries.h"
#include "core/Icons.h"
#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "engine/ImageLayer.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/Messages.h"
#include "foundation/RecentDocuments.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "mapview/MapController.h"
#include "mapview/Scale.h"
#include "mapview/clsZooms.h"
#include "project/AddLayers.h"
#include "project/LayerCommands.h"
#include "project/LayerRegistry.h"
#include "project/LayerSettings.h"
#include "project/Project.h"
#include "project/ProjectHooks.h"
#include "project/grdGestor.h"

namespace korvalen {

QWidget* frmPpal::CreateLayerManager(QWidget* parent) {
    auto* manager = new grdGestor(parent);
    manager->setObjectName(QStringLiteral("grdGestor"));
    connect(manager, &grdGestor::LayerMenuRequested, this,
            [this](const QString& layer, const QPoint& globalPos) {
                PrepareManagerMenu(layer);
                if (QMenu* menu = Popup(kManagerPopup)) {
                    menu->popup(globalPos);
                }
            });
    return manager;
}

void frmPpal::PrepareManagerMenu(const QString& layer) {
    const LayerRecord* record = Registry().Find(layer);
    if (record == nullptr) {
        return;
    }
    if (QAction* visible = PopupItem(kManagerPopup, QStringLiteral("visible"))) {
        visible->setText(GetText(record->visible ? 266 : 265));
    }
    if (QAction* expand = PopupItem(kManagerPopup, QStringLiteral("expand"))) {
        expand->setText(GetText(record->expanded ? 271 : 272));
        expand->setIcon(
            KeyIcon(record->expanded ? QStringLiteral("close3D") : QStringLiteral("open3D")));
    }
}

QString frmPpal::LayerDisplayName(const QString& layer) const {
    return Registry().DisplayNameOf(layer);
}

bool frmPpal::ConfirmCloseProject() {
    // A save that fails keeps the project open, so nothing the user asked to
    // keep is lost.
    return QuerySaveChanges();
}

void frmPpal::CloseCurrentProject() {
    CloseProject();
}

bool frmPpal::ActiveLayerIsVector() const {
    const QString active = Session().ActiveLayer;
    if (active.isEmpty()) {
        return false;
    }
    const engine::Layer* layer = Registry().MapLayerOf(active);
    return layer != nullptr && layer->LayerType() == static_cast<int>(engine::LayerKind::Vector);
}

void frmPpal::AddDroppedFiles(const QStringList& files) {
    korvalen::AddDroppedFiles(files);
}

void frmPpal::WireMaps() {
    mapQueries_ = std::make_unique<MainMapQueries>();
    tools_ = std::make_unique<MapController>(mapa_, mapVista_, mapQueries_.get());
    MapController* tools = tools_.get();
    connect(tools, &MapController::statusMessage, this,
            [this](const QString& text, const QString& key) { ShowStatusMessage(text, key); });
    connect(tools, &MapController::coordinatesChanged, coordPanel_, &QLabel::setText);
    connect(tools, &MapController::scaleChanged, this, [this](double scale) {
        {
            const QSignalBlocker quiet(cboEscala_);
            cboEscala_->setEditText(FormatScale(scale));
        }
        ApplyScaleVisibility();
    });
    connect(tools, &MapController::buttonPressedChanged, this, &frmPpal::SetButtonPressed);
    connect(tools, &MapController::mapMenuRequested, this, [this](const QPoint& globalPos) {
        if (QMenu* menu = Popup(kMapPopup)) {
            menu->popup(globalPos);
        }
    });
    connect(tools, &MapController::overviewChanged, this, [this] { ModificarTamany(); });
    connect(tools, &MapController::mapRefreshed, grdGestor_, qOverload<>(&QWidget::update));
    clsZooms& zooms = tools->Zooms();
    zooms.SetMax(AppSettings().NumMaxVistes);
    connect(&zooms, &clsZooms::Refresh, this, &frmPpal::OnZoomsRefresh);

    connect(mapa_, &engine::Map::DragOver, this,
            [](const QStringList& files, bool* accept) { *accept = !files.isEmpty(); });
    connect(mapa_, &engine::Map::DragDrop, this,
            [this](const QStringList& files) { AddDroppedFiles(files); });
}

void frmPpal::ReleaseProject() {
    Hooks() = ProjectHooks();
    LayerRegistry& registry = Registry();
    registry.Clear();
    if (mapa_ != nullptr) {
        mapa_->Layers().Clear();
    }
    registry.SetManager(nullptr);
    registry.SetMap(nullptr);
    Session().ActiveLayer.clear();
    Session().SelectionLayer.clear();
}

void frmPpal::WireProject() {
    LayerRegistry& registry = Registry();
    registry.SetMap(mapa_);
    registry.SetManager(qobject_cast<grdGestor*>(grdGestor_));
    ProjectHooks& hooks = Hooks();
    hooks.EnableLayerCommands = [this](bool on) { EnableProjectCommands(on); };
    hooks.SelectPointerTool = [this] {
        RunCommand(QStringLiteral("arrow"));
        SetButtonPressed(QStringLiteral("arrow"), true);
    };
    hooks.UpdateScale = [this] { tools_->UpdateScale(); };
    hooks.RunCommand = [this](const QString& key) { RunCommand(key); };
    hooks.ShowStatusMessage = [this](const QString& text, const QString& key) {
        ShowStatusMessage(text, key);
    };
    hooks.ProjectChanged = [this] {
        const QString path = Session().ProjectPath;
        if (!path.isEmpty() && RecentProjects().Add(path)) {
            RefreshRecentMenu();
        }
        UpdateCaption();
        // A closing window has said goodbye; greeting again would put it
        // back in the other copies' lists.
        if (!closing_) {
            emit TellCopies(QStringLiteral("HOLA"));
        }
    };
    hooks.LayerVisibilityChanged = [this](const QString&) {
        if (Session().TipsOn) {
            Session().TipsOn = false;
            SetButtonPressed(QStringLiteral("tip"), false);
        }
    };
    hooks.ClearExtentHistory = [this] {
        tools_->Zooms().Clear();
        OnZoomsRefresh();
    };
    hooks.ApplyPanels = [this] {
        SessionState& session = Session();
        SetButtonPressed(QStringLiteral("showlayers"), session.LayerManagerOn);
        const QString overview = session.OverviewLayer;
        tools_->View().OverviewOn = !overview.isEmpty() && tools_->ShowOverview(overview);
        ModificarTamany();
    };
    hooks.Notice = [this](const QString& text) { Notice(text); };
    hooks.Ask = [this](const QString& text, const QString& title,
                       QMessageBox::StandardButtons buttons,
                       QMessageBox::Icon icon) { return Ask(text, title, buttons, icon); };
    hooks.ChooseProjectFile = [this](bool save) {
        return save ? SaveFileDialog(GetText(1688), ProjectFileFilter(false), Session().ProjectPath)
                    : OpenFileDialog(GetText(1685), ProjectFileFilter(true), QString());
    };
    hooks.ProjectLoaded = [this](const QString& path, bool merged) {
        // A merged project goes to the recent list too; an opened one is
        // added by ProjectChanged with the project's own path.
        if (merged && RecentProjects().Add(path)) {
            RefreshRecentMenu();
        }
        if (!merged) {
            AddToRecentDocuments(path);
        }
    };
    hooks.AskProjectName = [this] {
        const QString prompt = GetText(1668);
        const QString title = GetText(1669);
        return interaction_->Input(prompt, title, Session().ProjectName);
    };
}

}  // namespace korvalen
