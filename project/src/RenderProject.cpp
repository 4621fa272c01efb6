#include "project/RenderProject.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

#include "core/PathUtils.h"
#include "core/SessionState.h"
#include "engine/Map.h"
#include "project/LayerRegistry.h"
#include "project/Project.h"
#include "project/ProjectHooks.h"
#include "tervex/clsWorldFile.h"

namespace korvalen {

namespace {

bool WriteBmpWorldFile(const QString& picture, const engine::Rectangle& extent, QSize size) {
    tervex::clsWorldFile world;
    world.dx((extent.Right - extent.Left) / size.width());
    world.dy(-(extent.Top - extent.Bottom) / size.height());
    world.SetCorner(extent.Left, extent.Top);
    return world.Accio(tervex::clsWorldFile::PathFor(picture.toStdString(), "bpw"), false);
}

bool WriteMap(engine::Map& map, const QString& output, QSize size) {
    const QString ext = GetExtension(output).toLower();
    if (ext == QLatin1String("png") || ext == QLatin1String("bmp")) {
        const QImage picture = map.Picture();
        if (picture.isNull() || !picture.convertToFormat(QImage::Format_RGB888)
                                     .save(output, ext == QLatin1String("png") ? "PNG" : "BMP")) {
            return false;
        }
        return ext == QLatin1String("png") || WriteBmpWorldFile(output, map.Extent(), size);
    }
    if (ext == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setFileName(output);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter;
        if (!painter.begin(&svg)) {
            return false;
        }
        map.OutputMap(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        return painter.end() && QFileInfo(output).size() > 0;
    }
    if (ext == QLatin1String("pdf")) {
        QPdfWriter pdf(output);
        pdf.setResolution(96);
        pdf.setPageSize(QPageSize(QSizeF(size.width() / 96.0 * 25.4, size.height() / 96.0 * 25.4),
                                  QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            return false;
        }
        map.OutputMap(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        return painter.end() && QFileInfo(output).size() > 0;
    }
    return false;
}

}  // namespace

std::optional<QSize> ParseRenderSize(const QString& text) {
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
    if (!(v[0] < v[2]) || !(v[1] < v[3])) {
        return std::nullopt;
    }
    return engine::Rectangle(v[0], v[1], v[2], v[3]);
}

bool RenderProjectToFile(const QString& project, const QString& output,
                         const RenderOptions& options, QString* error) {
    QString messages;
    const auto fail = [&](const QString& text) {
        if (error != nullptr) {
            *error = messages.isEmpty() ? text : text + QLatin1Char('\n') + messages;
        }
        return false;
    };
    const QString ext = GetExtension(output).toLower();
    if (ext != QLatin1String("png") && ext != QLatin1String("bmp") && ext != QLatin1String("svg") &&
        ext != QLatin1String("pdf")) {
        return fail(
            QStringLiteral("unknown picture type: %1 (use .png, .bmp, .svg or .pdf)").arg(output));
    }
    LayerRegistry& registry = Registry();
    engine::Map* previousMap = registry.Map();
    grdGestor* previousManager = registry.Manager();
    const ProjectHooks previousHooks = Hooks();
    engine::Map map;
    map.SetBackgroundDrawing(false);
    map.resize(options.size);
    map.setAttribute(Qt::WA_DontShowOnScreen);
    registry.SetMap(&map);
    registry.SetManager(nullptr);
    Hooks() = ProjectHooks();
    Hooks().Notice = [&](const QString& text) {
        messages += (messages.isEmpty() ? QString() : QStringLiteral("\n")) + text;
    };
    Hooks().Ask = [&](const QString& text, const QString&, QMessageBox::StandardButtons buttons,
                      QMessageBox::Icon icon) {
        if (icon != QMessageBox::Information) {
            messages += (messages.isEmpty() ? QString() : QStringLiteral("\n")) + text;
        }
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
    };
    bool ok = LoadProject(project, false);
    QString problem;
    if (!ok) {
        problem = QStringLiteral("cannot load the project %1").arg(project);
    } else {
        if (options.extent) {
            map.SetExtent(*options.extent);
        }
        ok = WriteMap(map, output, options.size);
        if (!ok) {
            problem = QStringLiteral("cannot write %1").arg(output);
        }
    }
    CloseProject();
    Hooks() = previousHooks;
    registry.SetMap(previousMap);
    registry.SetManager(previousManager);
    if (!ok) {
        return fail(problem);
    }
    if (error != nullptr) {
        *error = messages;
    }
    return true;
}

}  // namespace korvalen
