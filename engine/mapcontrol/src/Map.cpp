/*
 * A Qt widget that shows map layers. It keeps a requested extent and fits it to the drawing area
 * through MapTransform, then converts points between map units, pixels and twips. Optional scroll
 * bars show where the view lies within the union of the full extent and the view, and moving a bar
 * shifts the view through CenterAt. Mouse, wheel, key and drag events are re-emitted as signals
 * carrying map coordinates. While track_ is active, presses, moves, releases and some keys go to
 * the tracking handlers first. View, size and colour changes call ScheduleRedraw.
 */
#include "engine/Map.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "MapInternals.h"
#include "RenderJob.h"
#include "engine/FiniteCoordinates.h"
#include "engine/MapLayer.h"

namespace engine {

namespace {

// Only local file URLs are kept, so null mime data or remote URLs give an empty list.
QStringList DraggedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files.append(url.toLocalFile());
        }
    }
    return files;
}

// Scroll bar positions run from 0 to this value whatever the size of the map.
constexpr int ScrollRange = 1000;

}  // namespace

Map::Map(QWidget* parent) : QWidget(parent) {
    // Mouse tracking delivers moves with no button held, so MouseMove fires while hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetMousePointer(static_cast<int>(MousePointerRole::Default));
}

Map::~Map() {
    // The render job is cancelled before teardown, and an open tracking loop is then ended as
    // cancelled.
    CancelJob();
    if (track_ && track_->loop != nullptr) {
        FinishTracking(true);
    }
}

// ---- View ---------------------------------------------------------------------------------

namespace {

// An extent the map can take: usable (see FiniteCoordinates.h), not a single point, and not too
// small for its place to tell one pixel from the next (checked once the map has a size).
bool Showable(const Rectangle& extent, const QSize& size) {
    if (!IsUsableExtent(extent) || (extent.Width() <= 0.0 && extent.Height() <= 0.0)) {
        return false;
    }
    // The pixel-resolution check is skipped while the widget has no size yet.
    return size.isEmpty() || MapTransform(extent, QSizeF(size)).IsValid();
}

}  // namespace

QSize Map::MapSize() const {
    QSize size = this->size();
    if (scrollBarsOn_ && horizontal_ != nullptr && vertical_ != nullptr) {
        // Scroll bar thickness comes off both dimensions so the map is not drawn under the bars.
        size -= QSize(vertical_->sizeHint().width(), horizontal_->sizeHint().height());
    }
    // Keeps the size at zero or more when the widget is smaller than the bars.
    return size.expandedTo(QSize(0, 0));
}

MapTransform Map::ScreenTransform() const {
    const Rectangle wanted = requested_ ? *requested_ : FullExtent();
    return MapTransform(wanted, QSizeF(MapSize()));
}

Rectangle Map::Extent() const {
    const MapTransform t = ScreenTransform();
    // Falls back to the requested or full extent when the transform is invalid, for example at
    // zero size.
    return t.IsValid() ? t.Extent() : (requested_ ? *requested_ : FullExtent());
}

void Map::SetExtent(const Rectangle& extent) {
    // A refused extent (see FiniteCoordinates.h) leaves the view where it is.
    if (!Showable(extent, MapSize())) {
        return;
    }
    requested_ = extent;
    ScheduleRedraw();
    UpdateScrollBars();
}

Rectangle Map::FullExtent() const {
    // An extent set through SetFullExtent overrides the union of the layers.
    if (fullExtent_) {
        return *fullExtent_;
    }
    Rectangle all = Rectangle::Nothing();
    for (std::size_t i = 0; i < layers_.Count(); ++i) {
        const Layer* layer = layers_.Item(i);
        if (layer == nullptr || !layer->Valid()) {
            continue;
        }
        // An empty vector layer reports an all-zero extent, which is no place on the map.
        const auto* vector = dynamic_cast<const MapLayer*>(layer);
        if (vector != nullptr && vector->FeatureCount() == 0) {
            continue;
        }
        const Rectangle e = layer->Extent();
        if (IsUsableExtent(e)) {
            all.Include(e);
        }
    }
    if (all.IsEmpty()) {
        // No layer gave a usable extent, so a default Rectangle is returned.
        return Rectangle();
    }
    // For example, a single point at (10, 20) becomes the box from (-40, -30) to (60, 70).
    if (all.Width() <= 0.0 && all.Height() <= 0.0) {
        // A single point: show some room around it rather than nothing at all.
        all.Left -= 50.0;
        all.Right += 50.0;
        all.Bottom -= 50.0;
        all.Top += 50.0;
    }
    return all;
}

void Map::SetFullExtent(const Rectangle& extent) {
    if (!Showable(extent, MapSize())) {
        // An unshowable extent clears the override, so FullExtent goes back to using the layers.
        fullExtent_.reset();
    } else {
        fullExtent_ = extent;
    }
    UpdateScrollBars();
}

void Map::CenterAt(double x, double y) {
    Rectangle e = Extent();
    const Point c = e.Center();
    // Shifts the current extent so its centre lands on (x, y) while keeping its size.
    e.Offset(x - c.X, y - c.Y);
    SetExtent(e);
}

double Map::TwipsPerPixelX() const {
    // 1440 twips per inch divided by the DPI gives 15 at 96 dpi; the max guards against a zero
    // DPI.
    return 1440.0 / std::max(1, logicalDpiX());
}
double Map::TwipsPerPixelY() const {
    return 1440.0 / std::max(1, logicalDpiY());
}

Point Map::ToMapPoint(double x, double y) const {
    // Input is in twips, so it is turned into pixels before the transform is applied.
    return ScreenTransform().ToMap(QPointF(x / TwipsPerPixelX(), y / TwipsPerPixelY()));
}

double Map::ToMapDistance(double twips) const {
    // Converts using the horizontal DPI only.
    return twips / TwipsPerPixelX() * ScreenTransform().UnitsPerPixel();
}

QPointF Map::FromMapPoint(const Point& p) const {
    const QPointF pixel = MapToPixel(p);
    return {pixel.x() * TwipsPerPixelX(), pixel.y() * TwipsPerPixelY()};
}

Point Map::PixelToMap(const QPointF& pixel) const {
    return ScreenTransform().ToMap(pixel);
}

QPointF Map::MapToPixel(const Point& p) const {
    return ScreenTransform().ToDevice(p.X, p.Y);
}

double Map::WidthInches() const {
    // Uses the whole widget width, scroll bars included.
    return width() / static_cast<double>(std::max(1, logicalDpiX()));
}

void Map::SetPictureOffset(const QPointF& offset) {
    if (offset != pictureOffset_) {
        pictureOffset_ = offset;
        update();
    }
}

MapMouseEvent Map::EventAt(const QPointF& pixel, Qt::MouseButton button, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers) const {
    return MapMouseEvent{PixelToMap(pixel), pixel, button, buttons, modifiers};
}

// ---- Properties ---------------------------------------------------------------------------

void Map::SetMousePointer(int pointer) {
    mousePointer_ = pointer;
    setCursor(CursorForPointer(pointer));
}

void Map::SetBackColor(std::uint32_t color) {
    // Only the low 24 bits are kept, the same bytes ToQColor reads.
    backColor_ = color & 0xFFFFFFu;
    ScheduleRedraw();
}

void Map::SetScrollBars(bool on) {
    scrollBarsOn_ = on;
    // The bars are created once and only hidden when switched off.
    if (on && horizontal_ == nullptr) {
        horizontal_ = new QScrollBar(Qt::Horizontal, this);  // owned by the widget tree
        vertical_ = new QScrollBar(Qt::Vertical, this);
        for (QScrollBar* bar : {horizontal_, vertical_}) {
            bar->setRange(0, ScrollRange);
            connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
        }
    }
    if (horizontal_ != nullptr) {
        horizontal_->setVisible(on);
        vertical_->setVisible(on);
    }
    // Called with null to lay out the bars and refresh their positions; resizeEvent never reads
    // its argument.
    resizeEvent(nullptr);
    ScheduleRedraw();
}

void Map::UpdateScrollBars() {
    if (!scrollBarsOn_ || horizontal_ == nullptr) {
        return;
    }
    // The bars span the full extent and the view together; the handle is the view.
    const Rectangle view = Extent();
    // Including the view means a view larger than the full extent still fits within the total.
    Rectangle all = FullExtent();
    all.Include(view);
    // Stops ScrollBarMoved from reacting to the setValue calls below and moving the view again.
    updatingScrollBars_ = true;
    // Page step is the view's share of the total and value is its offset over the free space:
    // total 200, view 50, start 75 gives page 250 and value 500.
    auto place = [](QScrollBar* bar, double start, double length, double total) {
        const double free = total - length;
        bar->setPageStep(
            static_cast<int>(std::lround(ScrollRange * length / std::max(total, 1e-12))));
        bar->setValue(free > 0.0 ? static_cast<int>(std::lround(ScrollRange * start / free)) : 0);
        // When the view covers everything, a maximum of 0 pins the bar in place.
        bar->setMaximum(free > 0.0 ? ScrollRange : 0);
    };
    place(horizontal_, view.Left - all.Left, view.Width(), all.Width());
    // Vertical offset is measured down from the top edge, since map y grows upward while bar
    // values grow downward.
    place(vertical_, all.Top - view.Top, view.Height(), all.Height());
    updatingScrollBars_ = false;
}

void Map::ScrollBarMoved() {
    if (updatingScrollBars_) {
        return;
    }
    const Rectangle view = Extent();
    Rectangle all = FullExtent();
    all.Include(view);
    const double left =
        all.Left + (all.Width() - view.Width()) * horizontal_->value() / ScrollRange;
    // Reverses the placement done in UpdateScrollBars, turning bar values back into the view's
    // left and top edges.
    const double top = all.Top - (all.Height() - view.Height()) * vertical_->value() / ScrollRange;
    CenterAt(left + view.Width() / 2.0, top - view.Height() / 2.0);
}

void Map::resizeEvent(QResizeEvent*) {
    // Horizontal bar along the bottom, vertical bar along the right, with the corner square left
    // empty.
    if (scrollBarsOn_ && horizontal_ != nullptr) {
        const int w = vertical_->sizeHint().width();
        const int h = horizontal_->sizeHint().height();
        horizontal_->setGeometry(0, height() - h, width() - w, h);
        vertical_->setGeometry(width() - w, 0, w, height() - h);
    }
    ScheduleRedraw();
    UpdateScrollBars();
}

// ---- Events -------------------------------------------------------------------------------

void Map::mousePressEvent(QMouseEvent* event) {
    const QPointF pixel = event->position();
    // Pressed buttons are recorded even while tracking.
    buttonsDown_ |= event->button();
    if (track_) {
        // During tracking a press goes to tracking only and no MouseDown is emitted.
        TrackPress(pixel, event->button());
        return;
    }
    lastPress_ = pixel;
    emit MouseDown(EventAt(pixel, event->button(), event->buttons(), event->modifiers()));
}

void Map::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pixel = event->position();
    if (track_) {
        // Unlike presses, moves are still emitted as MouseMove while tracking.
        TrackMove(pixel);
    }
    emit MouseMove(EventAt(pixel, Qt::NoButton, event->buttons(), event->modifiers()));
}

void Map::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF pixel = event->position();
    buttonsDown_ &= ~event->button();
    if (track_) {
        TrackRelease(pixel, event->button());
    }
    emit MouseUp(EventAt(pixel, event->button(), event->buttons(), event->modifiers()));
}

void Map::mouseDoubleClickEvent(QMouseEvent* event) {
    buttonsDown_ |= event->button();
    if (track_) {
        // A left double-click finishes line or polygon tracking without cancelling it; any other
        // double-click during tracking is swallowed.
        if (event->button() == Qt::LeftButton &&
            (track_->kind == TrackKind::Line || track_->kind == TrackKind::Polygon)) {
            FinishTracking(false);
        }
        return;
    }
    emit DblClick(
        EventAt(event->position(), event->button(), event->buttons(), event->modifiers()));
}

void Map::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    // One wheel notch is 120 units; ignored events pass on to the parent.
    if (track_ || steps == 0.0) {
        event->ignore();
        return;
    }
    event->accept();
    emit Wheel(EventAt(event->position(), Qt::NoButton, event->buttons(), event->modifiers()),
               steps);
}

void Map::keyPressEvent(QKeyEvent* event) {
    if (track_) {
        if (event->key() == Qt::Key_Escape) {
            // Escape cancels any kind of tracking, while Return or Enter below finishes only line
            // or polygon tracking.
            FinishTracking(true);
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (track_->kind == TrackKind::Line || track_->kind == TrackKind::Polygon)) {
            FinishTracking(false);
            return;
        }
    }
    // Marked ignored so that a KeyDown handler can accept it; keys left unaccepted get QWidget's
    // default handling.
    event->ignore();
    emit KeyDown(event);
    if (!event->isAccepted()) {
        QWidget::keyPressEvent(event);
    }
}

void Map::dragEnterEvent(QDragEnterEvent* event) {
    // Listeners accept through the pointer, so with no listener the drag is refused.
    bool accept = false;
    emit DragOver(DraggedFiles(event->mimeData()), &accept);
    if (accept) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void Map::dragMoveEvent(QDragMoveEvent* event) {
    bool accept = false;
    emit DragOver(DraggedFiles(event->mimeData()), &accept);
    if (accept) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void Map::dropEvent(QDropEvent* event) {
    const QStringList files = DraggedFiles(event->mimeData());
    // The drop is always accepted and the list is passed on even when it is empty.
    event->acceptProposedAction();
    emit DragDrop(files);
}

}  // namespace engine
