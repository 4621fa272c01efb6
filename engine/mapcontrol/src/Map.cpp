#include "engine/Map.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "MapInternals.h"
#include "RenderJob.h"
#include "engine/ImageLayer.h"
#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "engine/TextPainter.h"

namespace engine {

namespace {

int ButtonNumber(Qt::MouseButtons buttons) {
    int number = 0;
    number |= buttons.testFlag(Qt::LeftButton) ? 1 : 0;
    number |= buttons.testFlag(Qt::RightButton) ? 2 : 0;
    number |= buttons.testFlag(Qt::MiddleButton) ? 4 : 0;
    return number;
}

int ShiftNumber(Qt::KeyboardModifiers modifiers) {
    int number = 0;
    number |= modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0;
    number |= modifiers.testFlag(Qt::ControlModifier) ? 2 : 0;
    number |= modifiers.testFlag(Qt::AltModifier) ? 4 : 0;
    return number;
}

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

constexpr int ScrollRange = 1000;

// What a background job needs to draw one layer without touching it.
std::optional<detail::RenderJob::Item> JobItemOf(const Layer& layer,
                                                 std::shared_ptr<ImageLayer> opened) {
    detail::RenderJob::Item item;
    item.key = &layer;
    item.file = layer.File();
    item.name = layer.Name;
    if (const auto* vector = dynamic_cast<const MapLayer*>(&layer)) {
        item.snapshot = detail::SnapshotOf(*vector);
    } else if (const auto* image = dynamic_cast<const ImageLayer*>(&layer)) {
        item.transparent = image->Transparent;
        item.transparentColor = image->TransparentColor;
        item.image = std::move(opened);
    } else {
        return std::nullopt;
    }
    return item;
}

}  // namespace

Map::Map(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetMousePointer(static_cast<int>(MousePointerRole::Default));
}

Map::~Map() {
    CancelJob();
    if (track_ && track_->loop != nullptr) {
        FinishTracking(true);
    }
}

// ---- View ---------------------------------------------------------------------------------

QSize Map::MapSize() const {
    QSize size = this->size();
    if (scrollBarsOn_ && horizontal_ != nullptr && vertical_ != nullptr) {
        size -= QSize(vertical_->sizeHint().width(), horizontal_->sizeHint().height());
    }
    return size.expandedTo(QSize(0, 0));
}

MapTransform Map::ScreenTransform() const {
    const Rectangle wanted = requested_ ? *requested_ : FullExtent();
    return MapTransform(wanted, QSizeF(MapSize()));
}

Rectangle Map::Extent() const {
    const MapTransform t = ScreenTransform();
    return t.IsValid() ? t.Extent() : (requested_ ? *requested_ : FullExtent());
}

void Map::SetExtent(const Rectangle& extent) {
    if (extent.IsEmpty() || (extent.Width() <= 0.0 && extent.Height() <= 0.0) ||
        !std::isfinite(extent.Width()) || !std::isfinite(extent.Height())) {
        return;
    }
    requested_ = extent;
    ScheduleRedraw();
    UpdateScrollBars();
}

Rectangle Map::FullExtent() const {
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
        if (!e.IsEmpty() && std::isfinite(e.Width()) && std::isfinite(e.Height())) {
            all.Include(e);
        }
    }
    if (all.IsEmpty()) {
        return Rectangle();
    }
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
    if (extent.IsEmpty() || (extent.Width() <= 0.0 && extent.Height() <= 0.0)) {
        fullExtent_.reset();
    } else {
        fullExtent_ = extent;
    }
    UpdateScrollBars();
}

void Map::CenterAt(double x, double y) {
    Rectangle e = Extent();
    const Point c = e.Center();
    e.Offset(x - c.X, y - c.Y);
    SetExtent(e);
}

double Map::TwipsPerPixelX() const {
    return 1440.0 / std::max(1, logicalDpiX());
}
double Map::TwipsPerPixelY() const {
    return 1440.0 / std::max(1, logicalDpiY());
}

Point Map::ToMapPoint(double x, double y) const {
    return ScreenTransform().ToMap(QPointF(x / TwipsPerPixelX(), y / TwipsPerPixelY()));
}

double Map::ToMapDistance(double twips) const {
    return twips / TwipsPerPixelX() * ScreenTransform().UnitsPerPixel();
}

QPointF Map::FromMapPoint(const Point& p) const {
    const QPointF pixel = ScreenTransform().ToDevice(p.X, p.Y);
    return {pixel.x() * TwipsPerPixelX(), pixel.y() * TwipsPerPixelY()};
}

// ---- Properties ---------------------------------------------------------------------------

void Map::SetMousePointer(int pointer) {
    mousePointer_ = pointer;
    setCursor(CursorForPointer(pointer));
}

void Map::SetBackColor(std::uint32_t color) {
    backColor_ = color & 0xFFFFFFu;
    ScheduleRedraw();
}

void Map::SetScrollBars(bool on) {
    scrollBarsOn_ = on;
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
    resizeEvent(nullptr);
    ScheduleRedraw();
}

void Map::UpdateScrollBars() {
    if (!scrollBarsOn_ || horizontal_ == nullptr) {
        return;
    }
    // The bars span the full extent and the view together; the handle is the view.
    const Rectangle view = Extent();
    Rectangle all = FullExtent();
    all.Include(view);
    updatingScrollBars_ = true;
    auto place = [](QScrollBar* bar, double start, double length, double total) {
        const double free = total - length;
        bar->setPageStep(
            static_cast<int>(std::lround(ScrollRange * length / std::max(total, 1e-12))));
        bar->setValue(free > 0.0 ? static_cast<int>(std::lround(ScrollRange * start / free)) : 0);
        bar->setMaximum(free > 0.0 ? ScrollRange : 0);
    };
    place(horizontal_, view.Left - all.Left, view.Width(), all.Width());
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
    const double top = all.Top - (all.Height() - view.Height()) * vertical_->value() / ScrollRange;
    CenterAt(left + view.Width() / 2.0, top - view.Height() / 2.0);
}

// ---- Drawing ------------------------------------------------------------------------------

void Map::ScheduleRedraw() {
    redrawPending_ = true;
    update();
}

bool Map::Drawing() const {
    return job_ != nullptr;
}

void Map::CancelJob() {
    if (job_) {
        job_->Cancel();
        job_.reset();  // waits for the worker
    }
}

void Map::Refresh() {
    CancelJob();
    layerImages_.clear();
    Redraw();
}

void Map::RefreshLayer(std::size_t position) {
    CancelJob();
    const Layer* layer = layers_.Item(position);
    std::erase_if(layerImages_, [&](const auto& image) { return image->layer == layer; });
    Redraw();
}

void Map::Redraw() {
    redrawPending_ = true;
    EnsureDrawn(false);
}

const Map::LayerImage* Map::CachedImage(const Layer* layer, const MapTransform& transform) const {
    const QSize size(static_cast<int>(std::ceil(transform.Pixels().width())),
                     static_cast<int>(std::ceil(transform.Pixels().height())));
    for (const auto& image : layerImages_) {
        if (image && image->layer == layer && image->file == layer->File() &&
            image->name == layer->Name && image->size == size &&
            image->extent == transform.Extent()) {
            return image.get();
        }
    }
    return nullptr;
}

void Map::EnsureDrawn(bool allowBackground) {
    if (drawingPainter_ != nullptr) {
        // Asked from inside a draw signal: run once this drawing is over.
        redrawPending_ = true;
        QTimer::singleShot(0, this, [this] { update(); });
        return;
    }
    const MapTransform transform = ScreenTransform();
    const QSize size = MapSize().expandedTo(QSize(1, 1));
    const bool current = !redrawPending_ && picture_.size() == size &&
                         pictureTransform_.Extent() == transform.Extent();
    if (current) {
        return;
    }
    if (job_ && (job_->Size() != size || !(job_->Transform().Extent() == transform.Extent()))) {
        CancelJob();  // drawing a view that is no longer wanted
    }
    if (job_) {
        if (allowBackground) {
            return;  // still drawing this very view; the old picture stays meanwhile
        }
        job_->Wait();
        FinishJob();
        return;
    }
    PruneWorkerImages();
    std::vector<detail::RenderJob::Item> items;
    for (std::size_t i = 0; i < layers_.Count() && transform.IsValid(); ++i) {
        const Layer* layer = layers_.Item(i);
        if (layer != nullptr && layer->Visible && layer->Valid() &&
            CachedImage(layer, transform) == nullptr) {
            if (auto item = JobItemOf(*layer, WorkerImageOf(layer))) {
                items.push_back(std::move(*item));
            }
        }
    }
    if (items.empty()) {
        ComposeScreen(transform);
        return;
    }
    job_ = std::make_unique<detail::RenderJob>(++jobSerial_, transform, size, std::move(items));
    if (allowBackground && backgroundDrawing_ && isVisible()) {
        const std::uint64_t serial = job_->Serial();
        job_->Start([this, serial] {
            QMetaObject::invokeMethod(
                this,
                [this, serial] {
                    if (job_ && job_->Serial() == serial) {
                        job_->Wait();
                        FinishJob();
                    }
                },
                Qt::QueuedConnection);
        });
        update();
        return;
    }
    job_->RunHere();
    FinishJob();
}

void Map::PruneWorkerImages() {
    std::erase_if(workerImages_, [&](const WorkerImage& image) {
        for (std::size_t i = 0; i < layers_.Count(); ++i) {
            if (layers_.Item(i) == image.layer && layers_.Item(i)->File() == image.file) {
                return false;
            }
        }
        return true;
    });
}

std::shared_ptr<ImageLayer> Map::WorkerImageOf(const Layer* layer) const {
    for (const WorkerImage& image : workerImages_) {
        if (image.layer == layer && image.file == layer->File()) {
            return image.image;
        }
    }
    return nullptr;
}

void Map::FinishJob() {
    std::unique_ptr<detail::RenderJob> job = std::move(job_);
    if (!job || job->Cancelled()) {
        return;
    }
    for (auto& item : job->Items()) {
        if (item.image &&
            std::none_of(workerImages_.begin(), workerImages_.end(),
                         [&](const WorkerImage& w) { return w.image == item.image; })) {
            workerImages_.push_back({item.key, item.file, item.image});
        }
        std::erase_if(layerImages_, [&](const auto& image) { return image->layer == item.key; });
        auto image = std::make_unique<LayerImage>();
        image->layer = item.key;
        image->file = item.file;
        image->name = item.name;
        image->size = job->Size();
        image->extent = job->Transform().Extent();
        image->image = std::move(item.picture);
        layerImages_.push_back(std::move(image));
    }
    // The view may have moved again while the worker ran; then this is drawn next time.
    ComposeScreen(job->Transform());
}

void Map::ComposeScreen(const MapTransform& transform) {
    redrawPending_ = false;
    screenTransform_ = transform;
    QImage next(MapSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    next.fill(ToQColor(backColor_));
    {
        QPainter painter(&next);
        DrawContext context;
        context.Painter = &painter;
        context.Transform = transform;
        Compose(painter, context, true);
    }
    picture_ = std::move(next);
    pictureTransform_ = transform;
    if (!(ScreenTransform().Extent() == transform.Extent())) {
        redrawPending_ = true;
    }
    update();
}

void Map::Compose(QPainter& painter, const DrawContext& context, bool useCache) {
    std::vector<std::unique_ptr<LayerImage>> kept;
    drawingPainter_ = &painter;
    drawingContext_ = &context;
    const QSize size(static_cast<int>(std::ceil(context.Transform.Pixels().width())),
                     static_cast<int>(std::ceil(context.Transform.Pixels().height())));
    for (std::size_t i = layers_.Count(); i-- > 0;) {
        emit BeforeLayerDraw(static_cast<int>(i));
        const Layer* layer = layers_.Item(i);
        if (layer != nullptr && layer->Visible && context.Transform.IsValid()) {
            if (!useCache) {
                DrawLayer(*layer, context);
            } else {
                auto found =
                    std::find_if(layerImages_.begin(), layerImages_.end(), [&](const auto& image) {
                        return image.get() == CachedImage(layer, context.Transform);
                    });
                std::unique_ptr<LayerImage> image;
                if (found != layerImages_.end() && *found) {
                    image = std::move(*found);
                } else {
                    image = std::make_unique<LayerImage>();
                    image->layer = layer;
                    image->file = layer->File();
                    image->name = layer->Name;
                    image->size = size;
                    image->extent = context.Transform.Extent();
                    image->image = QImage(size, QImage::Format_ARGB32_Premultiplied);
                    image->image.fill(Qt::transparent);
                    QPainter layerPainter(&image->image);
                    DrawContext layerContext = context;
                    layerContext.Painter = &layerPainter;
                    if (const auto* vector = dynamic_cast<const MapLayer*>(layer)) {
                        DrawVectorFeatures(*vector, vector->Renderer.get(), layerContext);
                    } else {
                        DrawLayer(*layer, layerContext);
                    }
                }
                painter.drawImage(QPointF(0, 0), image->image);
                kept.push_back(std::move(image));
                // Labels are placed afresh at every drawing, after the signal before the
                // layer (which may have set their height for this view).
                if (const auto* vector = dynamic_cast<const MapLayer*>(layer)) {
                    DrawVectorLabels(*vector, vector->Renderer.get(), context);
                }
            }
        }
        emit AfterLayerDraw(static_cast<int>(i));
    }
    drawingPainter_ = nullptr;
    drawingContext_ = nullptr;
    if (useCache) {
        layerImages_ = std::move(kept);
    }
}

QPainter* Map::DrawingPainter() const {
    return drawingPainter_;
}

const MapTransform& Map::DrawingTransform() const {
    return drawingContext_ != nullptr ? drawingContext_->Transform : screenTransform_;
}

void Map::DrawShape(const Shape& shape, const Symbol& symbol) {
    if (drawingContext_ != nullptr) {
        DrawShapeWith(*drawingContext_, shape, symbol);
        return;
    }
    if (picture_.isNull()) {
        EnsureDrawn();
    }
    QPainter painter(&picture_);
    DrawContext context;
    context.Painter = &painter;
    context.Transform = pictureTransform_;
    DrawShapeWith(context, shape, symbol);
    update();
}

void Map::DrawText(const std::string& text, const Point& at, const TextSymbol& symbol) {
    auto draw = [&](QPainter& painter, const MapTransform& transform, double scale) {
        const TextPainter tp(symbol, transform.UnitsPerPixel(), scale);
        if (tp.Visible()) {
            tp.Draw(painter, QString::fromStdString(text), transform.ToDevice(at.X, at.Y),
                    symbol.HorizontalAlignment, symbol.VerticalAlignment);
        }
    };
    if (drawingContext_ != nullptr) {
        draw(*drawingContext_->Painter, drawingContext_->Transform, drawingContext_->SymbolScale);
        return;
    }
    if (picture_.isNull()) {
        EnsureDrawn();
    }
    QPainter painter(&picture_);
    draw(painter, pictureTransform_, 1.0);
    update();
}

QImage Map::Picture() {
    EnsureDrawn();
    return picture_;
}

void Map::paintEvent(QPaintEvent*) {
    EnsureDrawn(true);
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(backColor_));
    if (track_ && track_->kind == TrackKind::Pan && track_->anchored) {
        painter.drawImage(track_->cursor - track_->anchor,
                          picture_);  // the picture follows the hand
    } else if (job_ && pictureTransform_.IsValid() && screenTransform_.IsValid()) {
        // While the new picture is made, the last one stands moved and scaled to the new view.
        const MapTransform now = ScreenTransform();
        const Rectangle& old = pictureTransform_.Extent();
        const QPointF topLeft = now.ToDevice(old.Left, old.Top);
        const QPointF bottomRight = now.ToDevice(old.Right, old.Bottom);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(topLeft, bottomRight), picture_);
    } else {
        painter.drawImage(QPointF(0, 0), picture_);
    }
    PaintRubberBand(painter);
}

void Map::resizeEvent(QResizeEvent*) {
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
    buttonsDown_ |= event->button();
    if (track_) {
        TrackPress(pixel, event->button());
        return;
    }
    lastPress_ = pixel;
    emit MouseDown(ButtonNumber(event->button()), ShiftNumber(event->modifiers()),
                   pixel.x() * TwipsPerPixelX(), pixel.y() * TwipsPerPixelY());
}

void Map::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pixel = event->position();
    if (track_) {
        TrackMove(pixel);
    }
    emit MouseMove(ButtonNumber(event->buttons()), ShiftNumber(event->modifiers()),
                   pixel.x() * TwipsPerPixelX(), pixel.y() * TwipsPerPixelY());
}

void Map::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF pixel = event->position();
    buttonsDown_ &= ~event->button();
    if (track_) {
        TrackRelease(pixel, event->button());
    }
    emit MouseUp(ButtonNumber(event->button()), ShiftNumber(event->modifiers()),
                 pixel.x() * TwipsPerPixelX(), pixel.y() * TwipsPerPixelY());
}

void Map::mouseDoubleClickEvent(QMouseEvent* event) {
    buttonsDown_ |= event->button();
    if (track_) {
        if (event->button() == Qt::LeftButton &&
            (track_->kind == TrackKind::Line || track_->kind == TrackKind::Polygon)) {
            FinishTracking(false);
        }
        return;
    }
    emit DblClick();
}

void Map::keyPressEvent(QKeyEvent* event) {
    if (track_) {
        if (event->key() == Qt::Key_Escape) {
            FinishTracking(true);
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (track_->kind == TrackKind::Line || track_->kind == TrackKind::Polygon)) {
            FinishTracking(false);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Map::dragEnterEvent(QDragEnterEvent* event) {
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
    event->acceptProposedAction();
    emit DragDrop(files);
}

}  // namespace engine
