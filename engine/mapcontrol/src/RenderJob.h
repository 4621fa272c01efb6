#pragma once

#include <QImage>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ImageLayer.h"
#include "engine/Layer.h"
#include "engine/MapLayer.h"
#include "engine/MapTransform.h"

namespace engine::detail {

/// Draws some layers into images of their own, on a worker thread or on the caller's. It works
/// on copies of the layers, so the map may change or drop the original layers while it runs:
/// vector layers as snapshots (sharing their read-only geometry and attribute data, with copied
/// symbols and renderers), image layers through a second opening of their file that only the
/// job touches while it runs (GDAL handles are not shared between threads). Setting the cancel
/// flag stops it within a thousand features or a strip of image rows. Destroying the job
/// cancels it and waits for the worker.
class RenderJob {
public:
    struct Item {
        const Layer* key = nullptr;  // the original layer, compared only, never dereferenced
        std::string file;
        std::string name;
        std::unique_ptr<MapLayer> snapshot;  // a vector layer
        /// An image layer: its own opening of the file, opened by the job when empty, and the
        /// transparency of the original to draw it with.
        std::shared_ptr<ImageLayer> image;
        bool transparent = false;
        std::uint32_t transparentColor = 0;
        QImage picture;
    };

    RenderJob(std::uint64_t serial, const MapTransform& transform, const QSize& size,
              std::vector<Item> items);
    ~RenderJob();
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    /// Starts the worker; `finished` is called on the worker thread when it ends.
    void Start(std::function<void()> finished);
    /// Draws everything on the calling thread.
    void RunHere();
    void Cancel() { cancel_.store(true); }
    /// Waits for the worker, if any.
    void Wait();

    std::uint64_t Serial() const { return serial_; }
    const MapTransform& Transform() const { return transform_; }
    const QSize& Size() const { return size_; }
    bool Cancelled() const { return cancel_.load(); }
    std::vector<Item>& Items() { return items_; }

private:
    void Run();

    std::uint64_t serial_;
    MapTransform transform_;
    QSize size_;
    std::vector<Item> items_;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

/// Copies a vector layer for drawing elsewhere: same data, copied symbol and renderer.
std::unique_ptr<MapLayer> SnapshotOf(const MapLayer& layer);

}  // namespace engine::detail
