// Menus, popup menus, toolbars, the scale band and their enabling rules.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

#include "core/Icons.h"
#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "foundation/AppShell.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"
#include "mapview/Scale.h"

namespace korvalen {

namespace {

QString Caption(const BarEntry& entry) {
    return entry.textId > 0 ? GetText(entry.textId) : QString();
}

// Popup entries show their shortcut label as plain text after a tab; they
// are not shortcuts of the window (the keypad keys are handled by it).
QString PopupCaption(const QString& caption, const QString& label) {
    return label.isEmpty() ? caption : caption + QLatin1Char('\t') + label;
}

}  // namespace

// Builds every bar from one table in four passes: menus, then popups, then toolbars, then the
// scale band. The menu pass runs first because the toolbar's drop-down button borrows the
// "mnuSelect" submenu that this pass creates.
void frmPpal::BuildBars() {
    const Settings& settings = AppSettings();
    // The recent-project count is clamped at zero, so a negative maximum yields no recent entries
    // rather than a negative size.
    table_ = BarsTable(settings.HabilitarZIP, std::max(0, RecentProjects().MaxMRUs()));

    // Menu bar and menu tree.
    tlbMenu_ = new QMenuBar(rbPpal_);
    tlbMenu_->setObjectName(QStringLiteral("tlbMenu"));
    // Keeps the menu bar as a widget inside rbPpal_'s layout instead of handing it to the
    // platform's global menu bar.
    tlbMenu_->setNativeMenuBar(false);
    for (const BarEntry& entry : table_) {
        if (entry.bar != Bar::Menu) {
            continue;
        }
        // A parent submenu must come earlier in the table than its children, because subMenus_ is
        // filled during this same pass. A child whose parent is unknown or not yet built gets a
        // null parent and is skipped.
        QWidget* parentMenu = entry.parent.isEmpty() ? static_cast<QWidget*>(tlbMenu_)
                                                     : subMenus_.value(entry.parent);
        if (parentMenu == nullptr) {
            continue;
        }
        QAction* action = nullptr;
        if (entry.style == EntryStyle::SubMenu) {
            auto* menu = new QMenu(Caption(entry), parentMenu);
            menu->setObjectName(entry.key);
            subMenus_.insert(entry.key, menu);
            // A submenu's own action gets no triggered handler, but it is still stored in
            // menuItems_. That lets the enabling rules grey out the whole submenu.
            action = menu->menuAction();
            parentMenu->addAction(action);
        } else if (entry.style == EntryStyle::Separator) {
            action = new QAction(parentMenu);
            action->setSeparator(true);
            parentMenu->addAction(action);
            // Separators leave before the registration below, so they are never in menuItems_ or
            // translatedActions_.
            continue;
        } else {
            action = new QAction(Caption(entry), parentMenu);
            if (!entry.shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(entry.shortcut));
            }
            parentMenu->addAction(action);
            const QString key = entry.key;
            connect(action, &QAction::triggered, this, [this, key] { RunCommand(key); });
        }
        action->setObjectName(entry.key);
        action->setEnabled(entry.enabled);
        if (!entry.icon.isEmpty()) {
            action->setIcon(KeyIcon(entry.icon));
        }
        // The text id travels in the action's data; RetranslateBars reads it back for popup
        // entries that carry a shortcut label.
        action->setData(entry.textId);
        menuItems_.insert(entry.key, action);
        translatedActions_.append({action, entry.textId});
    }

    // Popup menus.
    for (const QString& popupKey : {kMapPopup, kManagerPopup}) {
        auto* menu = new QMenu(this);
        menu->setObjectName(popupKey);
        popups_.insert(popupKey, menu);
    }
    for (const BarEntry& entry : table_) {
        if (entry.bar != Bar::MapPopup && entry.bar != Bar::ManagerPopup) {
            continue;
        }
        const QString popupKey = entry.bar == Bar::MapPopup ? kMapPopup : kManagerPopup;
        QMenu* menu = popups_.value(popupKey);
        QAction* action = nullptr;
        if (entry.style == EntryStyle::Heading) {
            // Headings are section labels with no triggered handler.
            action = menu->addSection(Caption(entry));
        } else {
            // The shortcut is only appended to the caption as text; no key sequence is set on the
            // action.
            action = menu->addAction(PopupCaption(Caption(entry), entry.shortcut));
            const QString key = entry.key;
            connect(action, &QAction::triggered, this,
                    [this, popupKey, key] { RunPopupCommand(popupKey, key); });
            if (!entry.shortcut.isEmpty()) {
                // The label is kept so retranslation can rebuild "caption<tab>label" instead of
                // showing the bare caption.
                shortcutLabels_.append({action, entry.shortcut});
            }
        }
        action->setObjectName(entry.key);
        action->setData(entry.textId);
        if (!entry.icon.isEmpty()) {
            action->setIcon(KeyIcon(entry.icon));
        }
        // Entries without a key, such as untitled headings, still appear in the popup but cannot
        // be looked up by PopupItem.
        if (!entry.key.isEmpty()) {
            popupItems_[popupKey].insert(entry.key, action);
        }
        translatedActions_.append({action, entry.textId});
    }

    // Toolbars.
    tlbEines_ = new QToolBar(rbPpal_);
    tlbEines_->setObjectName(QStringLiteral("tlbEines"));
    tlbEines2_ = new QToolBar(rbPpal_);
    tlbEines2_->setObjectName(QStringLiteral("tlbEines2"));
    auto* navigation = new QActionGroup(this);
    // At most one navigation button is checked at a time, but clicking the checked one unchecks it
    // and leaves none pressed.
    navigation->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const BarEntry& entry : table_) {
        if (entry.bar != Bar::MainToolbar && entry.bar != Bar::ToolsToolbar) {
            continue;
        }
        QToolBar* bar = entry.bar == Bar::MainToolbar ? tlbEines_ : tlbEines2_;
        if (entry.style == EntryStyle::Separator) {
            bar->addSeparator();
            continue;
        }
        // Buttons show only an icon. The caption becomes the tooltip, and its text id is stored in
        // "ToolTipTag" so the tooltip can be retranslated.
        auto* action = new QAction(KeyIcon(entry.icon), QString(), bar);
        action->setObjectName(entry.key);
        action->setToolTip(Caption(entry));
        action->setProperty("ToolTipTag", QString::number(entry.textId));
        action->setEnabled(entry.enabled);
        const bool checkable = entry.style == EntryStyle::Check ||
                               entry.style == EntryStyle::CheckGroup ||
                               entry.style == EntryStyle::DropDownCheck;
        action->setCheckable(checkable);
        if (entry.style == EntryStyle::CheckGroup) {
            navigation->addAction(action);
        }
        const QString key = entry.key;
        connect(action, &QAction::triggered, this, [this, key] { RunCommand(key); });
        // The drop-down button shares the action with the toolbar, and its arrow opens the
        // "mnuSelect" submenu built in the menu pass.
        if (entry.style == EntryStyle::DropDownCheck) {
            selectButton_ = new QToolButton(bar);
            selectButton_->setObjectName(QStringLiteral("btn_") + entry.key);
            selectButton_->setDefaultAction(action);
            selectButton_->setPopupMode(QToolButton::MenuButtonPopup);
            selectButton_->setMenu(subMenus_.value(QStringLiteral("mnuSelect")));
            bar->addWidget(selectButton_);
        } else {
            bar->addAction(action);
        }
        // Toolbar buttons sit in a separate map from the menu items, so one key can name both a
        // button and a menu entry as two distinct actions.
        buttons_.insert(entry.key, action);
    }

    // Scale band.
    tlbEscala_ = new QWidget(rbPpal_);
    tlbEscala_->setObjectName(QStringLiteral("tlbEscala"));
    auto* scaleRow = new QHBoxLayout(tlbEscala_);
    scaleRow->setContentsMargins(4, 0, 4, 0);
    lblEscala_ = new QLabel(GetText(350), tlbEscala_);
    lblEscala_->setObjectName(QStringLiteral("lblEscala"));
    cboEscala_ = new QComboBox(tlbEscala_);
    cboEscala_->setObjectName(QStringLiteral("cboEscala"));
    cboEscala_->setEditable(true);
    // Scales typed by the user are not added to the preset list.
    cboEscala_->setInsertPolicy(QComboBox::NoInsert);
    cboEscala_->addItems(ScalePresets());
    // The box starts with no preset selected.
    cboEscala_->setCurrentIndex(-1);
    // Room for the longest preset ("1:3.000.000") and a digit more.
    cboEscala_->setMinimumContentsLength(12);
    cboEscala_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated fires only on a user's choice, not when the code sets the index. Typed input
    // reaches this window through the event filter installed next.
    connect(cboEscala_, &QComboBox::activated, this,
            [this](int index) { ScaleBoxChosen(cboEscala_->itemText(index)); });
    cboEscala_->installEventFilter(this);
    scaleRow->addWidget(lblEscala_);
    scaleRow->addWidget(cboEscala_);
    // The scale band keeps its width; the toolbars give way first.
    tlbEscala_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Runs after the label and combo box are in the layout, so the size hint covers both.
    FitScaleBand();

    // The rebar: menu bar on the first row, the toolbars and the scale band
    // on the second.
    auto* rows = new QVBoxLayout(rbPpal_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(tlbMenu_);
    auto* second = new QHBoxLayout();
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(tlbEines_);
    second->addWidget(tlbEines2_);
    second->addWidget(tlbEscala_);
    // The stretch takes the spare width, keeping the bars packed to the left.
    second->addStretch(1);
    rows->addLayout(second);
    tlbEines_->setMinimumHeight(22);
}

void frmPpal::FitScaleBand() {
    // At least 100 pixels wide, and never narrower than its caption and the
    // longest scale need (a narrow window squeezes the toolbars instead).
    tlbEscala_->setMinimumWidth(std::max(100, tlbEscala_->layout()->sizeHint().width()));
}

QAction* frmPpal::MenuItem(const QString& key) const {
    return menuItems_.value(key);
}

QAction* frmPpal::PopupItem(const QString& popup, const QString& key) const {
    return popupItems_.value(popup).value(key);
}

QAction* frmPpal::Button(const QString& key) const {
    return buttons_.value(key);
}

QMenu* frmPpal::Popup(const QString& popup) const {
    return popups_.value(popup);
}

QMenu* frmPpal::SubMenu(const QString& key) const {
    return subMenus_.value(key);
}

// An unknown key reads as not pressed.
bool frmPpal::ButtonPressed(const QString& key) const {
    const QAction* button = Button(key);
    return button != nullptr && button->isChecked();
}

void frmPpal::SetButtonPressed(const QString& key, bool pressed) {
    if (QAction* button = Button(key)) {
        // setChecked emits toggled, not triggered, so RunCommand does not run here. The blocker
        // also keeps toggled listeners silent while the state changes.
        const QSignalBlocker quiet(button);
        button->setChecked(pressed);
    }
}

void frmPpal::EnableProjectCommands(bool flag) {
    // Without a project, the tools toolbar and the scale band are hidden as well as disabled. Keys
    // with no button or item are skipped.
    tlbEines2_->setVisible(flag);
    tlbEscala_->setVisible(flag);
    for (const QString& key : ProjectButtonKeys()) {
        if (QAction* button = Button(key)) {
            button->setEnabled(flag);
        }
    }
    cboEscala_->setEnabled(flag);
    for (const QString& key : ProjectMenuKeys()) {
        if (QAction* item = MenuItem(key)) {
            item->setEnabled(flag);
        }
    }
    if (flag) {
        // This runs after the blanket enable above, so the zoom history gets the last word on the
        // two step commands.
        OnZoomsRefresh();  // the history decides the two steps
    }
    // The bars may have been shown or hidden, so the layout is recomputed.
    ModificarTamany();
}

void frmPpal::EnableSelectionExport(bool flag) {
    if (QAction* item = MenuItem(QStringLiteral("dbase"))) {
        item->setEnabled(flag);
    }
}

void frmPpal::RefreshRecentMenu() {
    const clsMRU& list = RecentProjects();
    const QString base = QCoreApplication::applicationDirPath();
    // Menu keys count from 0 while clsMRU items count from 1: "mru0" shows Item(1). With a maximum
    // of 5 and a count of 3, "mru3" and "mru4" are disabled and show text 115.
    for (int a = 1; a <= list.MaxMRUs(); ++a) {
        QAction* item = MenuItem(QStringLiteral("mru") + QString::number(a - 1));
        if (item == nullptr) {
            continue;
        }
        if (a > list.Count()) {
            item->setEnabled(false);
            item->setText(GetText(115));
        } else {
            item->setEnabled(true);
            // "&" would be read as an accelerator mark.
            item->setText(clsMRU::MenuCaption(base, list.Item(a))
                              .replace(QLatin1Char('&'), QStringLiteral("&&")));
        }
    }
}

void frmPpal::RetranslateBars() {
    for (const auto& [action, textId] : translatedActions_) {
        // Ids below 1 keep their current text.
        if (textId >= 1) {
            action->setText(GetText(textId));
        }
    }
    // This overwrites the plain text set by the loop above with the caption plus its label, so its
    // order after that loop matters.
    for (const auto& [action, label] : shortcutLabels_) {
        action->setText(PopupCaption(GetText(action->data().toInt()), label));
    }
    // std::as_const keeps the range loop from detaching the shared map.
    for (QAction* button : std::as_const(buttons_)) {
        const int id = button->property("ToolTipTag").toInt();
        if (id > 0) {
            button->setToolTip(GetText(id));
        }
    }
    lblEscala_->setText(GetText(350));
    // The caption's length changes with the language, so the band's width is recomputed.
    FitScaleBand();
    RefreshRecentMenu();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        TranslateForm(window);
    }
    UpdateCaption();
    // The signal is emitted last, so listeners see the bars and every window already translated.
    emit Retranslated();
}

}  // namespace korvalen
