#pragma once

#include <QSize>
#include <QString>

class QTextStream;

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
// while no other view is loaded. The picture replaces an existing file only
// once it is complete. Messages the loading would show (errors and notes) go
// to `error` instead: the reason of a failure first, or on success the
// notes of the loading. True when the picture was written.
bool RenderProjectToFile(const QString& project, const QString& output,
                         const RenderOptions& options, QString* error = nullptr);

// The arguments of `korvalen --render PROJECT --output FILE [--size WxH]
// [--extent XMIN,YMIN,XMAX,YMAX]`, as given (size and extent may be empty).
struct RenderRequest {
    QString project;
    QString output;
    QString size;
    QString extent;
};

// Runs a batch rendering: checks the arguments, renders, and writes the
// outcome in the user's language (the picture's path to `out`; the usage,
// the reason of a failure and the notes of the loading to `err`). Answers the
// program's exit status: 0 written, 1 failed, 2 wrong arguments.
int RunRenderCommand(const RenderRequest& request, QTextStream& out, QTextStream& err);

// Parses "WxH" (both 1 … 20000) and "XMIN,YMIN,XMAX,YMAX" (XMIN < XMAX, YMIN < YMAX).
std::optional<QSize> ParseRenderSize(const QString& text);
std::optional<engine::Rectangle> ParseRenderExtent(const QString& text);

}  // namespace korvalen
