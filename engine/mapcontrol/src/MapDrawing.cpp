/*
 * Keeps one picture per layer for the current view and builds the widget's picture from them.
 * EnsureDrawn gathers the visible layers that lack a matching cached picture into a RenderJob and
 * runs it here or in the background. FinishJob turns the job's items into LayerImage entries, then
 * ComposeScreen paints the stack. Compose walks the layers from last to first, emits the before
 * and after signals, and hands back the pictures it used, so afterwards layerImages_ holds only
 * those plus the pictures of hidden layers. drawingPainter_ and drawingContext_ are set only
 * during Compose, so that DrawShape and DrawText draw into the running pass; outside a pass they
 * draw onto picture_.
 */
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "MapInternals.h"
#include "RenderJob.h"
#include "engine/ImageLayer.h"
#include "engine/Map.h"
#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "engine/SymbolCompare.h"
#include "engine/TextPainter.h"

// The map control's drawing: layer pictures kept per view, background jobs that make the
// missing ones, and the composition that runs the draw signals.
namespace engine {

namespace {

// What a background job needs to draw one layer without touching it.
std::optional<detail::RenderJob::Item> JobItemOf(const Layer& layer,
                                                 std::shared_ptr<ImageLayer> opened) {
    // key is the layer's address, used only for matching. A vector layer travels as a snapshot,
    // and an image layer as its transparency plus the kept second opening of its file, which may
    // be null.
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
        // Neither a vector nor an image layer: nothing can draw it away from the layer, so
        // EnsureDrawn leaves it out.
        return std::nullopt;
    }
    return item;
}

// The first coordinates of a layer's geometry: their address tells one loading of the data
// from another, since a picture's copy of the layer keeps the data it was drawn from alive.
const double* GeometryAddress(const MapLayer& layer) {
    // Looks at the first 64 rows at most; if every one of them is null the result is nullptr,
    // which SameFeatureDrawing counts as a change.
    const std::size_t rows = std::min<std::size_t>(layer.FeatureCount(), 64);
    for (std::uint32_t row = 0; row < rows; ++row) {
        const FeatureView feature = layer.Feature(row);
        if (!feature.IsNull()) {
            // Pointers are compared, not values, so a reload of identical data still counts as
            // different data.
            return feature.Part(0).data();
        }
    }
    return nullptr;
}

// Whether two states of a vector layer draw the same features alike.
bool SameFeatureDrawing(const MapLayer& now, const MapLayer& drawn) {
    // Two empty layers match. Otherwise both need the same count and the same non-null geometry
    // address: counts of 10 and 10 whose data was reloaded give different addresses, and the
    // picture is dropped.
    const bool sameData =
        now.FeatureCount() == drawn.FeatureCount() &&
        (now.FeatureCount() == 0 ||
         (GeometryAddress(now) != nullptr && GeometryAddress(now) == GeometryAddress(drawn)));
    // Symbol and renderer must also match, as SameSymbol and SameRenderer judge them.
    return sameData && SameSymbol(now.Symbol, drawn.Symbol) &&
           SameRenderer(now.Renderer.get(), drawn.Renderer.get());
}

}  // namespace

void Map::ScheduleRedraw() {
    // Only marks the picture stale; the drawing itself happens in paintEvent through
    // EnsureDrawn(true), which may hand it to the background.
    redrawPending_ = true;
    update();
}

bool Map::Drawing() const {
    return job_ != nullptr;
}

void Map::CancelJob() {
    if (job_) {
        // Cancelling before the reset lets the wait in the job's destruction end early.
        job_->Cancel();
        job_.reset();  // waits for the worker
    }
}

void Map::Refresh() {
    // No running job may deliver pictures that were chosen before the cache is checked again.
    CancelJob();
    ForgetChangedImages();
    Redraw();
}

// A vector picture stays only with a snapshot that draws the same. An image picture stays only if
// it was drawn from an image layer with the same transparency and colour. Any other kind of layer
// always counts as changed.
bool Map::Unchanged(const Layer& layer, const LayerImage& image) {
    if (const auto* vector = dynamic_cast<const MapLayer*>(&layer)) {
        return image.drawnVector != nullptr && SameFeatureDrawing(*vector, *image.drawnVector);
    }
    if (const auto* raster = dynamic_cast<const ImageLayer*>(&layer)) {
        return image.drawnImage && raster->Transparent == image.transparent &&
               raster->TransparentColor == image.transparentColor;
    }
    return false;
}

void Map::ForgetChangedImages() {
    // A picture whose layer has left layers_ falls through to the final true and is dropped; one
    // whose layer is present stays only if Unchanged says so.
    std::erase_if(layerImages_, [&](const auto& image) {
        for (std::size_t i = 0; i < layers_.Count(); ++i) {
            const Layer* layer = layers_.Item(i);
            if (layer == image->layer) {
                return !Unchanged(*layer, *image);
            }
        }
        return true;
    });
}

void Map::RefreshLayer(std::size_t position) {
    CancelJob();
    const Layer* layer = layers_.Item(position);
    // Drops every picture of that layer, for any view, whether or not it changed.
    std::erase_if(layerImages_, [&](const auto& image) { return image->layer == layer; });
    Redraw();
}

void Map::Redraw() {
    redrawPending_ = true;
    // false forbids the background, so any job is run or waited for before this returns.
    EnsureDrawn(false);
}

const Map::LayerImage* Map::CachedImage(const Layer* layer, const MapTransform& transform) const {
    // The pixel size is rounded up, so 800.4 by 600 gives 801 by 600. A picture matches only with
    // the same layer, file and name, that size and exactly this extent.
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
    // The picture is current when nothing is pending and it was made for this widget size and
    // extent; a pan or a resize changes one of them.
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
        // A synchronous caller waits for the job already drawing this view rather than starting
        // another.
        job_->Wait();
        FinishJob();
        return;
    }
    // Drops second openings whose layer or file has left the map before deciding what to draw.
    PruneWorkerImages();
    std::vector<detail::RenderJob::Item> items;
    // An invalid transform yields no items, so the screen is composed at once, and Compose draws
    // no layer for it either.
    for (std::size_t i = 0; i < layers_.Count() && transform.IsValid(); ++i) {
        const Layer* layer = layers_.Item(i);
        // Only visible, valid layers without a cached picture for this view go to the job; the
        // rest are taken from the cache in Compose.
        if (layer != nullptr && layer->Visible && layer->Valid() &&
            CachedImage(layer, transform) == nullptr) {
            if (auto item = JobItemOf(*layer, WorkerImageOf(layer))) {
                items.push_back(std::move(*item));
            }
        }
    }
    // Everything is cached: compose now, with no job.
    if (items.empty()) {
        ComposeScreen(transform);
        return;
    }
    // The serial ties the completion callback to this job; each new job gets a higher number.
    job_ = std::make_unique<detail::RenderJob>(++jobSerial_, transform, size, std::move(items));
    // Background drawing happens only when the caller allows it, the option is on and the widget
    // is shown; otherwise the job runs here.
    if (allowBackground && backgroundDrawing_ && isVisible()) {
        const std::uint64_t serial = job_->Serial();
        // The callback only queues the finishing onto this object. There the serial is checked,
        // because by then the job may have been cancelled or replaced.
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
        // Repaints at once, so that paintEvent shows the old picture fitted to the new view while
        // the job runs.
        update();
        return;
    }
    job_->RunHere();
    FinishJob();
}

void Map::PruneWorkerImages() {
    // An opening survives only while some layer of the map is the same object with the same file;
    // a layer that now points at another file loses its old opening.
    std::erase_if(workerImages_, [&](const WorkerImage& image) {
        for (std::size_t i = 0; i < layers_.Count(); ++i) {
            if (layers_.Item(i) == image.layer && layers_.Item(i)->File() == image.file) {
                return false;
            }
        }
        return true;
    });
}

// nullptr when no opening is kept for this layer and its current file.
std::shared_ptr<ImageLayer> Map::WorkerImageOf(const Layer* layer) const {
    for (const WorkerImage& image : workerImages_) {
        if (image.layer == layer && image.file == layer->File()) {
            return image.image;
        }
    }
    return nullptr;
}

void Map::FinishJob() {
    // Moving job_ out first makes Drawing() false, and a second call finds nothing to do.
    std::unique_ptr<detail::RenderJob> job = std::move(job_);
    // A cancelled job's pictures are thrown away.
    if (!job || job->Cancelled()) {
        return;
    }
    for (auto& item : job->Items()) {
        // Each opening the job used is remembered once, by pointer, so later jobs for the same
        // layer and file get it back from WorkerImageOf.
        if (item.image &&
            std::none_of(workerImages_.begin(), workerImages_.end(),
                         [&](const WorkerImage& w) { return w.image == item.image; })) {
            workerImages_.push_back({item.key, item.file, item.image});
        }
        // Any older picture of the layer, whatever view it was for, is replaced by this one.
        std::erase_if(layerImages_, [&](const auto& image) { return image->layer == item.key; });
        auto image = std::make_unique<LayerImage>();
        image->layer = item.key;
        image->file = item.file;
        image->name = item.name;
        image->size = job->Size();
        image->extent = job->Transform().Extent();
        image->image = std::move(item.picture);
        image->drawnVector = std::move(item.snapshot);
        // drawnImage records that the picture came from an image layer, which Unchanged needs.
        image->drawnImage = item.image != nullptr;
        image->transparent = item.transparent;
        image->transparentColor = item.transparentColor;
        layerImages_.push_back(std::move(image));
    }
    // The view may have moved again while the worker ran; then this is drawn next time.
    ComposeScreen(job->Transform());
}

void Map::ComposeScreen(const MapTransform& transform) {
    // Cleared before composing, so that a redraw requested from a draw signal, which sets it
    // again, is not lost.
    redrawPending_ = false;
    screenTransform_ = transform;
    // A fresh image is drawn and then swapped in, so picture_ is never half drawn; it is at least
    // 1 by 1 pixel.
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
    // If the view moved while a background job ran, this picture shows an old extent, and the flag
    // makes the next paint draw the current one.
    if (!(ScreenTransform().Extent() == transform.Extent())) {
        redrawPending_ = true;
    }
    update();
}

std::unique_ptr<Map::LayerImage> Map::TakeOrDraw(const Layer& layer, const DrawContext& context) {
    // A hit moves the cached picture out of layerImages_, leaving a null slot that Compose later
    // replaces wholesale. A miss draws the layer now into a transparent picture of the view's
    // size.
    const LayerImage* cached = CachedImage(&layer, context.Transform);
    for (auto& image : layerImages_) {
        if (image && image.get() == cached) {
            return std::move(image);
        }
    }
    // Only a layer that came after the background job started gets here.
    auto image = std::make_unique<LayerImage>();
    image->layer = &layer;
    image->file = layer.File();
    image->name = layer.Name;
    image->size = QSize(static_cast<int>(std::ceil(context.Transform.Pixels().width())),
                        static_cast<int>(std::ceil(context.Transform.Pixels().height())));
    image->extent = context.Transform.Extent();
    image->image = QImage(image->size, QImage::Format_ARGB32_Premultiplied);
    image->image.fill(Qt::transparent);
    QPainter layerPainter(&image->image);
    DrawContext layerContext = context;
    layerContext.Painter = &layerPainter;
    if (const auto* vector = dynamic_cast<const MapLayer*>(&layer)) {
        // The snapshot is kept as drawnVector, so that Unchanged can compare the layer with it
        // later.
        image->drawnVector = detail::SnapshotOf(*vector);
        // Only the features go into the cached picture; Compose draws the labels at every pass.
        DrawVectorFeatures(*image->drawnVector, image->drawnVector->Renderer.get(), layerContext);
    } else {
        DrawLayer(layer, layerContext);
    }
    return image;
}

void Map::KeepHiddenImages(const MapTransform& transform,
                           std::vector<std::unique_ptr<LayerImage>>& kept) {
    // Pictures of hidden layers for this view stay, so that showing a layer again costs nothing.
    for (auto& image : layerImages_) {
        // A picture already moved out is null, so the inner loop skips it.
        for (std::size_t i = 0; image && i < layers_.Count(); ++i) {
            const Layer* layer = layers_.Item(i);
            // Kept only while it is the exact match for this view. Pictures of other views or of
            // removed layers are not kept, and they are freed when Compose replaces layerImages_.
            if (layer == image->layer && !layer->Visible &&
                CachedImage(layer, transform) == image.get()) {
                kept.push_back(std::move(image));
            }
        }
    }
}

void Map::Compose(QPainter& painter, const DrawContext& context, bool useCache) {
    // Collects the pictures this pass used; with useCache they become the whole cache.
    std::vector<std::unique_ptr<LayerImage>> kept;
    // Set for the whole pass, so that draw-signal handlers can draw into it through DrawShape and
    // DrawText, and EnsureDrawn defers itself.
    drawingPainter_ = &painter;
    drawingContext_ = &context;
    // Runs from the last index down to 0, so the layer at index 0 is painted last and lies on top.
    for (std::size_t i = layers_.Count(); i-- > 0;) {
        emit BeforeLayerDraw(static_cast<int>(i));
        const Layer* layer = layers_.Item(i);
        if (layer != nullptr && layer->Visible && context.Transform.IsValid()) {
            if (!useCache) {
                // Without the cache, as OutputMap uses it, each layer is drawn straight onto the
                // painter.
                DrawLayer(*layer, context);
            } else {
                std::unique_ptr<LayerImage> image = TakeOrDraw(*layer, context);
                // Every picture covers the whole view, so it is painted at the origin.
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
        KeepHiddenImages(context.Transform, kept);
        layerImages_ = std::move(kept);
    }
}

QPainter* Map::DrawingPainter() const {
    return drawingPainter_;
}

const MapTransform& Map::DrawingTransform() const {
    // Outside a pass, the transform of the last screen composition.
    return drawingContext_ != nullptr ? drawingContext_->Transform : screenTransform_;
}

double Map::DrawingSymbolScale() const {
    return drawingContext_ != nullptr ? drawingContext_->SymbolScale : 1.0;
}

void Map::DrawShape(const Shape& shape, const Symbol& symbol) {
    // Inside a pass the shape goes into that pass's output. Otherwise it is drawn onto picture_,
    // and the next composition replaces it.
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
        // Text that TextPainter reports as not visible is skipped; on the picture the symbol scale
        // is 1.0.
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
    // true lets a missing picture be drawn in the background, so this paint may show the previous
    // one.
    EnsureDrawn(true);
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(backColor_));
    if (track_ && track_->kind == TrackKind::Pan && track_->anchored) {
        // During a pan the last picture is shifted by the drag distance.
        painter.drawImage(track_->cursor - track_->anchor,
                          picture_);  // the picture follows the hand
    } else if (job_ && pictureTransform_.IsValid() && screenTransform_.IsValid()) {
        // While the new picture is made, the last one stands moved and scaled to the new view.
        const MapTransform now = ScreenTransform();
        // The old extent's corners are mapped through the current view, which places and stretches
        // the old picture.
        const Rectangle& old = pictureTransform_.Extent();
        const QPointF topLeft = now.ToDevice(old.Left, old.Top);
        const QPointF bottomRight = now.ToDevice(old.Right, old.Bottom);
        // Nearest-pixel scaling for this interim frame.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(topLeft, bottomRight), picture_);
    } else {
        painter.drawImage(pictureOffset_, picture_);
    }
    PaintRubberBand(painter);
    // Overlay handlers draw last, above the map and the rubber band.
    emit PaintOverlay(&painter);
}

}  // namespace engine
