/*
 * Runs interactive rubber-band input. Each Track method creates a TrackState and spins a local
 * event loop in RunTracking until FinishTracking quits it. TrackPress, TrackMove and TrackRelease
 * meanwhile gather widget pixels, which the caller then turns into map coordinates. RunTracking
 * leaves track_ in place so the caller can read it, and the caller resets it afterwards. Only one
 * tracking runs at a time; a right click abandons it, and a pan moves the extent on release
 * instead of returning a shape.
 */
#include <QEventLoop>
#include <QPainter>
#include <QPointer>

#include <cmath>

#include "MapInternals.h"
#include "engine/RubberBand.h"

namespace engine {

bool Map::Tracking() const {
    return track_ != nullptr;
}

std::optional<bool> Map::RunTracking(TrackKind kind) {
    track_ = std::make_unique<TrackState>();
    track_->kind = kind;
    if (buttonsDown_.testFlag(Qt::LeftButton)) {
        // Called from a mouse-down handler: the press already made is the first point.
        track_->anchored = true;
        track_->anchor = lastPress_;
        track_->cursor = lastPress_;
        if (kind == TrackKind::Line || kind == TrackKind::Polygon) {
            track_->vertices.push_back(lastPress_);
        }
    }
    if (kind == TrackKind::Pan) {
        setCursor(CursorForPointer(static_cast<int>(MousePointerRole::Panning)));
    }
    QEventLoop loop;
    track_->loop = &loop;
    // Detects that the widget was deleted while the loop ran; then the result is nullopt and no
    // member is touched.
    QPointer<Map> alive(this);
    loop.exec();
    if (!alive) {
        return std::nullopt;
    }
    // true only for a finish that was not abandoned.
    const bool finished = track_ && track_->finished && !track_->abandoned;
    return finished;
}

void Map::FinishTracking(bool abandoned) {
    // Only the first finish counts; later calls do nothing.
    if (!track_ || track_->finished) {
        return;
    }
    track_->finished = true;
    track_->abandoned = abandoned;
    if (track_->kind == TrackKind::Pan) {
        // Restores the user's pointer after a pan.
        setCursor(CursorForPointer(mousePointer_));
    }
    if (track_->loop != nullptr) {
        // Ends the loop in RunTracking.
        track_->loop->quit();
    }
    update();
}

void Map::TrackPress(const QPointF& pixel, Qt::MouseButton button) {
    // A right click abandons the tracking at any stage.
    if (button == Qt::RightButton) {
        FinishTracking(true);
        return;
    }
    if (button != Qt::LeftButton) {
        return;
    }
    // track_ must exist here, as it does while RunTracking spins.
    track_->cursor = pixel;
    if (!track_->anchored) {
        track_->anchored = true;
        track_->anchor = pixel;
    }
    if (track_->kind == TrackKind::Line || track_->kind == TrackKind::Polygon) {
        // A press on the same pixel as the last vertex adds nothing, so a double click leaves no
        // duplicate.
        if (track_->vertices.empty() || track_->vertices.back() != pixel) {
            track_->vertices.push_back(pixel);
        }
    }
    update();
}

void Map::TrackMove(const QPointF& pixel) {
    track_->cursor = pixel;
    // Before the first point there is no band to redraw.
    if (track_->anchored) {
        update();
    }
}

void Map::TrackRelease(const QPointF& pixel, Qt::MouseButton button) {
    if (button != Qt::LeftButton || !track_->anchored) {
        return;
    }
    track_->cursor = pixel;
    switch (track_->kind) {
        case TrackKind::Rectangle:
        case TrackKind::Circle:
            FinishTracking(false);
            break;
        case TrackKind::Pan: {
            // Dragging 10 pixels right at 2 units per pixel moves the extent 20 units left, so the
            // map follows the hand; y changes sign because device y grows downwards.
            const QPointF moved = pixel - track_->anchor;
            const double upp = ScreenTransform().UnitsPerPixel();
            FinishTracking(false);
            if (moved != QPointF(0, 0) && upp > 0.0) {
                Rectangle e = Extent();
                e.Offset(-moved.x() * upp, moved.y() * upp);
                SetExtent(e);
            }
            break;
        }
        case TrackKind::Line:
        case TrackKind::Polygon:
            break;  // vertices come with presses; a double click or Enter ends
    }
}

void Map::PaintRubberBand(QPainter& painter) const {
    // Draws nothing before the first point or after the finish, and nothing for a pan, which moves
    // the picture instead.
    if (!track_ || track_->finished || !track_->anchored || track_->kind == TrackKind::Pan) {
        return;
    }
    const QPointF a = track_->anchor;
    const QPointF c = track_->cursor;
    switch (track_->kind) {
        case TrackKind::Rectangle:
            StrokeRubberBand(painter, [&] { painter.drawRect(QRectF(a, c).normalized()); });
            break;
        case TrackKind::Circle: {
            const double r = std::hypot(c.x() - a.x(), c.y() - a.y());
            StrokeRubberBand(painter, [&] { painter.drawEllipse(a, r, r); });
            break;
        }
        case TrackKind::Line:
        case TrackKind::Polygon: {
            // The live cursor is the last point; a polygon with three or more points is drawn
            // closed back to its first.
            QPolygonF band(QList<QPointF>(track_->vertices.begin(), track_->vertices.end()));
            band.append(c);
            if (track_->kind == TrackKind::Polygon && band.size() > 2) {
                band.append(band.front());
            }
            StrokeRubberBand(painter, [&] { painter.drawPolyline(band); });
            break;
        }
        case TrackKind::Pan:
            break;
    }
}

std::optional<Rectangle> Map::TrackRectangle() {
    if (track_) {
        return std::nullopt;  // one tracking at a time; a nested request gets nothing
    }
    const auto outcome = RunTracking(TrackKind::Rectangle);
    if (!outcome) {
        return std::nullopt;
    }
    if (!*outcome) {
        track_.reset();
        return std::nullopt;
    }
    const MapTransform t = ScreenTransform();
    // The corners may be dragged in any direction; min and max order them.
    const Point a = t.ToMap(track_->anchor);
    const Point b = t.ToMap(track_->cursor);
    track_.reset();
    return Rectangle(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                     std::max(a.Y, b.Y));
}

std::optional<Ellipse> Map::TrackCircle() {
    if (track_) {
        return std::nullopt;  // one tracking at a time; a nested request gets nothing
    }
    const auto outcome = RunTracking(TrackKind::Circle);
    if (!outcome) {
        return std::nullopt;
    }
    if (!*outcome) {
        track_.reset();
        return std::nullopt;
    }
    const MapTransform t = ScreenTransform();
    const Point centre = t.ToMap(track_->anchor);
    const Point edge = t.ToMap(track_->cursor);
    track_.reset();
    // The radius is the map distance from the first point to the last cursor position.
    return Ellipse::Circle(centre, std::hypot(edge.X - centre.X, edge.Y - centre.Y));
}

std::optional<Line> Map::TrackLine() {
    if (track_) {
        return std::nullopt;  // one tracking at a time; a nested request gets nothing
    }
    const auto outcome = RunTracking(TrackKind::Line);
    if (!outcome) {
        return std::nullopt;
    }
    // A line needs at least two vertices.
    if (!*outcome || track_->vertices.size() < 2) {
        track_.reset();
        return std::nullopt;
    }
    const MapTransform t = ScreenTransform();
    Ring part;
    for (const QPointF& v : track_->vertices) {
        part.push_back(t.ToMap(v));
    }
    track_.reset();
    Line line;
    line.Parts.push_back(std::move(part));
    return line;
}

std::optional<engine::Polygon> Map::TrackPolygon() {
    if (track_) {
        return std::nullopt;  // one tracking at a time; a nested request gets nothing
    }
    const auto outcome = RunTracking(TrackKind::Polygon);
    if (!outcome) {
        return std::nullopt;
    }
    // A polygon needs at least three vertices.
    if (!*outcome || track_->vertices.size() < 3) {
        track_.reset();
        return std::nullopt;
    }
    const MapTransform t = ScreenTransform();
    Ring ring;
    for (const QPointF& v : track_->vertices) {
        ring.push_back(t.ToMap(v));
    }
    // The ring is closed by repeating its first point.
    ring.push_back(ring.front());
    track_.reset();
    engine::Polygon polygon;
    polygon.Parts.push_back(std::move(ring));
    return polygon;
}

void Map::Pan() {
    if (track_) {
        return;
    }
    // nullopt means the widget is gone, so track_ is left alone.
    if (RunTracking(TrackKind::Pan)) {
        track_.reset();
    }
}

}  // namespace engine
