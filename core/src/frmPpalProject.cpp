// The main window's ties to the map tools, the project document, the layer
// manager and the project file.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>

#include "core/Icons.h"
#include "core/ShellServices.h"
#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "engine/ImageLayer.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/Messages.h"
#include "foundation/RecentDocuments.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "mapview/MapController.h"
#include "mapview/clsZooms.h"
#include "project/AddLayers.h"
#include "project/LayerManagerModel.h"
#include "project/LayerSettings.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/grdGestor.h"

namespace korvalen {

namespace {

// A copy of a main-map layer for the overview map, opened from the same file.
std::unique_ptr<engine::Layer> OverviewLayer(const ProjectDocument& document, const QString& name) {
    const LayerRecord* record = document.FindLayer(name);
    const engine::Layer* source = record != nullptr ? record->layer : nullptr;
    if (source == nullptr) {
        return nullptr;
    }
    const QString dataSource = DataSourceText(record->file, record->cadType);
    if (dataSource.isEmpty()) {
        return nullptr;
    }
    std::unique_ptr<engine::Layer> layer;
    if (LayerFileKindOf(record->file) == LayerFileKind::Image) {
        layer = std::make_unique<engine::ImageLayer>();
    } else {
        auto vector = std::make_unique<engine::MapLayer>();
        if (const auto* mainLayer = dynamic_cast<const engine::MapLayer*>(source)) {
            vector->Symbol = mainLayer->Symbol;
            vector->Renderer = mainLayer->Renderer;
        }
        layer = std::move(vector);
    }
    if (!layer->SetFile(dataSource.toStdString())) {
        return nullptr;
    }
    layer->Name = source->Name;
    return layer;
}

}  // namespace

// What the project code asks the user, shown by the window's own dialogs
// (which tests replace through ShellDialogs).
class frmPpal::ProjectInteraction : public UserInteraction {
public:
    explicit ProjectInteraction(frmPpal& window) : window_(window) {}

    void Notice(const QString& text) override { window_.Notice(text); }
    void NotAvailable() override { window_.NotAvailable(); }
    QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override {
        return window_.Ask(text, title, buttons, icon);
    }
    QString Input(const QString& prompt, const QString& title, const QString& value) override {
        return window_.dialogs_.Input ? window_.dialogs_.Input(prompt, title, value)
                                      : InputText(prompt, title, value);
    }
    QString OpenFile(const QString& title, const QString& filter, const QString& initial) override {
        return window_.OpenFileDialog(title, filter, initial);
    }
    QStringList OpenFiles(const QString& title, const QString& filter,
                          const QString& initial) override {
        if (window_.dialogs_.OpenFile) {
            const QString file = window_.dialogs_.OpenFile(title, filter, initial);
            return file.isEmpty() ? QStringList() : QStringList{file};
        }
        return QFileDialog::getOpenFileNames(&window_, title, initial, filter);
    }
    QString SaveFile(const QString& title, const QString& filter, const QString& initial,
                     const QString& defaultExtension) override {
        return window_.SaveFileDialog(title, filter, initial, defaultExtension);
    }
    int Exec(QDialog& dialog) override { return dialog.exec(); }

private:
    frmPpal& window_;
};

QWidget* frmPpal::CreateLayerManager(QWidget* parent) {
    document_ = std::make_unique<ProjectDocument>(mapa_);
    interaction_ = std::make_unique<ProjectInteraction>(*this);
    auto* manager = new grdGestor(*document_, parent);
    manager->setObjectName(QStringLiteral("grdGestor"));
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

void frmPpal::SetInteraction(std::unique_ptr<UserInteraction> interaction) {
    if (interaction) {
        interaction_ = std::move(interaction);
    }
}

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
    return record != nullptr ? record->displayName : QString();
}

bool frmPpal::ConfirmCloseProject() {
    // A save that fails keeps the project open, so nothing the user asked to
    // keep is lost.
    return QuerySaveChanges(*document_, *interaction_);
}

void frmPpal::CloseCurrentProject() {
    CloseProject(*document_);
}

bool frmPpal::ActiveLayerIsVector() const {
    const LayerRecord* active = document_->ActiveLayer();
    return active != nullptr && active->layer != nullptr &&
           active->layer->LayerType() == static_cast<int>(engine::LayerKind::Vector);
}

void frmPpal::AddDroppedFiles(const QStringList& files) {
    korvalen::AddDroppedFiles(*document_, *interaction_, files);
}

void frmPpal::WireMaps() {
    MapViewHooks hooks;
    hooks.ShowStatusMessage = [this](const QString& text, const QString& key) {
        ShowStatusMessage(text, key);
    };
    hooks.ShowCoordinates = [this](const QString& text) { coordPanel_->setText(text); };
    hooks.ShowScale = [this](const QString& text) {
        const QSignalBlocker quiet(cboEscala_);
        cboEscala_->setEditText(text);
    };
    hooks.SetButtonPressed = [this](const QString& key, bool pressed) {
        SetButtonPressed(key, pressed);
    };
    hooks.ApplyScaleVisibility = [this] { document_->ApplyScale(Session().CurrentScale); };
    hooks.ReadRasterValue = [this](double x, double y) -> std::optional<QString> {
        LayerRecord* raster = document_->QueryableRaster();
        if (raster == nullptr) {
            return std::nullopt;
        }
        const auto value = ReadValueAt(*raster, x, y);
        if (!value) {
            return std::nullopt;
        }
        return QString::number(*value, 'g', 15);
    };
    hooks.FeatureSearch = [](double x, double y, int tool, bool add) {
        // The feature search belongs to the selection model.
        if (Services().FeatureSearch) {
            Services().FeatureSearch(x, y, tool, add);
        }
    };
    hooks.ShowMapMenu = [this](const QPoint& globalPos) {
        if (QMenu* menu = Popup(kMapPopup)) {
            menu->popup(globalPos);
        }
    };
    hooks.InformationOff = [] {
        if (Services().HideInformation) {
            Services().HideInformation();
        }
    };
    hooks.TipMouseMove = [](double x, double y) {
        if (Services().TipMouseMove) {
            Services().TipMouseMove(x, y);
        }
    };
    hooks.BeforeLayerDraw = [](int index) {
        if (Services().BeforeLayerDraw) {
            Services().BeforeLayerDraw(index);
        }
    };
    hooks.AfterMapDrawn = [] {
        if (Services().DrawSelection) {
            Services().DrawSelection();
        }
        if (Services().ViewChanged) {
            Services().ViewChanged();
        }
    };
    hooks.OverviewChanged = [this] {
        document_->Panels().overviewLayer = Session().OverviewLayer;
        ModificarTamany();
    };
    hooks.OverviewLayerFor = [this](const QString& name) {
        return OverviewLayer(*document_, name);
    };
    hooks.SelectionExtent = []() -> std::optional<engine::Rectangle> {
        if (Services().SelectionExtent) {
            return Services().SelectionExtent();
        }
        return std::nullopt;
    };
    hooks.RefreshLayerManager = [this] { grdGestor_->update(); };
    tools_ = std::make_unique<MapController>(mapa_, mapVista_, std::move(hooks));

    connect(mapa_, &engine::Map::DragOver, this,
            [](const QStringList& files, bool* accept) { *accept = !files.isEmpty(); });
    connect(mapa_, &engine::Map::DragDrop, this,
            [this](const QStringList& files) { AddDroppedFiles(files); });
}

void frmPpal::ReleaseProject() {
    if (!document_) {
        return;
    }
    document_->disconnect(this);
    document_->ClearLayers();
    Session().SelectionLayer.clear();
}

void frmPpal::WireProject() {
    ProjectDocument* document = document_.get();
    const auto selectPointer = [this] {
        RunCommand(QStringLiteral("arrow"));
        SetButtonPressed(QStringLiteral("arrow"), true);
    };
    const auto clearSelectionOf = [](const LayerRecord* record) {
        SessionState& session = Session();
        if (!session.SelectionLayer.isEmpty() &&
            session.SelectionLayer.compare(record->id, Qt::CaseInsensitive) == 0 &&
            Services().ClearSelection) {
            Services().ClearSelection();
        }
    };
    const auto applyPanels = [this] {
        SessionState& session = Session();
        SetButtonPressed(QStringLiteral("showlayers"), session.LayerManagerOn);
        const QString overview = session.OverviewLayer;
        session.OverviewOn = !overview.isEmpty() && tools_->ShowOverview(overview);
        ModificarTamany();
    };
    connect(document, &ProjectDocument::statusMessage, this,
            [this](const QString& text, const QString& key) { ShowStatusMessage(text, key); });
    connect(document, &ProjectDocument::identityChanged, this, [this] {
        const QString path = document_->Path();
        if (!path.isEmpty() && RecentProjects().Add(path)) {
            RefreshRecentMenu();
        }
        UpdateCaption();
        // A closing window has said goodbye; greeting again would put it
        // back in the other copies' lists.
        if (!closing_ && Services().TellCopies) {
            Services().TellCopies(QStringLiteral("HOLA"));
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
                    Session().OverviewLayer = document_->Panels().overviewLayer;
                    applyPanels();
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
        cZooms_->Clear();
        OnZoomsRefresh();
        EnableProjectCommands(false);
        selectPointer();
        SessionState& session = Session();
        session.OverviewLayer.clear();
        session.SelectionLayer.clear();
        session.OverviewOn = false;
        applyPanels();
    });
    connect(document, &ProjectDocument::layerRemoving, this,
            [clearSelectionOf](LayerRecord* record) {
                clearSelectionOf(record);
                SessionState& session = Session();
                if (session.SelectionLayer.compare(record->id, Qt::CaseInsensitive) == 0) {
                    session.SelectionLayer.clear();
                }
            });
    connect(document, &ProjectDocument::visibilitySwitched, this,
            [this, clearSelectionOf](LayerRecord* record) {
                clearSelectionOf(record);
                if (Session().TipsOn) {
                    Session().TipsOn = false;
                    SetButtonPressed(QStringLiteral("tip"), false);
                    if (Services().MapTips) {
                        Services().MapTips(false);
                    }
                }
            });
    Services().SaveProject = [this](bool saveAs) {
        return SaveProjectCommand(*document_, *interaction_, saveAs);
    };
}

}  // namespace korvalen
