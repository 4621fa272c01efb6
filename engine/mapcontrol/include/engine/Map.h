#pragma once

#include <QImage>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/LayerDrawing.h"
#include "engine/Layers.h"
#include "engine/MapMouseEvent.h"
#include "engine/MapTransform.h"
#include "engine/Shapes.h"
#include "engine/Symbol.h"

class QKeyEvent;
class QPainter;
class QScrollBar;
class QEventLoop;

namespace engine {

class ImageLayer;

namespace detail {
class RenderJob;
}

/// Mouse pointer numbers of `Map::SetMousePointer` and the cursor each one shows.
enum class MousePointerRole : int {
    Default = 0,
    Arrow = 1,
    Cross = 2,
    IBeam = 3,
    Hourglass = 11,
    ZoomIn = 51,
    ZoomOut = 52,
    Pan = 53,
    Panning = 54,
    Selection = 55,
    Hyperlink = 57,
};

/// Export types of `Map::ExportMap`.
enum class ExportType : int {
    MetafileFile = 0,
    BitmapFile = 1,
    MetafileClipboard = 2,
    BitmapClipboard = 3
};

/// The map control: a widget that draws its `Layers` (position 0 on top) for the current
/// `Extent`, lets the user draw shapes on it, and hands every mouse action to its owner.
///
/// Mouse actions leave the control as `MapMouseEvent`s, already in map coordinates with the
/// widget position in pixels; `PixelToMap` and `MapToPixel` convert between the two. The
/// control's own coordinates (`ToMapPoint`, `ToMapDistance`, `FromMapPoint`) are twips, 1440 to
/// the inch, converted through the widget's logical DPI. Colours are 24-bit numbers blue × 65536
/// + green × 256 + red.
///
/// Owners that draw a gesture of their own over the map (a rubber band) do so in `PaintOverlay`,
/// on top of the shown picture, and call `update()` when it changes; while they drag the whole
/// map, `SetPictureOffset` moves the shown picture with the hand.
///
/// Drawing: each layer's features are drawn into an image of their own, kept for the view (also
/// while the layer is hidden); a redraw composes these images from the bottom layer up with
/// the labels and, around each layer, emits `BeforeLayerDraw(i)` and `AfterLayerDraw(i)` on the
/// user-interface thread. During those signals `DrawShape` and `DrawText` draw onto the picture
/// being made (or onto the device of `OutputMap`); the after-draw signal of layer 0 is where
/// the selection and other decorations go. Outside a redraw they draw straight onto the shown
/// picture until the next redraw. Changing the extent schedules one redraw, however many
/// changes come before it runs. The control does not watch its layers: after changing a
/// layer's symbol, renderer, data or visibility, or the layer list, call `Refresh`, which draws
/// again only the layers whose drawing changed.
///
/// Tracking (`TrackRectangle`, `TrackCircle`, `TrackLine`, `TrackPolygon`, `Pan`) is modal: the
/// call returns when the user has finished, with the shape, or with nothing when the user
/// abandoned it (Esc or the right button) or the control was destroyed meanwhile; a caller
/// must not touch the control after an empty answer without checking it still exists (a
/// `QPointer`). Called from a `MouseDown` handler, tracking starts
/// at that press; otherwise it starts at the next press. While tracking runs, presses go to the
/// tracking alone, and mouse moves and releases are still emitted.
class Map : public QWidget {
    Q_OBJECT

public:
    explicit Map(QWidget* parent = nullptr);
    ~Map() override;

    engine::Layers& Layers() { return layers_; }
    const engine::Layers& Layers() const { return layers_; }

    /// The visible extent: the requested one widened to the control's proportions.
    Rectangle Extent() const;
    /// Shows `extent` (an empty rectangle is ignored) and schedules a redraw.
    void SetExtent(const Rectangle& extent);
    /// The union of the layers' extents, unless set explicitly.
    Rectangle FullExtent() const;
    /// Sets the full extent; an empty rectangle returns to the layers' union.
    void SetFullExtent(const Rectangle& extent);
    void CenterAt(double x, double y);

    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);
    std::uint32_t BackColor() const { return backColor_; }
    void SetBackColor(std::uint32_t color);
    bool ScrollBars() const { return scrollBarsOn_; }
    void SetScrollBars(bool on);

    /// When set (the default), a redraw the control starts itself while shown (after the extent
    /// or the size changed) draws the layers' features on a worker thread; meanwhile the last
    /// picture is shown moved and scaled to the new extent, and a newer change cancels the
    /// drawing. The draw signals still run on the user-interface thread, when the picture is
    /// put together. `Refresh`, `Picture`, export and output always draw before returning.
    bool BackgroundDrawing() const { return backgroundDrawing_; }
    void SetBackgroundDrawing(bool on) { backgroundDrawing_ = on; }
    /// True while a background drawing runs.
    bool Drawing() const;

    /// Redraws now: layers that left the map lose their image, layers whose data, symbol or
    /// renderer (compared property by property, see SymbolCompare.h) or, for images,
    /// transparency changed since their image was made are drawn again, the others reuse it.
    void Refresh();
    /// Forgets the image of one layer (by position), whatever changed, and redraws now.
    void RefreshLayer(std::size_t position);

    Point ToMapPoint(double x, double y) const;
    double ToMapDistance(double twips) const;
    /// The control position (twips) of a map point.
    QPointF FromMapPoint(const Point& p) const;
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    /// The map point at a widget position (pixels) and back.
    Point PixelToMap(const QPointF& pixel) const;
    QPointF MapToPixel(const Point& p) const;
    /// The width of the map area in inches on the screen (for the scale).
    double WidthInches() const;
    /// Shows the picture moved by `offset` pixels (a zero offset shows it in place), for an owner
    /// that drags the map.
    void SetPictureOffset(const QPointF& offset);

    void DrawShape(const Shape& shape, const Symbol& symbol);
    void DrawText(const std::string& text, const Point& at, const TextSymbol& symbol);
    /// The painter of the drawing in progress (inside the draw signals), else nullptr; lets
    /// owners paint images of their own under or over a layer.
    QPainter* DrawingPainter() const;
    /// The transform of the drawing in progress, else the screen's.
    const MapTransform& DrawingTransform() const;
    /// The device's pixels per 96-dpi screen pixel for symbol sizes in the drawing in progress
    /// (a printed page's is above 1), else 1.
    double DrawingSymbolScale() const;

    std::optional<Rectangle> TrackRectangle();
    std::optional<Ellipse> TrackCircle();
    std::optional<Line> TrackLine();
    std::optional<engine::Polygon> TrackPolygon();
    void Pan();
    bool Tracking() const;

    /// The picture on screen, made first when a redraw is pending.
    QImage Picture();
    /// Draws the map for its current extent into `painter` at `target` (device units of the
    /// painter), running the draw signals on that device. Symbols grow with the device's
    /// resolution against the screen's.
    void OutputMap(QPainter& painter, const QRectF& target);
    /// The same for another map area (fitted into the target like the screen's); inside the
    /// draw signals `DrawingTransform()` tells the area and scale being drawn.
    void OutputMap(QPainter& painter, const QRectF& target, const Rectangle& extent);
    /// Writes the picture: a bitmap file (PNG when the name ends in ".png", else BMP), an SVG
    /// file, or the clipboard as SVG or bitmap. The size is the control's times `scaleFactor`,
    /// and so are symbol sizes given in pixels: the screen's picture, finer. A file is written
    /// aside and renamed, so a failed export leaves an earlier file as it was. False when
    /// nothing was written.
    bool ExportMap(int exportType, const QString& file, double scaleFactor = 1.0);

signals:
    void MouseDown(const engine::MapMouseEvent& event);
    void MouseMove(const engine::MapMouseEvent& event);
    void MouseUp(const engine::MapMouseEvent& event);
    void DblClick(const engine::MapMouseEvent& event);
    /// The wheel turned by `steps` notches (positive away from the user).
    void Wheel(const engine::MapMouseEvent& event, double steps);
    /// A key the tracking did not use; a receiver that uses it accepts the event.
    void KeyDown(QKeyEvent* event);
    /// The shown picture was painted; owners paint their gestures over it.
    void PaintOverlay(QPainter* painter);
    void BeforeLayerDraw(int index);
    void AfterLayerDraw(int index);
    /// Files are dragged over the map; set `*accept` to take the drop.
    void DragOver(const QStringList& files, bool* accept);
    void DragDrop(const QStringList& files);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct LayerImage;
    struct WorkerImage;
    struct TrackState;

    QSize MapSize() const;
    MapMouseEvent EventAt(const QPointF& pixel, Qt::MouseButton button, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers) const;
    MapTransform ScreenTransform() const;
    void ScheduleRedraw();
    void EnsureDrawn(bool allowBackground = false);
    void Redraw();
    void ComposeScreen(const MapTransform& transform);
    void Compose(QPainter& painter, const DrawContext& context, bool useCache);
    const LayerImage* CachedImage(const Layer* layer, const MapTransform& transform) const;
    /// Whether `layer` would still be drawn as `image` shows it.
    static bool Unchanged(const Layer& layer, const LayerImage& image);
    /// Drops the pictures of layers that left the map or whose drawing changed.
    void ForgetChangedImages();
    /// The kept picture of a layer for this view, or a picture drawn now.
    std::unique_ptr<LayerImage> TakeOrDraw(const Layer& layer, const DrawContext& context);
    void KeepHiddenImages(const MapTransform& transform,
                          std::vector<std::unique_ptr<LayerImage>>& kept);
    /// Closes the background openings of image layers that left the map.
    void PruneWorkerImages();
    /// The background opening of an image layer's file, or nullptr when there is none yet.
    std::shared_ptr<ImageLayer> WorkerImageOf(const Layer* layer) const;
    void FinishJob();
    void CancelJob();
    void UpdateScrollBars();
    void ScrollBarMoved();

    // Tracking.
    enum class TrackKind { Rectangle, Circle, Line, Polygon, Pan };
    /// True when finished, false when abandoned, nullopt when the map was destroyed meanwhile
    /// (then no member may be touched).
    std::optional<bool> RunTracking(TrackKind kind);
    void TrackPress(const QPointF& pixel, Qt::MouseButton button);
    void TrackMove(const QPointF& pixel);
    void TrackRelease(const QPointF& pixel, Qt::MouseButton button);
    void FinishTracking(bool abandoned);
    void PaintRubberBand(QPainter& painter) const;

    engine::Layers layers_;
    std::optional<Rectangle> requested_;
    std::optional<Rectangle> fullExtent_;
    int mousePointer_ = 0;
    std::uint32_t backColor_ = 0xFFFFFF;
    bool scrollBarsOn_ = false;
    bool updatingScrollBars_ = false;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;

    QImage picture_;
    MapTransform pictureTransform_;
    bool redrawPending_ = true;
    std::vector<std::unique_ptr<LayerImage>> layerImages_;
    std::vector<WorkerImage> workerImages_;
    std::unique_ptr<detail::RenderJob> job_;
    std::uint64_t jobSerial_ = 0;
    bool backgroundDrawing_ = true;
    QPainter* drawingPainter_ = nullptr;
    const DrawContext* drawingContext_ = nullptr;
    MapTransform screenTransform_;

    QPointF pictureOffset_;
    Qt::MouseButtons buttonsDown_;
    QPointF lastPress_;
    std::unique_ptr<TrackState> track_;
};

}  // namespace engine
