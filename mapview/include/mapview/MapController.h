#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "engine/Shapes.h"
#include "mapview/ViewState.h"

class QKeyEvent;
class QLocale;
class QPainter;

namespace engine {
class Map;
class Layer;
struct MapMouseEvent;
}  // namespace engine

namespace korvalen {

class MapTool;
class MapViewQueries;
class clsZooms;

// The map tools and map events of the main map `Mapa` and the overview map `mapVista`: the
// current tool (a MapTool) and what the mouse does on the map with it, the status-bar read-outs
// while the mouse moves, the keyboard and wheel navigation, the current scale with the scale
// box, the zoom commands, the extent history and the overview with its frame. It owns the view
// state (ViewState) and the extent history (clsZooms).
//
// The maps report mouse events in map coordinates; the controller never sees the control's own
// units. News for the window goes out as signals; what it must ask goes through the
// MapViewQueries given at construction (none: no raster values, no selection, no overview).
class MapController : public QObject {
    Q_OBJECT

public:
    MapController(engine::Map* mapa, engine::Map* vista, MapViewQueries* queries = nullptr,
                  QObject* parent = nullptr);
    ~MapController() override;

    ViewState& View() { return view_; }
    // Another answerer of the controller's questions (nullptr: none); the owner keeps it alive.
    void SetQueries(MapViewQueries* queries) { queries_ = queries; }
    // The scale last computed by UpdateScale and the layer shown in the overview ("" for none).
    double CurrentScale() const;
    QString OverviewLayer() const;
    const ViewState& View() const { return view_; }
    clsZooms& Zooms() const { return *zooms_; }
    // The main map; nullptr once it is gone.
    engine::Map* Mapa() const;
    MapTool& Tool() const { return *tool_; }

    // Makes `code` the current tool (its pointer shows on the map). Leaving the selection tools
    // releases the buttons "info" and "select" and switches the information tool off.
    void SetTool(int code);
    // A tool chosen from its toolbar button `buttonKey`: the tool, the button pressed, the tool's
    // pointer on the map.
    void ChooseTool(const QString& buttonKey, int code);
    // The selection tool of a key ("selpunt" ... "selline"); any key shows the selection pointer.
    void SetSelectionTool(const QString& key);

    void UpdateScale();
    void ZoomToScale(double n);
    // Scales the current extent about its centre, then UpdateScale.
    void ZoomBy(double factor);
    // Scales the current extent about a map point, which stays where it is on the control; then
    // UpdateScale.
    void ZoomAbout(const engine::Point& fixed, double factor);
    // Moves the view by a fraction of its width and height (positive: east and north).
    void PanBy(double widthFraction, double heightFraction);
    void ZoomFullExtent();
    void ZoomActiveLayer(const QString& layerName);
    void ZoomSelection();
    void PanToSelection();
    void RefreshMap();
    // The map menu's "zoomin", "arrow" and "zoomout" at the last right-button press.
    void PopupZoomIn();
    void PopupToolClick(int code);
    // Keys of the whole window: the keypad "+" and "-" zoom about the centre by 1.2, or by 2 with
    // Shift, Ctrl or Alt. True when the key was used.
    bool HandleKey(const QKeyEvent& event);
    // Keys pressed on the map itself: the current tool's first, then the arrows pan a quarter of
    // the view and "+" ("=") and "-" zoom like the keypad.
    bool HandleMapKey(const QKeyEvent& event);

    bool ShowOverview(const QString& name);
    void SwitchOverviewOff();

    // Text of the coordinate panel for a map point (X and Y floored).
    static QString CoordinateText(double x, double y);
    // An area in square metres as hectares in the pattern "0.###" with the locale's decimal
    // separator and no group separators.
    static QString HectaresText(double squareMetres, const QLocale& locale);
    // A whole number as text; values that are not finite or too large give "0".
    static QString WholeText(double value);

    // For the tools: the extent becomes `extent` (an empty one is ignored), then UpdateScale.
    void ApplyExtent(const engine::Rectangle& extent);
    // For the tools: scales the extent about its centre by `factor`, then centres on `p`.
    void ZoomAndCentre(double factor, const engine::Point& p);
    void ShowStatus(const QString& text, const QString& imageKey);
    void EmitShape(const engine::Shape& shape, int tool, Qt::KeyboardModifiers modifiers);

signals:
    // The "help" panel of the status bar, with its picture key ("" for none).
    void statusMessage(const QString& text, const QString& imageKey);
    // The "coord" panel: coordinates under the pointer, and the raster value when there is one.
    void coordinatesChanged(const QString& text);
    // The scale was computed again (0 while no layer is shown); the scale-range rule follows it.
    void scaleChanged(double scale);
    // The pressed state of a toolbar button follows the tool.
    void buttonPressedChanged(const QString& key, bool pressed);
    void toolChanged(int code);
    // The right button was pressed on a map that holds layers.
    void mapMenuRequested(const QPoint& globalPos);
    // The information tool was switched off while its window was open.
    void informationOff();
    // A selection or hyperlink tool drew its search shape.
    void shapeDrawn(const engine::Shape& shape, int tool, Qt::KeyboardModifiers modifiers);
    // After a full redraw of the main map (the selection goes on top, other copies follow).
    void afterMapDrawn();
    // The overview was switched on or off: the window lays itself out again.
    void overviewChanged();
    // The map was redrawn on request; the layer manager follows.
    void mapRefreshed();

private:
    void MouseDown(const engine::MapMouseEvent& event);
    void MouseMove(const engine::MapMouseEvent& event);
    void MouseUp(const engine::MapMouseEvent& event);
    void DoubleClick(const engine::MapMouseEvent& event);
    void Wheel(const engine::MapMouseEvent& event, double steps);
    void PaintOverlay(QPainter* painter);
    void KeyDown(QKeyEvent* event);
    void AfterLayerDraw(int index);
    void VistaMouseDown(const engine::MapMouseEvent& event);
    void VistaAfterLayerDraw(int index);
    bool KeypadZoom(int key, Qt::KeyboardModifiers modifiers);

    QPointer<engine::Map> mapa_;
    QPointer<engine::Map> vista_;
    MapViewQueries* queries_;
    ViewState view_;
    std::unique_ptr<clsZooms> zooms_;
    std::unique_ptr<MapTool> tool_;
    // Where the right button was last pressed, for the map menu.
    QPointF menuPixel_;
};

}  // namespace korvalen
