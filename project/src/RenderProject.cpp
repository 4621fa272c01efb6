/*
 * Renders a saved project to a picture file without showing a window. The command-line entry
 * checks its arguments, then a hidden map and a document are built and the project is loaded
 * through an interaction that answers every question itself. The map is encoded in memory and
 * written through WriteFileAtomically. PNG and BMP come from the map's raster picture, SVG and PDF
 * from drawing the map on a vector device, and a BMP also gets a world file. Messages the load
 * would have shown are collected and returned with the outcome.
 */
#include "project/RenderProject.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTextStream>

#include <cmath>

#include "engine/FiniteCoordinates.h"
#include "engine/Map.h"
#include "foundation/PathUtils.h"
#include "foundation/SafeFile.h"
#include "foundation/ScriptedInteraction.h"
#include "foundation/Texts.h"
#include "project/LayerVisibility.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "tervex/clsWorldFile.h"

namespace korvalen {

namespace {

bool WriteBmpWorldFile(const QString& picture, const engine::Rectangle& extent, QSize size) {
    tervex::clsWorldFile world;
    // World file numbers are ground units per pixel: an extent 1000 wide drawn 500 pixels wide
    // gives dx 2; dy is negative because picture rows run downwards from the top corner.
    world.dx((extent.Right - extent.Left) / size.width());
    world.dy(-(extent.Top - extent.Bottom) / size.height());
    world.SetCorner(extent.Left, extent.Top);
    return world.Accio(tervex::clsWorldFile::PathFor(picture.toStdString(), "bpw"), false);
}

bool IsPictureType(const QString& ext) {
    // Expects a lower-case extension; both callers lower it first.
    return ext == QLatin1String("png") || ext == QLatin1String("bmp") ||
           ext == QLatin1String("svg") || ext == QLatin1String("pdf");
}

// The map drawn on a vector device (SVG or PDF) at `size`.
bool DrawVector(engine::Map& map, QPaintDevice& device, QSize size) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    map.OutputMap(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return painter.end();
}

// The picture file's contents, made in memory so that a failure never
// leaves half a file behind.
QByteArray Encode(engine::Map& map, const QString& ext, QSize size) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok = false;
    if (ext == QLatin1String("png") || ext == QLatin1String("bmp")) {
        const QImage picture = map.Picture();
        // Converted to RGB888, so the picture carries no alpha channel.
        ok = !picture.isNull() && picture.convertToFormat(QImage::Format_RGB888)
                                      .save(&buffer, ext == QLatin1String("png") ? "PNG" : "BMP");
    } else if (ext == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // The view box equals the size, so one drawing unit is one pixel.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        ok = DrawVector(map, svg, size);
    } else if (ext == QLatin1String("pdf")) {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(96);
        // At 96 dots per inch a pixel is 25.4/96 mm, so 960 pixels make a 254 mm page edge.
        pdf.setPageSize(QPageSize(QSizeF(size.width() / 96.0 * 25.4, size.height() / 96.0 * 25.4),
                                  QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        ok = DrawVector(map, pdf, size);
    }
    buffer.close();
    // Any other extension leaves ok false and gives an empty array, which callers treat as
    // failure.
    return ok && !buffer.data().isEmpty() ? buffer.data() : QByteArray();
}

bool WriteMap(engine::Map& map, const QString& output, QSize size) {
    const QString ext = GetExtension(output).toLower();
    const QByteArray bytes = Encode(map, ext, size);
    if (bytes.isEmpty() || !WriteFileAtomically(output, bytes)) {
        return false;
    }
    // Only a BMP gets a world file, written after the picture itself.
    return ext != QLatin1String("bmp") || WriteBmpWorldFile(output, map.Extent(), size);
}

void AddLine(QString& text, const QString& line) {
    if (!line.isEmpty()) {
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
}

// No person answers a batch run: what the loading would show goes, in its
// order, into the run's messages, and the version notes are taken as read.
class CollectingInteraction : public ScriptedInteraction {
public:
    explicit CollectingInteraction(QString& messages) : messages_(messages) {}

    void Notice(const QString& text) override {
        ScriptedInteraction::Notice(text);
        AddLine(messages_, text);
    }
    QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override {
        ScriptedInteraction::Ask(text, title, buttons, icon);
        AddLine(messages_, text);
        // Ok is taken when offered; otherwise the answer is No, whatever other buttons there are.
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
    }

private:
    QString& messages_;
};

}  // namespace

std::optional<QSize> ParseRenderSize(const QString& text) {
    // Accepts forms like 800x600 or 800 X 600; a third x gives three parts and is refused. Each
    // side must lie in 1 to 20000.
    const QStringList parts = text.toLower().split(QLatin1Char('x'));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool okW = false;
    bool okH = false;
    const int w = parts[0].trimmed().toInt(&okW);
    const int h = parts[1].trimmed().toInt(&okH);
    if (!okW || !okH || w < 1 || h < 1 || w > 20000 || h > 20000) {
        return std::nullopt;
    }
    return QSize(w, h);
}

std::optional<engine::Rectangle> ParseRenderExtent(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) {
        return std::nullopt;
    }
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v[i])) {
            return std::nullopt;
        }
    }
    const engine::Rectangle extent(v[0], v[1], v[2], v[3]);
    // The first value must be below the third and the second below the fourth: 0,0,100,50 passes,
    // 100,0,0,50 does not.
    if (!(v[0] < v[2]) || !(v[1] < v[3]) || !engine::IsUsableExtent(extent)) {
        return std::nullopt;
    }
    return extent;
}

bool RenderProjectToFile(const QString& project, const QString& output,
                         const RenderOptions& options, QString* error) {
    QString messages;
    const auto fail = [&](const QString& text) {
        if (error != nullptr) {
            *error = text;
            // The collected load messages follow the failure text on their own line.
            AddLine(*error, messages);
        }
        return false;
    };
    if (!IsPictureType(GetExtension(output).toLower())) {
        return fail(GetText(1731, output));
    }
    engine::Map map;
    map.SetBackgroundDrawing(false);
    map.resize(options.size);
    map.setAttribute(Qt::WA_DontShowOnScreen);
    // Declared after map so it is destroyed first, while the map its connections point at still
    // exists.
    ProjectDocument document(&map);
    CollectingInteraction ui(messages);
    bool ok = LoadProject(document, ui, project, false);
    QString problem;
    if (!ok) {
        problem = GetText(1687, project);
    } else {
        if (options.extent) {
            map.SetExtent(*options.extent);
            // Layer visibility depends on scale, so it is worked out again for the new extent
            // before drawing.
            document.ApplyScale(ViewScale(map));
        }
        ok = WriteMap(map, output, options.size);
        if (!ok) {
            problem = GetText(1734, output);
        }
    }
    if (!ok) {
        return fail(problem);
    }
    // On success the caller still receives any load messages, or empty text when there were none.
    if (error != nullptr) {
        *error = messages;
    }
    return true;
}

int RunRenderCommand(const RenderRequest& request, QTextStream& out, QTextStream& err) {
    if (request.project.isEmpty() || request.output.isEmpty()) {
        err << GetText(1730) << Qt::endl;
        // Exit code 2 marks bad arguments, 1 a failed render and 0 success.
        return 2;
    }
    if (!IsPictureType(GetExtension(request.output).toLower())) {
        err << GetText(1731, request.output) << Qt::endl;
        return 2;
    }
    RenderOptions options;
    // Without a size the default in RenderOptions is kept.
    if (!request.size.isEmpty()) {
        const auto size = ParseRenderSize(request.size);
        if (!size) {
            err << GetText(1732, request.size) << Qt::endl;
            return 2;
        }
        options.size = *size;
    }
    if (!request.extent.isEmpty()) {
        options.extent = ParseRenderExtent(request.extent);
        if (!options.extent) {
            err << GetText(1733, request.extent) << Qt::endl;
            return 2;
        }
    }
    const QString output = FullPath(request.output);
    QString messages;
    if (!RenderProjectToFile(FullPath(request.project), output, options, &messages)) {
        err << messages << Qt::endl;
        return 1;
    }
    if (!messages.isEmpty()) {
        err << messages << Qt::endl;
    }
    out << GetText(1735, output) << Qt::endl;
    return 0;
}

}  // namespace korvalen
