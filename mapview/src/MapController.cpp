/*
 * Connects a main map, an optional overview map and the active tool object. The constructor wires
 * the main map's mouse, key, paint and draw signals to handlers that forward gestures to the
 * current MapTool, and the overview's press and draw signals to handlers that recentre the main
 * map and outline its extent there. Zoom methods pass new extents through ApplyExtent so the
 * stored scale and scaleChanged follow them, while panning and centring leave the scale alone. A
 * clsZooms object follows the main map's redraws to keep a zoom history, and the controller
 * reports to the shell only through emitted signals.
 */
#include "mapview/MapController.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include <cmath>

#include "engine/Layer.h"
#include "engine/Map.h"
#include "engine/MapMouseEvent.h"
#include "engine/Symbol.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "mapview/MapTools.h"
#include "mapview/MapViewQueries.h"
#include "mapview/Scale.h"
#include "mapview/clsZooms.h"
#include "mapview/tools/MapTool.h"

namespace korvalen {

namespace {

// Wheel and arrow-key steps: one wheel notch zooms like the keypad's "+" and an arrow moves
// the view by a quarter.
constexpr double kStepZoom = 1.2;
constexpr double kArrowStep = 0.25;

}  // namespace

MapController::MapController(engine::Map* mapa, engine::Map* vista, MapViewQueries* queries,
                             QObject* parent)
    : QObject(parent),
      mapa_(mapa),
      vista_(vista),
      queries_(queries),
      zooms_(std::make_unique<clsZooms>()) {
    // Every handler dereferences tool_ without a check, so a tool must exist from construction on;
    // the arrow tool is the initial one.
    tool_ = MakeMapTool(*this, ToolArrow);
    zooms_->SetMap(mapa);
    if (mapa != nullptr) {
        connect(mapa, &engine::Map::MouseDown, this, &MapController::MouseDown);
        connect(mapa, &engine::Map::MouseMove, this, &MapController::MouseMove);
        connect(mapa, &engine::Map::MouseUp, this, &MapController::MouseUp);
        connect(mapa, &engine::Map::DblClick, this, &MapController::DoubleClick);
        connect(mapa, &engine::Map::Wheel, this, &MapController::Wheel);
        connect(mapa, &engine::Map::KeyDown, this, &MapController::KeyDown);
        connect(mapa, &engine::Map::PaintOverlay, this, &MapController::PaintOverlay);
        connect(mapa, &engine::Map::AfterLayerDraw, this, &MapController::AfterLayerDraw);
    }
    if (vista != nullptr) {
        connect(vista, &engine::Map::MouseDown, this, &MapController::VistaMouseDown);
        connect(vista, &engine::Map::AfterLayerDraw, this, &MapController::VistaAfterLayerDraw);
    }
}

MapController::~MapController() {
    // Drops the history's AfterLayerDraw connection before the history object is destroyed with
    // this controller.
    zooms_->SetMap(nullptr);
}

engine::Map* MapController::Mapa() const {
    return mapa_.data();
}

double MapController::CurrentScale() const {
    return view_.CurrentScale;
}

QString MapController::OverviewLayer() const {
    return view_.OverviewLayer;
}

void MapController::ShowStatus(const QString& text, const QString& imageKey) {
    emit statusMessage(text, imageKey);
}

void MapController::EmitShape(const engine::Shape& shape, int tool,
                              Qt::KeyboardModifiers modifiers) {
    emit shapeDrawn(shape, tool, modifiers);
}

// ---- Tools --------------------------------------------------------------------------------

void MapController::SetTool(int code) {
    // The previous tool's button is released, or pressed again when the same code is chosen; tools
    // without their own button give an empty key and no signal.
    const QString button = ToolButtonKey(view_.CurrentTool);
    if (!button.isEmpty()) {
        emit buttonPressedChanged(button, view_.CurrentTool == code);
    }
    // Choosing any non-selection tool also releases the info and select buttons and turns
    // information mode off in the session.
    if (!IsSelectionTool(code)) {
        emit buttonPressedChanged(QStringLiteral("info"), false);
        emit buttonPressedChanged(QStringLiteral("select"), false);
        // The information window and its switch belong to the shell's panels.
        SessionState& session = Session();
        session.InfoOn = false;
        if (session.InfoWindowOpen) {
            emit informationOff();
        }
    }
    view_.CurrentTool = code;
    // The old tool is deactivated before its replacement is made, and the new one is activated
    // only after it is stored in tool_.
    tool_->Deactivate();
    tool_ = MakeMapTool(*this, code);
    tool_->Activate();
    emit toolChanged(code);
}

void MapController::ChooseTool(const QString& buttonKey, int code) {
    SetTool(code);
    // Pressed after SetTool, which may just have released buttons, so the chosen button ends up
    // down.
    emit buttonPressedChanged(buttonKey, true);
    if (engine::Map* map = mapa_.data()) {
        map->SetMousePointer(ToolPointer(code));
    }
}

void MapController::SetSelectionTool(const QString& key) {
    if (const auto code = SelectionToolCode(key)) {
        SetTool(*code);
    }
    // All selection tools share one pointer in the tool table, so the pointer of ToolSelPunt
    // serves for any of them; it is set even when key names no selection tool.
    if (mapa_ != nullptr) {
        mapa_->SetMousePointer(ToolPointer(ToolSelPunt));
    }
}

// ---- Mouse and keys -----------------------------------------------------------------------

void MapController::MouseDown(const engine::MapMouseEvent& event) {
    engine::Map* map = mapa_.data();
    if (map == nullptr) {
        return;
    }
    // The press pixel is kept for both buttons; PopupZoomIn and PopupToolClick later turn it back
    // into map coordinates.
    menuPixel_ = event.pixel;
    if (event.button == Qt::RightButton) {
        // A right press while a gesture is in progress cancels it instead of opening the menu, and
        // the menu is offered only when the map has layers; other buttons than left and right are
        // ignored.
        if (tool_->Busy()) {
            tool_->Cancel();  // the right button abandons a gesture
        } else if (map->Layers().Count() > 0) {
            emit mapMenuRequested(QCursor::pos());
        }
        return;
    }
    if (event.button == Qt::LeftButton) {
        tool_->Press(event);
    }
}

void MapController::MouseMove(const engine::MapMouseEvent& event) {
    // Moves with the right button held are not passed to the tool and do not update the coordinate
    // text.
    if (mapa_ == nullptr || event.buttons.testFlag(Qt::RightButton)) {
        return;
    }
    tool_->Move(event);
    QString text = CoordinateText(event.map.X, event.map.Y);
    if (queries_ != nullptr) {
        // Text 1304, filled with the raster value, is appended only when the queries object
        // reports a value at that point.
        if (const auto value = queries_->RasterValueAt(event.map)) {
            text += GetText(1304, *value);
        }
    }
    emit coordinatesChanged(text);
}

void MapController::MouseUp(const engine::MapMouseEvent& event) {
    if (mapa_ != nullptr && event.button == Qt::LeftButton) {
        tool_->Release(event);
    }
}

void MapController::DoubleClick(const engine::MapMouseEvent& event) {
    if (mapa_ != nullptr && event.button == Qt::LeftButton) {
        tool_->DoubleClick(event);
    }
}

void MapController::Wheel(const engine::MapMouseEvent& event, double steps) {
    // A scale of 0 means no layers, so the wheel does nothing on an empty map. One notch forward
    // (steps 1) gives factor 1/1.2 ≈ 0.833 and zooms in, two back give 1.44; the point under the
    // cursor stays put.
    if (mapa_ == nullptr || !(CurrentScale() > 0.0) || !std::isfinite(steps) || steps == 0.0) {
        return;
    }
    ZoomAbout(event.map, std::pow(kStepZoom, -steps));
}

void MapController::KeyDown(QKeyEvent* event) {
    if (HandleMapKey(*event)) {
        event->accept();
    }
}

bool MapController::HandleMapKey(const QKeyEvent& event) {
    // Order matters: the tool sees keys first (VertexTool takes Enter), then keypad zoom, then
    // arrows and plain plus, equals and minus.
    if (tool_->Key(event.key(), event.modifiers())) {
        return true;
    }
    if (HandleKey(event)) {
        return true;
    }
    switch (event.key()) {
        case Qt::Key_Left:
            // Each arrow moves the view by a quarter of its size: with a width of 1000 map units,
            // Left shifts it by 250 units.
            PanBy(-kArrowStep, 0.0);
            return true;
        case Qt::Key_Right:
            PanBy(kArrowStep, 0.0);
            return true;
        case Qt::Key_Up:
            PanBy(0.0, kArrowStep);
            return true;
        case Qt::Key_Down:
            PanBy(0.0, -kArrowStep);
            return true;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
        case Qt::Key_Minus:
            return KeypadZoom(event.key(), event.modifiers());
        default:
            return false;
    }
}

bool MapController::HandleKey(const QKeyEvent& event) {
    // Only keys carrying the keypad modifier are handled here; the same keys from the main
    // keyboard reach the switch in HandleMapKey.
    if (!(event.modifiers() & Qt::KeypadModifier)) {
        return false;
    }
    return KeypadZoom(event.key(), event.modifiers());
}

bool MapController::KeypadZoom(int key, Qt::KeyboardModifiers modifiers) {
    // Any of Shift, Control or Alt makes the step 2 instead of 1.2; minus enlarges the extent
    // (zoom out), while plus and equals shrink it.
    const bool strong =
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
    const double f = strong ? 2.0 : kStepZoom;
    if (key == Qt::Key_Minus) {
        ZoomBy(f);
        return true;
    }
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
        ZoomBy(1.0 / f);
        return true;
    }
    return false;
}

void MapController::PaintOverlay(QPainter* painter) {
    if (painter != nullptr) {
        tool_->Paint(*painter);
    }
}

void MapController::AfterLayerDraw(int index) {
    // Only the notification for layer index 0 is acted on; other indices are ignored.
    if (index != 0) {
        return;
    }
    emit afterMapDrawn();
    // When the overview is on, it is redrawn so its extent mark follows the main map.
    if (view_.OverviewOn && vista_ != nullptr) {
        vista_->Refresh();
    }
}

// ---- Scale and zooms ----------------------------------------------------------------------

void MapController::UpdateScale() {
    engine::Map* map = mapa_.data();
    if (map == nullptr) {
        return;
    }
    // A scale of 0 marks "no scale known" for Wheel and ZoomToScale; ComputeScale receives the
    // extent width in map units and the map's width in twips, 1440 per inch.
    const double scale = map->Layers().Count() == 0
                             ? 0.0
                             : ComputeScale(map->Extent().Width(), map->WidthInches() * 1440.0);
    view_.CurrentScale = scale;
    emit scaleChanged(scale);
}

void MapController::ApplyExtent(const engine::Rectangle& extent) {
    // Empty extents are rejected before the map is touched, so the scale stays as it was.
    if (mapa_ == nullptr || extent.IsEmpty()) {
        return;
    }
    mapa_->SetExtent(extent);
    UpdateScale();
}

void MapController::ZoomAndCentre(double factor, const engine::Point& p) {
    engine::Map* map = mapa_.data();
    if (map == nullptr) {
        return;
    }
    // The extent is scaled first and then centred on p; centring after ApplyExtent keeps the scale
    // it already computed.
    engine::Rectangle extent = map->Extent();
    extent.ScaleRectangle(factor);
    ApplyExtent(extent);
    map->CenterAt(p.X, p.Y);
}

void MapController::ZoomToScale(double n) {
    engine::Map* map = mapa_.data();
    if (!(n > 0.0) || !(CurrentScale() > 0.0) || map == nullptr) {
        return;  // nothing to scale from while no scale is known
    }
    // The unrounded scale of the view, so that the typed scale is met exactly.
    const double exact = map->Extent().Width() * 100.0 / (2.54 * map->WidthInches());
    if (!(exact > 0.0) || !std::isfinite(exact)) {
        return;
    }
    ZoomBy(n / exact);
}

void MapController::ZoomBy(double factor) {
    if (mapa_ == nullptr || !(factor > 0.0) || !std::isfinite(factor)) {
        return;
    }
    engine::Rectangle extent = mapa_->Extent();
    extent.ScaleRectangle(factor);
    ApplyExtent(extent);
}

void MapController::ZoomAbout(const engine::Point& fixed, double factor) {
    if (mapa_ == nullptr || !(factor > 0.0) || !std::isfinite(factor) || !std::isfinite(fixed.X) ||
        !std::isfinite(fixed.Y)) {
        return;
    }
    const engine::Rectangle e = mapa_->Extent();
    // Each edge is moved toward or away from the fixed point by factor, so that point keeps its
    // place: Left 0, fixed X 100 and factor 0.5 give a new Left of 50.
    ApplyExtent(engine::Rectangle(
        fixed.X + (e.Left - fixed.X) * factor, fixed.Y + (e.Bottom - fixed.Y) * factor,
        fixed.X + (e.Right - fixed.X) * factor, fixed.Y + (e.Top - fixed.Y) * factor));
}

void MapController::PanBy(double widthFraction, double heightFraction) {
    engine::Map* map = mapa_.data();
    if (map == nullptr || map->Layers().Count() == 0) {
        return;
    }
    engine::Rectangle e = map->Extent();
    // PanBy needs layers and, unlike the zoom methods, does not call UpdateScale.
    e.Offset(e.Width() * widthFraction, e.Height() * heightFraction);
    map->SetExtent(e);  // the scale stays
}

void MapController::ZoomFullExtent() {
    if (mapa_ != nullptr) {
        ApplyExtent(mapa_->FullExtent());
    }
}

void MapController::ZoomActiveLayer(const QString& active) {
    engine::Map* map = mapa_.data();
    if (map == nullptr || active.isEmpty()) {
        return;
    }
    // An unknown layer id yields null and leaves the view as it is.
    const engine::Layer* layer = map->Layers().Item(active.toStdString());
    if (layer == nullptr) {
        return;
    }
    engine::Rectangle extent = layer->Extent();
    // The extent is enlarged by 5 percent so the layer sits inside a margin.
    extent.ScaleRectangle(1.05);
    ApplyExtent(extent);
}

void MapController::ZoomSelection() {
    if (queries_ == nullptr) {
        return;
    }
    // With nothing selected no extent comes back and the view stays.
    if (auto extent = queries_->SelectionExtent()) {
        extent->ScaleRectangle(1.05);
        ApplyExtent(*extent);
    }
}

void MapController::PanToSelection() {
    if (queries_ == nullptr || mapa_ == nullptr) {
        return;
    }
    if (const auto extent = queries_->SelectionExtent()) {
        const engine::Point centre = extent->Center();
        mapa_->CenterAt(centre.X, centre.Y);
    }
}

void MapController::RefreshMap() {
    if (mapa_ != nullptr) {
        mapa_->Refresh();
    }
    // mapRefreshed is emitted even when there is no map.
    emit mapRefreshed();
}

void MapController::PopupZoomIn() {
    if (mapa_ != nullptr) {
        // Halves the extent and centres on the point where the context menu was opened.
        ZoomAndCentre(0.5, mapa_->PixelToMap(menuPixel_));
    }
}

void MapController::PopupToolClick(int code) {
    engine::Map* map = mapa_.data();
    if (map == nullptr) {
        return;
    }
    const engine::Point p = map->PixelToMap(menuPixel_);
    // The arrow only centres on the menu point and zoom out doubles the extent around it; other
    // codes do nothing.
    if (code == ToolArrow) {
        map->CenterAt(p.X, p.Y);
    } else if (code == ToolZoomOut) {
        ZoomAndCentre(2.0, p);
    }
}

// ---- Texts --------------------------------------------------------------------------------

QString MapController::HectaresText(double squareMetres, const QLocale& locale) {
    // "0.###": no group separators, at most three decimals, trailing zeros dropped.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Example: 15000 square metres gives "1.500" and then "1.5", and 20000 gives "2" once the
    // trailing zeros and the point are dropped.
    QString text = plain.toString(squareMetres / 10000.0, 'f', 3);
    const QString point = plain.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(point)) {
            // The decimal point is a string, so its full length is chopped.
            text.chop(point.size());
        }
    }
    return text;
}

QString MapController::WholeText(double value) {
    // Values that are not finite or lie beyond the qint64 range show as "0", since casting them
    // would be undefined; the cast itself truncates toward zero.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18) {
        return QStringLiteral("0");
    }
    return QString::number(static_cast<qint64>(value));
}

QString MapController::CoordinateText(double x, double y) {
    // Flooring before WholeText rounds negative coordinates down: -3.2 shows as -4.
    return GetText(1303, WholeText(std::floor(x)), WholeText(std::floor(y)));
}

// ---- Overview -----------------------------------------------------------------------------

bool MapController::ShowOverview(const QString& name) {
    // The name is cleared first and stored again only on success, so every failed call leaves
    // OverviewLayer empty.
    view_.OverviewLayer.clear();
    engine::Map* vista = vista_.data();
    if (vista == nullptr || name.isEmpty() || queries_ == nullptr) {
        return false;
    }
    std::unique_ptr<engine::Layer> layer = queries_->OverviewLayerFor(name);
    if (!layer) {
        return false;
    }
    // The old overview layers are cleared only after a new layer has been obtained; if Add then
    // fails, the overview stays empty.
    vista->Layers().Clear();
    layer->Visible = true;
    if (!vista->Layers().Add(std::move(layer))) {
        return false;
    }
    // Full extent and current extent get the same layer extent, enlarged by 5 percent.
    engine::Rectangle extent = vista->Layers().Item(0)->Extent();
    extent.ScaleRectangle(1.05);
    vista->SetFullExtent(extent);
    vista->SetExtent(extent);
    vista->Refresh();
    view_.OverviewLayer = name;
    return true;
}

void MapController::SwitchOverviewOff() {
    view_.OverviewOn = false;
    view_.OverviewLayer.clear();
    emit overviewChanged();
}

void MapController::VistaMouseDown(const engine::MapMouseEvent& event) {
    // A right press on the overview switches it off; any other press recentres the main map on the
    // clicked point.
    if (event.button == Qt::RightButton) {
        SwitchOverviewOff();
        return;
    }
    if (mapa_ != nullptr) {
        mapa_->CenterAt(event.map.X, event.map.Y);
    }
}

void MapController::VistaAfterLayerDraw(int index) {
    engine::Map* vista = vista_.data();
    engine::Map* mapa = mapa_.data();
    if (index != 0 || vista == nullptr || mapa == nullptr) {
        return;
    }
    const engine::Rectangle main = mapa->Extent();
    engine::Symbol symbol;
    // The main extent is outlined while it is at least a twentieth of the overview's width (5000
    // units on an overview 100000 wide); smaller, it is shown as a size 5 circle at its centre.
    if (main.Width() >= vista->Extent().Width() / 20.0) {
        symbol.SymbolType = static_cast<int>(engine::SymbolKind::Fill);
        symbol.Style = 1;  // transparent fill
        symbol.OutlineColor = 255;
        symbol.Outline = true;
        symbol.Size = 2;
        vista->DrawShape(engine::Shape(main), symbol);
    } else {
        symbol.SymbolType = static_cast<int>(engine::SymbolKind::Marker);
        symbol.Style = 0;  // circle
        symbol.Color = 255;
        symbol.Size = 5;
        vista->DrawShape(engine::Shape(main.Center()), symbol);
    }
}

}  // namespace korvalen
