#include "mapview/MapController.h"

#include <QKeyEvent>
#include <QLocale>

#include <cmath>

#include "engine/Layer.h"
#include "engine/Map.h"
#include "engine/Symbol.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "mapview/MapTools.h"
#include "mapview/Scale.h"

namespace korvalen {

namespace {
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kShiftOnly = 1;

QString Whole(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18) {
        return QStringLiteral("0");
    }
    return QString::number(static_cast<qint64>(value));
}
}  // namespace

MapController::MapController(engine::Map* mapa, engine::Map* vista, MapViewHooks hooks,
                             QObject* parent)
    : QObject(parent), mapa_(mapa), vista_(vista), hooks_(std::move(hooks)) {
    if (mapa != nullptr) {
        connect(mapa, &engine::Map::MouseDown, this, &MapController::MouseDown);
        connect(mapa, &engine::Map::MouseMove, this, &MapController::MouseMove);
        connect(mapa, &engine::Map::MouseUp, this, &MapController::MouseUp);
        connect(mapa, &engine::Map::BeforeLayerDraw, this, [this](int index) {
            if (hooks_.BeforeLayerDraw) {
                hooks_.BeforeLayerDraw(index);
            }
        });
        connect(mapa, &engine::Map::AfterLayerDraw, this, [this](int index) {
            if (index != 0) {
                return;
            }
            if (hooks_.AfterMapDrawn) {
                hooks_.AfterMapDrawn();
            }
            if (Session().OverviewOn && vista_ != nullptr) {
                vista_->Refresh();
            }
        });
    }
    if (vista != nullptr) {
        connect(vista, &engine::Map::MouseDown, this, &MapController::VistaMouseDown);
        connect(vista, &engine::Map::AfterLayerDraw, this, &MapController::VistaAfterLayerDraw);
    }
}

void MapController::StatusMessage(const QString& text, const QString& imageKey) {
    if (hooks_.ShowStatusMessage) {
        hooks_.ShowStatusMessage(text, imageKey);
    }
}

void MapController::SetTool(int code) {
    SessionState& session = Session();
    const QString button = ToolButtonKey(session.CurrentTool);
    if (!button.isEmpty() && hooks_.SetButtonPressed) {
        hooks_.SetButtonPressed(button, session.CurrentTool == code);
    }
    if (!IsSelectionTool(code)) {
        if (hooks_.SetButtonPressed) {
            hooks_.SetButtonPressed(QStringLiteral("info"), false);
            hooks_.SetButtonPressed(QStringLiteral("select"), false);
        }
        session.InfoOn = false;
        if (session.InfoWindowOpen && hooks_.InformationOff) {
            hooks_.InformationOff();
        }
    }
    session.CurrentTool = code;
}

void MapController::SetSelectionTool(const QString& key) {
    if (const auto code = SelectionToolCode(key)) {
        SetTool(*code);
    }
    if (mapa_ != nullptr) {
        mapa_->SetMousePointer(ToolPointer(ToolSelPunt));
    }
}

void MapController::ApplyExtent(engine::Rectangle extent) {
    if (mapa_ == nullptr || extent.IsEmpty()) {
        return;
    }
    mapa_->SetExtent(extent);
    UpdateScale();
}

void MapController::ToolClick(double x, double y, int code) {
    engine::Map* map = mapa_.data();
    if (map == nullptr) {
        return;
    }
    switch (code) {
        case ToolArrow: {
            const engine::Point p = map->ToMapPoint(x, y);
            map->CenterAt(p.X, p.Y);
            break;
        }
        case ToolZoomIn: {
            if (Session().CurrentScale < 1.0) {
                return;
            }
            const auto rectangle = map->TrackRectangle();
            if (!rectangle || mapa_ == nullptr) {
                return;
            }
            if (rectangle->Width() >= 10.0) {
                ApplyExtent(*rectangle);
                return;
            }
            [[fallthrough]];
        }
        case ToolZoomOut: {
            const double factor = code == ToolZoomIn ? 0.5 : 2.0;
            engine::Rectangle extent = map->Extent();
            extent.ScaleRectangle(factor);
            const engine::Point p = map->ToMapPoint(x, y);
            ApplyExtent(extent);
            map->CenterAt(p.X, p.Y);
            break;
        }
        case ToolPan:
            map->SetMousePointer(static_cast<int>(engine::MousePointerRole::Panning));
            map->Pan();
            if (mapa_ != nullptr) {
                mapa_->SetMousePointer(static_cast<int>(engine::MousePointerRole::Pan));
            }
            break;
        case ToolRule: {
            const auto line = map->TrackLine();
            if (!line || mapa_ == nullptr) {
                return;
            }
            const QString length = Whole(RoundHalfEven(line->Length()));
            StatusMessage(GetText(1302, length, length), QStringLiteral("rule"));
            break;
        }
        case ToolArea: {
            const auto polygon = map->TrackPolygon();
            if (!polygon || mapa_ == nullptr) {
                return;
            }
            StatusMessage(GetText(2053, HectaresText(polygon->Area(), QLocale())),
                          QStringLiteral("area"));
            break;
        }
        default:
            break;
    }
}

void MapController::UpdateScale() {
    engine::Map* map = mapa_.data();
    if (map == nullptr) {
        return;
    }
    const double twips = map->width() * map->TwipsPerPixelX();
    const double scale =
        map->Layers().Count() == 0 ? 0.0 : ComputeScale(map->Extent().Width(), twips);
    Session().CurrentScale = scale;
    if (hooks_.ShowScale) {
        hooks_.ShowScale(FormatScale(scale));
    }
    if (hooks_.ApplyScaleVisibility) {
        hooks_.ApplyScaleVisibility();
    }
}

void MapController::ZoomToScale(double n) {
    engine::Map* map = mapa_.data();
    if (!(n > 0.0) || !(Session().CurrentScale > 0.0) || map == nullptr) {
        return;  // nothing to scale from while no scale is known
    }
    // The unrounded scale of the view, so that the typed scale is met exactly.
    const double twips = map->width() * map->TwipsPerPixelX();
    const double exact = map->Extent().Width() * 100.0 / (2.54 * twips / 1440.0);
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
    const engine::Layer* layer = map->Layers().Item(active.toStdString());
    if (layer == nullptr) {
        return;
    }
    engine::Rectangle extent = layer->Extent();
    extent.ScaleRectangle(1.05);
    ApplyExtent(extent);
}

void MapController::ZoomSelection() {
    if (!hooks_.SelectionExtent) {
        return;
    }
    if (auto extent = hooks_.SelectionExtent()) {
        extent->ScaleRectangle(1.05);
        ApplyExtent(*extent);
    }
}

void MapController::PanToSelection() {
    if (!hooks_.SelectionExtent || mapa_ == nullptr) {
        return;
    }
    if (const auto extent = hooks_.SelectionExtent()) {
        const engine::Point centre = extent->Center();
        mapa_->CenterAt(centre.X, centre.Y);
    }
}

void MapController::RefreshMap() {
    if (mapa_ != nullptr) {
        mapa_->Refresh();
    }
    if (hooks_.RefreshLayerManager) {
        hooks_.RefreshLayerManager();
    }
}

void MapController::PopupZoomIn() {
    engine::Map* map = mapa_.data();
    if (map == nullptr) {
        return;
    }
    engine::Rectangle extent = map->Extent();
    extent.ScaleRectangle(0.5);
    const engine::Point p = map->ToMapPoint(downX_, downY_);
    ApplyExtent(extent);
    map->CenterAt(p.X, p.Y);
}

void MapController::PopupToolClick(int code) {
    ToolClick(downX_, downY_, code);
}

bool MapController::KeypadZoom(int keyCode, bool modifierHeld) {
    const double f = modifierHeld ? 2.0 : 1.2;
    if (keyCode == 109) {
        ZoomBy(f);
        return true;
    }
    if (keyCode == 107) {
        ZoomBy(1.0 / f);
        return true;
    }
    return false;
}

bool MapController::HandleKey(const QKeyEvent& event) {
    if (!(event.modifiers() & Qt::KeypadModifier)) {
        return false;
    }
    const bool modifier =
        (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
    if (event.key() == Qt::Key_Plus) {
        return KeypadZoom(107, modifier);
    }
    if (event.key() == Qt::Key_Minus) {
        return KeypadZoom(109, modifier);
    }
    return false;
}

QString MapController::HectaresText(double squareMetres, const QLocale& locale) {
    // "0.###": no group separators, at most three decimals, trailing zeros dropped.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(squareMetres / 10000.0, 'f', 3);
    const QString point = plain.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(point)) {
            text.chop(point.size());
        }
    }
    return text;
}

QString MapController::CoordinateText(double x, double y) {
    return GetText(1303, Whole(std::floor(x)), Whole(std::floor(y)));
}

void MapController::MouseDown(int button, int shift, double x, double y) {
    engine::Map* map = mapa_.data();
    if (map == nullptr) {
        return;
    }
    downX_ = x;
    downY_ = y;
    downPoint_ = map->ToMapPoint(x, y);
    if (button == kRightButton) {
        if (map->Layers().Count() > 0 && hooks_.ShowMapMenu) {
            hooks_.ShowMapMenu(QCursor::pos());
        }
        return;
    }
    if (button != kLeftButton) {
        return;
    }
    const int tool = Session().CurrentTool;
    if (tool >= ToolArrow && tool <= ToolArea) {
        ToolClick(x, y, tool);
    } else if (IsSelectionTool(tool) || tool == ToolHotlink) {
        if (hooks_.FeatureSearch) {
            hooks_.FeatureSearch(x, y, tool, shift == kShiftOnly);
        }
    }
}

void MapController::MouseMove(int button, int /*shift*/, double x, double y) {
    engine::Map* map = mapa_.data();
    if (map == nullptr || (button & kRightButton) != 0) {
        return;
    }
    const engine::Point p = map->ToMapPoint(x, y);
    if (downPoint_) {
        const int tool = Session().CurrentTool;
        if (tool == ToolSelCirc) {
            const double radius = std::hypot(p.X - downPoint_->X, p.Y - downPoint_->Y);
            StatusMessage(GetText(1300, Whole(RoundHalfEven(radius))), QStringLiteral("rule"));
        } else if (tool == ToolSelRect) {
            StatusMessage(GetText(1301, Whole(std::trunc(std::fabs(p.X - downPoint_->X))),
                                  Whole(std::trunc(std::fabs(p.Y - downPoint_->Y)))),
                          QStringLiteral("rule"));
        }
    }
    QString text = CoordinateText(p.X, p.Y);
    if (hooks_.ReadRasterValue) {
        if (const auto value = hooks_.ReadRasterValue(p.X, p.Y)) {
            text += GetText(1304, *value);
        }
    }
    if (hooks_.ShowCoordinates) {
        hooks_.ShowCoordinates(text);
    }
    if (Session().TipsOn && hooks_.TipMouseMove) {
        hooks_.TipMouseMove(x, y);
    }
}

void MapController::MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
    downPoint_.reset();
}

bool MapController::ShowOverview(const QString& name) {
    SessionState& session = Session();
    session.OverviewLayer.clear();
    engine::Map* vista = vista_.data();
    if (vista == nullptr || name.isEmpty() || !hooks_.OverviewLayerFor) {
        return false;
    }
    std::unique_ptr<engine::Layer> layer = hooks_.OverviewLayerFor(name);
    if (!layer) {
        return false;
    }
    vista->Layers().Clear();
    layer->Visible = true;
    if (!vista->Layers().Add(std::move(layer))) {
        return false;
    }
    engine::Rectangle extent = vista->Layers().Item(0)->Extent();
    extent.ScaleRectangle(1.05);
    vista->SetFullExtent(extent);
    vista->SetExtent(extent);
    vista->Refresh();
    session.OverviewLayer = name;
    return true;
}

void MapController::SwitchOverviewOff() {
    Session().OverviewOn = false;
    Session().OverviewLayer.clear();
    if (hooks_.OverviewChanged) {
        hooks_.OverviewChanged();
    }
}

void MapController::VistaMouseDown(int button, int /*shift*/, double x, double y) {
    if (button == kRightButton) {
        SwitchOverviewOff();
        return;
    }
    if (vista_ == nullptr || mapa_ == nullptr) {
        return;
    }
    const engine::Point p = vista_->ToMapPoint(x, y);
    mapa_->CenterAt(p.X, p.Y);
}

void MapController::VistaAfterLayerDraw(int index) {
    engine::Map* vista = vista_.data();
    engine::Map* mapa = mapa_.data();
    if (index != 0 || vista == nullptr || mapa == nullptr) {
        return;
    }
    const engine::Rectangle main = mapa->Extent();
    engine::Symbol symbol;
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
