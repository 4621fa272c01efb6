/*
 * Builds the ordered list of menu, popup and toolbar entries, and the fixed key lists. A small
 * builder remembers the current bar and parent and stamps them on each entry it appends. The menus
 * are added first, then the popups, then the toolbars. The key lists are function-local statics,
 * built once on first call by splitting space-separated strings.
 */
#include "core/BarsTable.h"

namespace korvalen {

namespace {

// Appends to the caller's vector through a reference, so the vector must outlive the builder. Each
// method returns the builder so that calls can be chained.
class TableBuilder {
public:
    explicit TableBuilder(std::vector<BarEntry>& entries) : entries_(entries) {}

    // Sets the cursor that every later entry takes, until the next call to In.
    TableBuilder& In(Bar bar, const QString& parent) {
        bar_ = bar;
        parent_ = parent;
        return *this;
    }
    // The initializer follows BarEntry's field order: bar, parent, key, textId, shortcut, icon,
    // style, then enabled. Each entry starts enabled.
    TableBuilder& Item(int textId, const char* key, const char* icon = "",
                       const char* shortcut = "", EntryStyle style = EntryStyle::Normal) {
        entries_.push_back({bar_, parent_, QString::fromLatin1(key), textId,
                            QString::fromLatin1(shortcut), QString::fromLatin1(icon), style, true});
        return *this;
    }
    // An entry whose icon is that of its own key.
    TableBuilder& Own(int textId, const char* key, const char* shortcut = "",
                      EntryStyle style = EntryStyle::Normal) {
        return Item(textId, key, key, shortcut, style);
    }
    // A sub-menu entry has no icon. Its key is used later as the parent passed to In when the
    // sub-menu is filled.
    TableBuilder& Sub(int textId, const char* key) {
        return Item(textId, key, "", "", EntryStyle::SubMenu);
    }
    // A separator has an empty key and text id 0.
    TableBuilder& Separator() {
        entries_.push_back(
            {bar_, parent_, QString(), 0, QString(), QString(), EntryStyle::Separator, true});
        return *this;
    }
    // The first heading of each popup carries the popup's root key; later headings have no key.
    TableBuilder& Heading(int textId, const char* key = "") {
        return Item(textId, key, "", "", EntryStyle::Heading);
    }
    // Acts on the most recently appended entry, so at least one entry must exist before it is
    // called.
    TableBuilder& Disabled() {
        entries_.back().enabled = false;
        return *this;
    }

private:
    std::vector<BarEntry>& entries_;
    Bar bar_ = Bar::Menu;
    QString parent_;
};

// Each root is added with an empty parent, and then In switches to the root's key for its
// children. The nested sub-menus (export, mnuImport, mru, selmode) are filled after their parent's
// own entries.
void AddMenus(TableBuilder& t, bool zipEnabled, int mruCount) {
    t.In(Bar::Menu, QString()).Sub(100, "mnuFile");
    t.In(Bar::Menu, QStringLiteral("mnuFile"))
        .Item(101, "new", "new", "Ctrl+N")
        .Item(102, "open", "open3D", "Ctrl+O")
        .Item(103, "close", "close3D")
        .Item(104, "save", "save", "Ctrl+S")
        .Item(105, "saveas");
    // The optional entry goes right after "saveas", because the cursor is still on mnuFile.
    if (zipEnabled) {
        t.Item(118, "zjk");
    }
    t.Separator()
        .Item(106, "print", "print3D", "Ctrl+P")
        .Sub(107, "export")
        .Sub(112, "mnuImport")
        .Separator()
        .Sub(114, "mru")
        .Item(116, "options", "options3D")
        .Separator()
        .Item(117, "quit", "quit");
    t.In(Bar::Menu, QStringLiteral("export"))
        .Item(108, "saveBMP")
        .Item(109, "saveEMF")
        .Item(110, "copyBMP")
        .Item(111, "copyEMF");
    t.In(Bar::Menu, QStringLiteral("mnuImport")).Item(113, "import71");
    // When mruCount is 0 or less, the loop adds nothing and the "mru" sub-menu stays empty.
    t.In(Bar::Menu, QStringLiteral("mru"));
    for (int i = 0; i < mruCount; ++i) {
        // For example, mruCount 3 gives "mru0", "mru1" and "mru2", each with caption 115, each
        // disabled.
        const QByteArray key = "mru" + QByteArray::number(i);
        t.Item(115, key.constData()).Disabled();
    }

    t.In(Bar::Menu, QString()).Sub(130, "mnuLayers");
    t.In(Bar::Menu, QStringLiteral("mnuLayers"))
        .Own(131, "add")
        .Own(132, "remove")
        .Item(138, "ecw")
        .Separator()
        .Own(133, "layers")
        .Own(134, "properties")
        .Own(137, "labels")
        .Own(135, "table");

    t.In(Bar::Menu, QString()).Sub(140, "mnuView");
    t.In(Bar::Menu, QStringLiteral("mnuView"))
        .Own(141, "arrow")
        .Own(142, "zoomin")
        .Own(143, "zoomout")
        .Own(144, "pan")
        .Separator()
        .Own(145, "zoomextension")
        .Own(147, "zoomactive")
        .Own(148, "zoomselection")
        .Own(149, "panto")
        .Own(150, "zoomprevious")
        .Own(151, "zoomnext")
        .Separator()
        .Own(152, "refresh")
        .Item(153, "name");

    t.In(Bar::Menu, QString()).Sub(160, "mnuSelect");
    // The menu uses the key "info_menu" so it stays distinct from the popup and toolbar key
    // "info", while sharing its icon. The "dbase" entry starts disabled.
    t.In(Bar::Menu, QStringLiteral("mnuSelect"))
        .Item(332, "info_menu", "info", "Ctrl+I")
        .Separator()
        .Own(161, "selpunt")
        .Own(162, "selrect")
        .Own(163, "selcirc")
        .Own(164, "selpoly")
        .Own(165, "selline")
        .Item(175, "selall")
        .Separator()
        .Sub(166, "selmode")
        .Separator()
        .Own(176, "dbase")
        .Disabled()
        .Separator()
        .Own(174, "restore");
    t.In(Bar::Menu, QStringLiteral("selmode"))
        .Item(167, "selmode0")
        .Item(168, "selmode1", "accept")
        .Item(169, "selmode2");

    t.In(Bar::Menu, QString()).Sub(190, "mnuTools");
    t.In(Bar::Menu, QStringLiteral("mnuTools"))
        .Own(191, "find", "Ctrl+B")
        .Own(192, "rule", "Ctrl+R")
        .Item(205, "area")
        .Own(193, "tip", "Ctrl+T")
        .Own(194, "showlayers", "Ctrl+G")
        .Item(195, "fullview")
        .Separator()
        .Item(196, "selbylayer")
        .Item(199, "sincr");

    t.In(Bar::Menu, QString()).Sub(200, "mnuAbout");
    t.In(Bar::Menu, QStringLiteral("mnuAbout"))
        .Item(201, "help", "acrobat")
        .Separator()
        .Item(203, "about");
}

void AddPopups(TableBuilder& t) {
    // Every entry of this popup has kMapPopup as its parent. The "+" and "-" shortcuts are labels
    // only.
    t.In(Bar::MapPopup, kMapPopup)
        .Heading(250, "mapa")
        .Own(251, "arrow")
        .Own(252, "zoomin", "+")
        .Own(253, "zoomout", "-")
        .Own(254, "refresh")
        .Heading(255)
        .Item(256, "select_menu", "selpunt")
        .Own(332, "info")
        .Item(339, "hotlink", "lightning")
        .Own(257, "restore");
    // Every entry of this popup has kManagerPopup as its parent.
    t.In(Bar::ManagerPopup, kManagerPopup)
        .Heading(260, "gestor")
        .Item(261, "expand", "open3D")
        .Item(262, "expandall")
        .Item(263, "expandnone")
        .Heading(264)
        .Item(265, "visible")
        .Own(267, "properties")
        .Own(268, "layers")
        .Own(273, "labels")
        .Heading(269)
        .Item(270, "fullview");
}

// Buttons have an empty parent. The button style comes from the style argument, and Check is used
// for toggles.
void AddToolbars(TableBuilder& t) {
    t.In(Bar::MainToolbar, QString())
        .Own(300, "new")
        .Item(301, "open", "open3D")
        .Item(302, "close", "close3D")
        .Own(303, "save")
        .Item(304, "print", "print3D")
        .Separator()
        .Own(305, "add")
        .Own(306, "remove")
        .Own(307, "layers")
        .Own(308, "properties")
        .Own(314, "labels")
        .Own(309, "table")
        .Separator()
        .Own(310, "showlayers", "", EntryStyle::Check)
        .Item(311, "options", "options3D")
        .Own(313, "quit");
    // "arrow", "zoomin", "zoomout" and "pan" share the CheckGroup style. "select" is a drop-down
    // that uses the selpunt icon.
    t.In(Bar::ToolsToolbar, QString())
        .Own(320, "arrow", "", EntryStyle::CheckGroup)
        .Own(321, "zoomin", "", EntryStyle::CheckGroup)
        .Own(322, "zoomout", "", EntryStyle::CheckGroup)
        .Own(323, "pan", "", EntryStyle::CheckGroup)
        .Separator()
        .Own(324, "zoomextension")
        .Own(326, "zoomactive")
        .Own(327, "zoomselection")
        .Own(328, "panto")
        .Own(329, "zoomprevious")
        .Own(330, "zoomnext")
        .Own(331, "refresh")
        .Separator()
        .Item(338, "select", "selpunt", "", EntryStyle::DropDownCheck)
        .Own(332, "info", "", EntryStyle::Check)
        .Item(339, "hotlink", "lightning", "", EntryStyle::Check)
        .Own(333, "restore")
        .Separator()
        .Own(335, "find")
        .Own(336, "rule", "", EntryStyle::Check)
        .Own(337, "tip", "", EntryStyle::Check);
}

}  // namespace

// Text ids repeat across bars (332 appears in the menu, the map popup and the toolbar), so a key
// alone does not identify an entry; its bar and parent are needed too.
std::vector<BarEntry> BarsTable(bool zipEnabled, int mruCount) {
    std::vector<BarEntry> entries;
    TableBuilder t(entries);
    AddMenus(t, zipEnabled, mruCount);
    AddPopups(t);
    AddToolbars(t);
    return entries;
}

// A key's position in this list is its index, so the order of the words must not change.
const QStringList& IconListKeys() {
    static const QStringList keys =
        QStringLiteral(
            "inforaster dbase acrobat totable actualitzar down up form3D connect notepad zipping "
            "labels selpunt select selline selcirc selpoly selrect orderasc orderdes alert "
            "options3D open3D close3D polygon tip3D lightning tools form zoom delelem panto "
            "refresh tip zoomselection add help moveprevious restore pandown delete find "
            "findprevious findnext cancel layers showform panright remove link panleft arrow "
            "world showlayers save print3D open print info list query movelem new newelem "
            "newrecord edit pan movenext movefirst properties panup rule security quit table "
            "movelast zoomactive zoomprevious zoomextension zoomin zoomout zoomnext accept")
            .split(QLatin1Char(' '));
    return keys;
}

// The order gives the positions of the layer manager's icons.
const QStringList& ManagerIconKeys() {
    static const QStringList keys =
        QStringLiteral(
            "+raster -raster +point -point +line -line +poly -poly visible unvisible world")
            .split(QLatin1Char(' '));
    return keys;
}

// This list includes the sub-menu keys "export" and "selmode", so each of those sub-menus is
// switched as a whole.
const QStringList& ProjectMenuKeys() {
    static const QStringList keys =
        QStringLiteral(
            "save saveas print export remove layers properties labels table arrow zoomin zoomout "
            "pan panto zoomextension zoomactive zoomselection zoomprevious zoomnext refresh name "
            "info_menu selpunt selrect selcirc selpoly selline selall selmode restore find rule "
            "area tip showlayers fullview selbylayer sincr")
            .split(QLatin1Char(' '));
    return keys;
}

// These are the toolbar buttons that follow project state; the buttons not listed here are left as
// they are.
const QStringList& ProjectButtonKeys() {
    static const QStringList keys =
        QStringLiteral("save print remove layers properties labels table").split(QLatin1Char(' '));
    return keys;
}

}  // namespace korvalen
