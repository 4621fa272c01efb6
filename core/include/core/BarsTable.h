#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korvalen {

// The one table the main window builds its menu tree, popup menus and
// toolbars from. Each entry carries its command key, the text id of its
// caption (menus) or tooltip (buttons), the shortcut label shown after the
// caption, and the key of its icon, so the whole set can be translated again
// when the language changes.

// Where an entry lives.
enum class Bar { Menu, MapPopup, ManagerPopup, MainToolbar, ToolsToolbar };

// Kinds of entries: plain entries, sub-menus (roots of the menu tree
// included), separators, popup headings (a separator with a caption) and the
// button styles of the toolbars.
enum class EntryStyle { Normal, SubMenu, Separator, Heading, Check, CheckGroup, DropDownCheck };

struct BarEntry {
    Bar bar = Bar::Menu;
    QString parent;  // key of the sub-menu holding the entry; "" for roots and buttons
    QString key;     // command key; "" for separators
    int textId = 0;  // caption or tooltip text id; 0 for none
    QString shortcut;
    QString icon;
    EntryStyle style = EntryStyle::Normal;
    bool enabled = true;
};

// Every entry in building order. The File menu gets "zjk" only with
// `zipEnabled` and `mruCount` recent-project entries "mru0", "mru1" ...
// (disabled, caption 115 "(empty)") in the sub-menu "mru".
std::vector<BarEntry> BarsTable(bool zipEnabled, int mruCount);

// The keys of the icon lists: 84 keys of `ilsIcones`, then 11 of `ilsGestor`.
const QStringList& IconListKeys();
const QStringList& ManagerIconKeys();

// Menu entries and toolbar buttons whose enabled state follows whether a
// project is open (EnableProjectCommands).
const QStringList& ProjectMenuKeys();
const QStringList& ProjectButtonKeys();

// The keys of the popup menus' roots.
inline const QString kMapPopup = QStringLiteral("mapa");
inline const QString kManagerPopup = QStringLiteral("gestor");

}  // namespace korvalen
