/*
 * Turns an icon key into a QIcon. For the keys listed in ThemeNames it uses the desktop theme's
 * icon when the theme has one. Every other key, and any theme miss, falls back to an SVG in the
 * program's resources, whose path ResourceName builds from the key. KeyIcon remembers the outcome
 * for each key, null icons included, so the resource check and theme lookup run at most once per
 * key in the process.
 */
#include "foundation/Icons.h"

#include <QFile>
#include <QHash>

namespace korvalen {

namespace {

// Only keys whose meaning a theme icon carries unmistakably; map tools and
// layer kinds keep the program's own pictures so the set stays consistent.
const QHash<QString, QString>& ThemeNames() {
    // Built once, on the first call. Lookups use the exact key, so letter case matters: "ZoomIn"
    // finds nothing.
    static const QHash<QString, QString> names{
        {QStringLiteral("new"), QStringLiteral("document-new")},
        {QStringLiteral("open"), QStringLiteral("document-open")},
        {QStringLiteral("open3D"), QStringLiteral("document-open")},
        {QStringLiteral("save"), QStringLiteral("document-save")},
        {QStringLiteral("print"), QStringLiteral("document-print")},
        {QStringLiteral("print3D"), QStringLiteral("document-print")},
        {QStringLiteral("quit"), QStringLiteral("application-exit")},
        {QStringLiteral("help"), QStringLiteral("help-contents")},
        {QStringLiteral("find"), QStringLiteral("edit-find")},
        {QStringLiteral("delete"), QStringLiteral("edit-delete")},
        {QStringLiteral("refresh"), QStringLiteral("view-refresh")},
        {QStringLiteral("zoomin"), QStringLiteral("zoom-in")},
        {QStringLiteral("zoomout"), QStringLiteral("zoom-out")},
        {QStringLiteral("zoomextension"), QStringLiteral("zoom-fit-best")},
        {QStringLiteral("zoomprevious"), QStringLiteral("go-previous")},
        {QStringLiteral("zoomnext"), QStringLiteral("go-next")},
        {QStringLiteral("up"), QStringLiteral("go-up")},
        {QStringLiteral("down"), QStringLiteral("go-down")},
        {QStringLiteral("movefirst"), QStringLiteral("go-first")},
        {QStringLiteral("movelast"), QStringLiteral("go-last")},
        {QStringLiteral("info"), QStringLiteral("dialog-information")},
        {QStringLiteral("alert"), QStringLiteral("dialog-warning")},
        {QStringLiteral("cancel"), QStringLiteral("process-stop")},
        {QStringLiteral("properties"), QStringLiteral("document-properties")},
        {QStringLiteral("options3D"), QStringLiteral("preferences-system")},
        {QStringLiteral("edit"), QStringLiteral("document-edit")},
    };
    return names;
}

// Only the first character is rewritten. For example, "+layer" gives ":/icons/plus_layer.svg",
// "-layer" gives ":/icons/minus_layer.svg" and "zoomin" gives ":/icons/zoomin.svg".
QString ResourceName(const QString& key) {
    QString name = key;
    if (name.startsWith(QLatin1Char('+'))) {
        name = QStringLiteral("plus_") + name.mid(1);
    } else if (name.startsWith(QLatin1Char('-'))) {
        name = QStringLiteral("minus_") + name.mid(1);
    }
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

}  // namespace

// QHash::value returns an empty string for keys not in the table, and KeyIcon treats that as "no
// theme icon".
QString ThemeIconName(const QString& key) {
    return ThemeNames().value(key);
}

QIcon KeyIcon(const QString& key) {
    // Shared by every call for the life of the process. A key whose lookups both failed is cached
    // as a null icon and is not retried.
    static QHash<QString, QIcon> cache;
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    const QString resource = ResourceName(key);
    QIcon own;
    // An empty key is skipped so ":/icons/.svg" is never probed. When the resource is missing,
    // `own` stays a null icon.
    if (!key.isEmpty() && QFile::exists(resource)) {
        own = QIcon(resource);
    }
    QIcon icon = own;
    const QString theme = ThemeIconName(key);
    // The theme icon wins when the theme has it, with the program's picture passed as its
    // fallback. Otherwise the program's picture is used as it is.
    if (!theme.isEmpty() && QIcon::hasThemeIcon(theme)) {
        icon = QIcon::fromTheme(theme, own);
    }
    cache.insert(key, icon);
    return icon;
}

}  // namespace korvalen
