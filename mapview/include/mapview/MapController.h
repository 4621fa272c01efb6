#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "engine/Shapes.h"

class QKeyEvent;
class QLocale;

namespace engine {
class Map;
class Layer;
}  // namespace engine

namespace korvalen {

// What the map tools ask of the main window and of the subsystems around the
// maps. Hooks left empty do nothing (or answer nothing).
struct MapViewHooks {
    // Message panel "help" of the status bar, with an icon key ("" for none).
    std::function<void(const QString& text, const QString& imageKey)> ShowStatusMessage;
    // Panel "coord" of the status bar.
    std::function<void(const QString& text)> ShowCoordinates;
    // Text of the scale box.
    std::function<void(const QString& text)> ShowScale;
    // Pressed state of a toolbar button.
    std::function<void(const QString& key, bool pressed)> SetButtonPressed;
    // The scale-range rule over every layer at `Session().CurrentScale`.
    std::function<void()> ApplyScaleVisibility;
    // The value of the queryable value raster at a map point, if any.
    std::function<std::optional<QString>(double x, double y)> ReadRasterValue;
    // Feature search of the selection and hyperlink tools (control twips,
    // tool code, add to the selection).
    std::function<void(double x, double y, int tool, bool add)> FeatureSearch;
    // The map's right-button menu at a screen position.
    std::function<void(const QPoint& globalPos)> ShowMapMenu;
    // The information tool is switched off: unload the information window.
    std::function<void()> InformationOff;
    // Mouse position for the map tips (control twips).
    std::function<void(double x, double y)> TipMouseMove;
    // Before layer i of the main map is drawn (label heights, ECW images).
    std::function<void(int index)> BeforeLayerDraw;
    // After a full redraw of the main map: selection on top, views of the
    // synchronised copies.
    std::function<void()> AfterMapDrawn;
    // The overview was switched on or off: lay the window out again.
    std::function<void()> OverviewChanged;
    // A layer for the overview made from the main map's layer `name`
    // (nullptr when there is none or it cannot be opened).
    std::function<std::unique_ptr<engine::Layer>(const QString& name)> OverviewLayerFor;
    // Extent of the current selection; nothing when it is empty.
    std::function<std::optional<engine::Rectangle>()> SelectionExtent;
    // Redraw of the layer manager.
    std::function<void()> RefreshLayerManager;
};

// The map tools and map events of the main map `Mapa` and the overview map
// `mapVista`: the current tool and what a left click does with it, the status
// bar read-outs while the mouse moves, the keypad zoom, the current scale with
// the scale-range rule, the zoom commands and the overview with its frame.
// It keeps `Session().CurrentTool`, `CurrentScale`, `OverviewOn` and
// `OverviewLayer` up to date. Control coordinates are twips, as the map
// control reports them.
class MapController : public QObject {
    Q_OBJECT

public:
    MapController(engine::Map* mapa, engine::Map* vista, MapViewHooks hooks,
                  QObject* parent = nullptr);

    MapViewHooks& Hooks() { return hooks_; }

    void SetTool(int code);
    void SetSelectionTool(const QString& key);
    void ToolClick(double x, double y, int code);

    void UpdateScale();
    void ZoomToScale(double n);
    // Scales the current extent about its centre, then UpdateScale.
    void ZoomBy(double factor);
    void ZoomFullExtent();
    void ZoomActiveLayer(const QString& layerName);
    void ZoomSelection();
    void PanToSelection();
    void RefreshMap();
    // Map popup "zoomin" at the last mouse-down position.
    void PopupZoomIn();
    // Map popup "arrow" / "zoomout" at the last mouse-down position.
    void PopupToolClick(int code);
    // The keypad keys: true when the key was handled (107 "+", 109 "-").
    bool KeypadZoom(int keyCode, bool modifierHeld);
    bool HandleKey(const QKeyEvent& event);

    bool ShowOverview(const QString& name);
    void SwitchOverviewOff();

    // The last mouse-down position (twips).
    double LastDownX() const { return downX_; }
    double LastDownY() const { return downY_; }

    // Text of the coordinate panel for a map point (X and Y floored).
    static QString CoordinateText(double x, double y);
    // An area in square metres as hectares in the pattern "0.###" with the
    // locale's decimal separator and no group separators.
    static QString HectaresText(double squareMetres, const QLocale& locale);

    // Map events, public so that tests can drive them directly.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void VistaMouseDown(int button, int shift, double x, double y);
    void VistaAfterLayerDraw(int index);

private:
    void ApplyExtent(engine::Rectangle extent);
    void StatusMessage(const QString& text, const QString& imageKey);

    QPointer<engine::Map> mapa_;
    QPointer<engine::Map> vista_;
    MapViewHooks hooks_;
    double downX_ = 0.0;
    double downY_ = 0.0;
    std::optional<engine::Point> downPoint_;
};

}  // namespace korvalen
