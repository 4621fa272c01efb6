/*
 * Run walks the items in order, giving each a fresh transparent premultiplied ARGB picture the
 * size of the job. It draws a vector snapshot with its own renderer, or an image layer with the
 * transparency stored in the item. Start runs this on a worker thread and then calls the callback
 * there, while RunHere runs it on the caller's thread. The destructor cancels and then joins, so
 * the worker never outlives items_ or cancel_.
 */
#include "RenderJob.h"

#include <QPainter>

#include "engine/LayerDrawing.h"

namespace engine::detail {

std::unique_ptr<MapLayer> SnapshotOf(const MapLayer& layer) {
    auto copy = std::make_unique<MapLayer>(layer);
    // Clone gives the copy its own renderer object instead of the original's, and a layer without
    // a renderer stays without one.
    copy->Renderer = layer.Renderer != nullptr ? layer.Renderer->Clone() : nullptr;
    return copy;
}

RenderJob::RenderJob(std::uint64_t serial, const MapTransform& transform, const QSize& size,
                     std::vector<Item> items)
    : serial_(serial), transform_(transform), size_(size), items_(std::move(items)) {}

RenderJob::~RenderJob() {
    Cancel();
    Wait();
}

void RenderJob::Start(std::function<void()> finished) {
    worker_ = std::thread([this, finished = std::move(finished)] {
        Run();
        finished();
    });
}

void RenderJob::RunHere() {
    Run();
}

void RenderJob::Wait() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

void RenderJob::Run() {
    for (Item& item : items_) {
        // Checked once per item; within an item the drawing code sees the same flag through
        // context.Cancel.
        if (cancel_.load()) {
            return;
        }
        item.picture = QImage(size_, QImage::Format_ARGB32_Premultiplied);
        item.picture.fill(Qt::transparent);
        QPainter painter(&item.picture);
        DrawContext context;
        context.Painter = &painter;
        context.Transform = transform_;
        context.Cancel = &cancel_;
        if (item.snapshot) {
            DrawVectorFeatures(*item.snapshot, item.snapshot->Renderer.get(), context);
            continue;
        }
        if (!item.image) {
            // Opened on first use on the job's own thread, so an item that arrives without an
            // opening gets one here.
            item.image = std::make_shared<ImageLayer>(item.file);
        }
        item.image->Transparent = item.transparent;
        item.image->TransparentColor = item.transparentColor;
        DrawImageLayer(*item.image, context);
    }
}

}  // namespace engine::detail
