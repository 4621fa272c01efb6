#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

#include "core/BarsTable.h"
#include "core/MainLayout.h"
#include "foundation/CommandRegistry.h"
#include "foundation/InteractionSwitch.h"
#include "foundation/Progress.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace engine {
class Map;
}

namespace korvalen {

class clsZooms;
class FeatureSearch;
class SelectionDrawing;
class SelectionModel;
class MapController;
class MapViewQueries;
class clsSplitter;
class ProjectDocument;
class RasterDescriptions;
class RenderingCommands;
class LabelCommands;
class TableWindows;
class PropertiesCommands;
class TipCommands;
class InfoWindow;
class UserInteraction;
struct LayerRecord;

// The main window of the viewer: the rebar with the menu bar and the two
// toolbars and the scale box at the top, the status bar at the bottom, the
// layer manager with the overview map and the logo on the left of a split
// bar, and the main map on the right. It builds its menus, popup menus and
// toolbars from BarsTable, runs every command key through RunCommand, keeps
// the map controller (MapController, with the extent history), and lays
// its client area out with ComputeLayout whenever its size, the split bar or
// a panel switch changes.
//
// Child controls carry the names other code finds them by: "Mapa",
// "mapVista", "grdGestor", "stBar", "cboEscala", "picSplitV", "picVista",
// "picLogoCont", "picLogo", "picFons", "pbPpal", "btnCancel", "rbPpal",
// "tlbMenu", "tlbEines", "tlbEines2", "tlbEscala".
class frmPpal : public QMainWindow, public Progress {
    Q_OBJECT

public:
    explicit frmPpal(QWidget* parent = nullptr);
    ~frmPpal() override;

    // Everything the window asks of the person at the screen; tests and
    // picture runs put a ScriptedInteraction in its place (nullptr restores
    // the widgets).
    UserInteraction& Interaction() { return interaction_; }
    void SetInteraction(std::unique_ptr<UserInteraction> interaction);
    // The command keys of the window and what each one does.
    CommandRegistry& Commands() { return commands_; }
    // The manual "ajuda.pdf" that the command "help" opens for a program in
    // `programFolder`, or "" when there is none: beside the program (the
    // build tree), else in the installed data folder ../share/korvalen;
    // in each, the manual of the language in use (a folder "ca", "es", "eu"
    // or "en") before the one of the folder itself.
    static QString HelpFile(const QString& programFolder, int language);

    // Runs one command key (menus, popups, toolbar buttons and other code).
    void RunCommand(const QString& key);
    // A popup-menu entry: the map popup's "arrow", "zoomin" and "zoomout"
    // act at the clicked map position, "info" and "hotlink" toggle their
    // button first; other entries run their command.
    void RunPopupCommand(const QString& popup, const QString& key);
    // The project-name question of "new" and "name".
    void AskProjectName();

    // Status bar.
    void ShowStatusMessage(const QString& text, const QString& imageKey = QString());
    // The selection's count on the status bar; without arguments, of an
    // empty selection.
    void ShowSelectionMessage();
    void ShowSelectionMessage(int count, const QString& layer);
    void ShowProgress(int min, int max);
    void SetProgress(int value);
    void SetBusy(bool flag);
    // The long operations' view of the bar, the Cancel button and the busy state.
    void BeginProgress(int maximum) override;
    void StepProgress(int value, const QString& message) override;
    bool CancelRequested() const override;
    void EndProgress() override;
    QString StatusMessage() const;
    QString StatusImageKey() const { return statusImageKey_; }
    QString CoordinatesText() const;

    // Menus and toolbars.
    void EnableProjectCommands(bool flag);
    void EnableSelectionExport(bool flag);
    void RetranslateBars();
    void RefreshRecentMenu();
    // Menu entry, popup entry (popup "mapa" or "gestor") and toolbar button by key.
    QAction* MenuItem(const QString& key) const;
    QAction* PopupItem(const QString& popup, const QString& key) const;
    QAction* Button(const QString& key) const;
    QMenu* Popup(const QString& popup) const;
    QMenu* SubMenu(const QString& key) const;
    bool ButtonPressed(const QString& key) const;
    void SetButtonPressed(const QString& key, bool pressed);
    // Sets the caption from the session's project name.
    void UpdateCaption();

    // Layout.
    void ModificarTamany();
    LayoutInput CurrentLayoutInput() const;
    int SplitLeft() const { return splitLeft_; }
    void SetSplitLeft(int twips) { splitLeft_ = twips; }
    double TwipsPerPixel() const;

    // Parts.
    engine::Map* Mapa() const { return mapa_; }
    engine::Map* MapVista() const { return mapVista_; }
    QWidget* LayerManager() const { return grdGestor_; }
    QComboBox* ScaleBox() const { return cboEscala_; }
    MapController& Tools() const { return *tools_; }
    // The selection and the searches of the selection and hyperlink tools.
    SelectionModel& Selection() const { return *selection_; }
    // The open project.
    ProjectDocument& Document() const { return *document_; }
    // The map tips and their command.
    TipCommands& Tips() const { return *tips_; }
    // The description tables of the project's image layers.
    RasterDescriptions& Descriptions() const { return *descriptions_; }
    clsZooms& Zooms() const;
    QStatusBar* StatusBar() const { return stBar_; }

    // Lets the maps finish any drawing in progress, so that the window shows
    // the current view (a picture of the window is taken right after).
    void FinishDrawing();

    // Start-up: the command-line project is opened once the window is up.
    void OpenCommandLineProject();
    // Files and folders handled as if dropped on the main map.
    void AddPaths(const QStringList& paths) { AddDroppedFiles(paths); }

signals:
    // The language changed and every text was set again.
    void Retranslated();
    // A message for the other running copies ("HOLA", "HOLA?", "ADEU").
    void TellCopies(const QString& verb);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildBars();
    void BuildStatusBar();
    void FitScaleBand();
    void WireMaps();
    void WireProject();
    void WireSelection();
    void OnZoomsRefresh();
    void PlaceStatusControls();
    void ApplyLayout(const LayoutResult& layout);
    void UpdateMinimumSize();
    void RegisterCommands();
    void RegisterProjectCommands();
    void RegisterViewCommands();
    void RegisterSelectionCommands();
    void RegisterToolsCommands();
    void RegisterUnbuiltCommands();
    void RunRecentProject(int n);
    void SelectionModeCommand(const QString& key);
    void SelectionToolCommand(const QString& key);
    void InfoCommand();
    void SelectCommand();
    void HotlinkCommand();
    void FullViewCommand();
    void ShowLayersCommand();
    void ZjkCommand();
    void SaveBmpCommand();
    void SaveEmfCommand();
    void CopyCommand(int exportType);
    void Import71Command();
    void HelpCommand();
    void Notice(const QString& text);
    void NotAvailable();
    QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon = QMessageBox::Question);
    QString OpenFileDialog(const QString& title, const QString& filter, const QString& initial);
    // A save dialog; a chosen name without extension gets `defaultExtension`.
    QString SaveFileDialog(const QString& title, const QString& filter, const QString& initial,
                           const QString& defaultExtension = QString());
    void ScaleBoxChosen(const QString& text);
    void AddDroppedFiles(const QStringList& files);
    // Pieces that belong to the layer registry and the project file.
    QWidget* CreateLayerManager(QWidget* parent);
    QString LayerDisplayName(const QString& layer) const;
    bool ConfirmCloseProject();
    void CloseCurrentProject();
    bool ActiveLayerIsVector() const;
    void PrepareManagerMenu(const LayerRecord* layer);
    // Stops listening to the document and empties it while the map still exists.
    void ReleaseProject();

    InteractionSwitch interaction_;
    CommandRegistry commands_;
    std::unique_ptr<ProjectDocument> document_;
    std::unique_ptr<RasterDescriptions> descriptions_;
    std::vector<BarEntry> table_;
    QHash<QString, QAction*> menuItems_;
    QHash<QString, QMenu*> subMenus_;
    QHash<QString, QMenu*> popups_;
    QHash<QString, QHash<QString, QAction*>> popupItems_;
    QHash<QString, QAction*> buttons_;
    QList<QPair<QAction*, int>> translatedActions_;   // action, text id
    QList<QPair<QAction*, QString>> shortcutLabels_;  // popup entries with a "+" / "-" label
    QString checkedSelectionMode_ = QStringLiteral("selmode1");
    QString statusImageKey_;

    QWidget* client_ = nullptr;
    QWidget* rbPpal_ = nullptr;
    QMenuBar* tlbMenu_ = nullptr;
    QToolBar* tlbEines_ = nullptr;
    QToolBar* tlbEines2_ = nullptr;
    QWidget* tlbEscala_ = nullptr;
    QLabel* lblEscala_ = nullptr;
    QComboBox* cboEscala_ = nullptr;
    QToolButton* selectButton_ = nullptr;
    QWidget* grdGestor_ = nullptr;
    QFrame* picSplitV_ = nullptr;
    QFrame* picVista_ = nullptr;
    QFrame* picLogoCont_ = nullptr;
    QLabel* picLogo_ = nullptr;
    QFrame* picFons_ = nullptr;
    engine::Map* mapa_ = nullptr;
    engine::Map* mapVista_ = nullptr;
    QStatusBar* stBar_ = nullptr;
    QLabel* coordPanel_ = nullptr;
    QLabel* helpIcon_ = nullptr;
    QLabel* helpPanel_ = nullptr;
    QProgressBar* pbPpal_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    std::unique_ptr<MapViewQueries> mapQueries_;
    std::unique_ptr<MapController> tools_;
    std::unique_ptr<SelectionModel> selection_;
    std::unique_ptr<FeatureSearch> featureSearch_;
    std::unique_ptr<SelectionDrawing> selectionDrawing_;
    std::unique_ptr<clsSplitter> cSplitV_;
    std::unique_ptr<RenderingCommands> rendering_;
    std::unique_ptr<LabelCommands> labels_;
    std::unique_ptr<TableWindows> tables_;
    std::unique_ptr<PropertiesCommands> properties_;
    std::unique_ptr<TipCommands> tips_;
    std::unique_ptr<InfoWindow> info_;
    int splitLeft_ = 2200;
    bool progressShown_ = false;
    int minHeightTwips_ = 0;
    bool closing_ = false;
    bool closeWhenIdle_ = false;  // a close asked while Busy
};

// Main window caption: text 3 (no project name) or text 5 with the name, and " LT".
QString MainCaption(const QString& projectName, bool named);

// The command line's project path, absolute against the program's folder,
// or "": the text from the first non-quote character to the next quote. A
// relative path that names no file there but one in the current folder gives
// that file.
QString ParseCommandLine(const QString& arguments, const QString& programFolder);

}  // namespace korvalen
