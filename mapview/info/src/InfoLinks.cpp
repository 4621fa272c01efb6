/*
 * Decides whether a value in the information window is a web address or a file beside the layer's
 * data or beside the project file. It also strips a bracketed data-source prefix from a layer path
 * to find the layer's folder.
 */
#include "mapview/info/InfoLinks.h"

#include <QFileInfo>

#include "foundation/PathUtils.h"

namespace korvalen {

QString LayerFolder(const QString& layerFile) {
    QString path = layerFile;
    if (path.startsWith(QLatin1Char('['))) {
        const int close = path.indexOf(QLatin1Char(']'));
        // A "[" without a closing "]" leaves no path, so such a layer has no folder and nothing
        // resolves beside it.
        path = close >= 0 ? path.mid(close + 1) : QString();
    }
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

namespace {

// The path when `text` names an existing file (not a folder) in `folder`, else "".
QString FileIn(const QString& folder, const QString& text) {
    if (folder.isEmpty()) {
        return QString();
    }
    const QString path = ResolvePath(folder, text);
    // isFile is false both for folders and for paths that do not exist, so either gives no link.
    return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

QString LinkTarget(const QString& value, const QString& layerFile, const QString& projectFile) {
    const QString text = value.trimmed();
    if (text.isEmpty()) {
        return QString();
    }
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        return text;
    }
    const QString besideLayer = FileIn(LayerFolder(layerFile), text);
    if (!besideLayer.isEmpty()) {
        return besideLayer;
    }
    return projectFile.isEmpty() ? QString() : FileIn(QFileInfo(projectFile).absolutePath(), text);
}

}  // namespace korvalen
