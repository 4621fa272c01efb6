#pragma once

#include <QSize>
#include <QString>

#include <optional>

#include "engine/Shapes.h"

namespace korvalen {

// Options of a batch rendering.
struct RenderOptions {
    QSize size = QSize(1024, 768);  // pixels of the picture
    // The map extent to show; the project's own extent when absent.
    std::optional<engine::Rectangle> extent;
};

// Loads a project without showing a window and writes its map to `output`,
// chosen by the extension: .png, .bmp (with its .bpw world file), .svg or
// .pdf. Uses the process's registry with a map of its own, so it must run
// while no other view is loaded. Messages the loading would show go to
// `error` instead. True when the picture was written.
bool RenderProjectToFile(const QString& project, const QString& output,
                         const RenderOptions& options, QString* error = nullptr);

// Parses "WxH" (both 1 … 20000) and "XMIN,YMIN,XMAX,YMAX" (XMIN < XMAX, YMIN < YMAX).
std::optional<QSize> ParseRenderSize(const QString& text);
std::optional<engine::Rectangle> ParseRenderExtent(const QString& text);

}  // namespace korvalen
