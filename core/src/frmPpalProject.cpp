// The main window's ties to the map tools, the project document, the layer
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
#include "foundation/UserInteraction.h"
#include "mapview/MapController.h"
#include "mapview/Scale.h"
#include "mapview/clsZooms.h"
#include "mapview/dbase/RasterDescriptions.h"
#include "project/AddLayers.h"
#include "project/LayerManagerModel.h"
#include "project/LayerSettings.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/grdGestor.h"

namespace korvalen {

// Creates the project document over `mapa_`, then the raster descriptions and the `grdGestor`
// widget that read it. `WireMaps`, `WireProject` and `WireSelection` all dereference `document_`,
// so this has to run before them.
QWidget* frmPpal::CreateLayerManager(QWidget* parent) {
    document_ = std::make_unique<ProjectDocument>(mapa_);
    descriptions_ = std::make_unique<RasterDescriptions>(*document_);
    auto* manager = new grdGestor(*document_, parent);
    manager->setObjectName(QStringLiteral("grdGestor"));
    // For a right-click on a layer row, the popup's items are retitled for that layer and only
    // then shown. For a null record `PrepareManagerMenu` returns at once, so the menu opens with
    // the titles it had last.
    connect(manager, &grdGestor::LayerMenuRequested, this,
            [this](LayerRecord* layer, const QPoint& globalPos) {
                PrepareManagerMenu(layer);
                if (QMenu* menu = Popup(kManagerPopup)) {
                    menu->popup(globalPos);
                }
            });
    connect(manager, &grdGestor::LegendRowChosen, this,
            [this] { RunCommand(QStringLiteral("layers")); });
    connect(this, &frmPpal::Retranslated, manager,
            [manager] { emit manager->Model().headerDataChanged(Qt::Horizontal, 0, 1); });
    return manager;
}

// Each item's text follows the record's current flag, and the expand item also swaps its icon. An
// item missing from the popup is skipped.
void frmPpal::PrepareManagerMenu(const LayerRecord* record) {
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
    const LayerRecord* record = document_->FindLayer(layer);
    // A name not found among the document's layers gives an empty string.
    return record != nullptr ? record->displayName : QString();
}

bool frmPpal::ConfirmCloseProject() {
    // A save that fails keeps the project open, so nothing the user asked to
    // keep is lost.
    return QuerySaveChanges(*document_, interaction_);
}

void frmPpal::CloseCurrentProject() {
    CloseProject(*document_);
}

bool frmPpal::ActiveLayerIsVector() const {
    const LayerRecord* active = document_->ActiveLayer();
    // This is false when there is no active layer or the record has no engine layer; only the
    // Vector kind's number counts.
    return active != nullptr && active->layer != nullptr &&
           active->layer->LayerType() == static_cast<int>(engine::LayerKind::Vector);
}

void frmPpal::AddDroppedFiles(const QStringList& files) {
    korvalen::AddDroppedFiles(*document_, interaction_, files);
}

void frmPpal::WireMaps() {
    // `MapController` keeps the raw `mapQueries_` pointer, so the queries object is created first
    // and outlives nothing it serves. `WireSelection` later relies on `tools_` and `mapQueries_`
    // made here.
    mapQueries_ = std::make_unique<MainMapQueries>(*document_);
    tools_ = std::make_unique<MapController>(mapa_, mapVista_, mapQueries_.get());
    MapController* tools = tools_.get();
    connect(tools, &MapController::statusMessage, this,
            [this](const QString& text, const QString& key) { ShowStatusMessage(text, key); });
    connect(tools, &MapController::coordinatesChanged, coordPanel_, &QLabel::setText);
    connect(tools, &MapController::scaleChanged, this, [this](double scale) {
        {
            // The combo's signals are blocked only inside these braces, so setting the text here
            // is not reported as an edit. The document gets the scale after the block ends.
            const QSignalBlocker quiet(cboEscala_);
            cboEscala_->setEditText(FormatScale(scale));
        }
        document_->ApplyScale(scale);
    });
    connect(tools, &MapController::buttonPressedChanged, this, &frmPpal::SetButtonPressed);
    connect(tools, &MapController::mapMenuRequested, this, [this](const QPoint& globalPos) {
        if (QMenu* menu = Popup(kMapPopup)) {
            menu->popup(globalPos);
        }
    });
    connect(tools, &MapController::overviewChanged, this, [this] {
        // The overview layer chosen in the tools is copied into the document's panel state, and
        // the layout is then resized.
        document_->Panels().overviewLayer = tools_->OverviewLayer();
        ModificarTamany();
    });
    // `qOverload` picks the argument-free `update()`, because `QWidget::update` is overloaded.
    connect(tools, &MapController::mapRefreshed, grdGestor_, qOverload<>(&QWidget::update));
    clsZooms& zooms = tools->Zooms();
    // The zoom history is capped at the `NumMaxVistes` setting.
    zooms.SetMax(AppSettings().NumMaxVistes);
    connect(&zooms, &clsZooms::Refresh, this, &frmPpal::OnZoomsRefresh);

    connect(mapa_, &engine::Map::DragOver, this,
            [](const QStringList& files, bool* accept) { *accept = !files.isEmpty(); });
    connect(mapa_, &engine::Map::DragDrop, this,
            [this](const QStringList& files) { AddDroppedFiles(files); });
}

void frmPpal::ReleaseProject() {
    if (!document_) {
        return;
    }
    // Every connection from the document to this window goes first, so signals emitted while the
    // layers are cleared reach no handler here. With no document there is nothing to release.
    document_->disconnect(this);
    document_->ClearLayers();
}

void frmPpal::WireProject() {
    ProjectDocument* document = document_.get();
    // `selectPointer` runs the arrow command and shows its button pressed; `applyPanels` is reused
    // on load and on close.
    const auto selectPointer = [this] {
        RunCommand(QStringLiteral("arrow"));
        SetButtonPressed(QStringLiteral("arrow"), true);
    };
    const auto applyPanels = [this](const QString& overview) {
        SetButtonPressed(QStringLiteral("showlayers"), Session().LayerManagerOn);
        // The overview is on only when a layer is named and `ShowOverview` accepts it; an empty
        // name leaves it off.
        tools_->View().OverviewOn = !overview.isEmpty() && tools_->ShowOverview(overview);
        ModificarTamany();
    };
    connect(document, &ProjectDocument::statusMessage, this,
            [this](const QString& text, const QString& key) { ShowStatusMessage(text, key); });
    connect(document, &ProjectDocument::identityChanged, this, [this] {
        const QString path = document_->Path();
        // An empty path is not listed, and the recent menu is rebuilt only when `Add` reports a
        // change.
        if (!path.isEmpty() && RecentProjects().Add(path)) {
            RefreshRecentMenu();
        }
        UpdateCaption();
        // A closing window has said goodbye; greeting again would put it
        // back in the other copies' lists.
        if (!closing_) {
            emit TellCopies(QStringLiteral("HOLA"));
        }
    });
    connect(document, &ProjectDocument::firstLayerAdded, this, [this, selectPointer] {
        EnableProjectCommands(true);
        selectPointer();
        tools_->UpdateScale();
    });
    connect(document, &ProjectDocument::projectLoaded, this,
            [this, selectPointer, applyPanels](const QString& path, bool merged) {
                if (!merged) {
                    Session().LayerManagerOn = document_->Panels().layerManager;
                    applyPanels(document_->Panels().overviewLayer);
                }
                // A merged project goes to the recent list too; an opened
                // one went there with the project's identity.
                if (merged && RecentProjects().Add(path)) {
                    RefreshRecentMenu();
                }
                if (!merged) {
                    AddToRecentDocuments(path);
                }
                EnableProjectCommands(document_->Count() > 0);
                tools_->UpdateScale();
                if (!merged) {
                    selectPointer();
                }
            });
    connect(document, &ProjectDocument::projectClosed, this, [this, selectPointer, applyPanels] {
        // The zoom history is emptied and its refresh handler called directly. The overview state
        // is cleared before `applyPanels` runs with an empty name, so `OverviewOn` ends false.
        tools_->Zooms().Clear();
        OnZoomsRefresh();
        EnableProjectCommands(false);
        selectPointer();
        tools_->View().OverviewLayer.clear();
        tools_->View().OverviewOn = false;
        applyPanels(QString());
    });
}

}  // namespace korvalen
