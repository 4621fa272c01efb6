#pragma once

#include <QIcon>
#include <QString>

namespace korvalen {

// Pictures of the viewer's icon keys (menus, toolbars, status bar, layer
// manager, the feature windows). A key is looked up in the desktop's icon
// theme by its freedesktop name where one fits, else in the program's own
// pictures; a key known to neither gives a null icon.
QIcon KeyIcon(const QString& key);

// The freedesktop theme name used for a key, "" when the program's own
// picture is always used.
QString ThemeIconName(const QString& key);

}  // namespace korvalen
