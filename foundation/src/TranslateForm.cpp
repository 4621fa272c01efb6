/*
 * Replaces the captions, titles, tooltips and status tips of a form and its child widgets and
 * actions with texts from GetText, looked up by whole-number text ids. An id comes from a dynamic
 * property, item data or tab data, or else from the shown text when that text is itself the
 * number. In the second case the id is stored back, so a later call, for example after the
 * language changes, still finds it once the text no longer reads as a number. TranslateForm
 * dispatches each widget by type through TranslateWidget, then translates the gathered actions
 * once each.
 */
#include "foundation/TranslateForm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "foundation/Texts.h"

namespace korvalen {

namespace {

// Dynamic property names that hold the text ids of the caption, tooltip and status tip of a
// widget, action or tab page.
constexpr const char* kTag = "Tag";
constexpr const char* kToolTipTag = "ToolTipTag";
constexpr const char* kDescriptionTag = "DescriptionTag";

// A text id: a whole number above 0. Anything else ("", "0", "abc", "12a")
// leaves the caption or tooltip as it is.
std::optional<int> TextId(const QVariant& tag) {
    const auto id = WholeNumber(tag);
    return id && *id > 0 ? id : std::nullopt;
}

// The id kept in `property`, else the whole number written in `shown`, which
// is then kept in the property for the next translation.
std::optional<int> IdOf(QObject* object, const char* property, const QString& shown) {
    // The stored id wins, so a caption that was already translated and no longer reads as a number
    // keeps its id.
    if (const auto id = TextId(object->property(property))) {
        return id;
    }
    if (const auto id = TextId(shown)) {
        object->setProperty(property, *id);
        return id;
    }
    return std::nullopt;
}

void TranslateToolTip(QWidget* widget) {
    if (const auto id = IdOf(widget, kToolTipTag, widget->toolTip())) {
        widget->setToolTip(GetText(*id));
    }
}

void TranslateAction(QAction* action) {
    const QString designed = action->text();
    if (const auto id = IdOf(action, kTag, designed)) {
        action->setText(GetText(*id));
    }
    // An action without its own tooltip shows its caption as tooltip.
    const QString tip = action->toolTip();
    // The tooltip is compared with the caption as read before setText. When they match, it is
    // passed on as empty, so the caption id is not also stored as a tooltip id.
    if (const auto id = IdOf(action, kToolTipTag, tip == designed ? QString() : tip)) {
        action->setToolTip(GetText(*id));
    }
    if (const auto id = IdOf(action, kDescriptionTag, action->statusTip())) {
        action->setStatusTip(GetText(*id));
    }
}

void TranslateTabs(QTabWidget* tabs) {
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        // A tab is not an object of its own, so each tab's ids are kept as properties of its page
        // widget.
        if (const auto id = IdOf(page, kTag, tabs->tabText(i))) {
            tabs->setTabText(i, GetText(*id));
        }
        if (const auto id = IdOf(page, kToolTipTag, tabs->tabToolTip(i))) {
            tabs->setTabToolTip(i, GetText(*id));
        }
    }
    TranslateToolTip(tabs);
}

void TranslateTabBar(QTabBar* bar) {
    for (int i = 0; i < bar->count(); ++i) {
        // A bare tab bar has no pages, so the caption id is kept in the tab data. The tooltip id
        // is read from the tooltip text alone and is not kept.
        auto id = TextId(bar->tabData(i));
        if (!id) {
            id = TextId(bar->tabText(i));
            if (id) {
                bar->setTabData(i, *id);
            }
        }
        if (id) {
            bar->setTabText(i, GetText(*id));
        }
        if (const auto tip = TextId(bar->tabToolTip(i))) {
            bar->setTabToolTip(i, GetText(*tip));
        }
    }
    TranslateToolTip(bar);
}

template <class Item>
void TranslateHeaderItem(Item* item, int column) {
    if (item == nullptr) {
        return;
    }
    // The header id is kept per column in Qt::UserRole of the header item.
    auto id = TextId(item->data(column, Qt::UserRole));
    if (!id) {
        id = TextId(item->text(column));
        if (id) {
            item->setData(column, Qt::UserRole, *id);
        }
    }
    if (id) {
        item->setText(column, GetText(*id));
    }
}

void TranslateHeaders(QTreeWidget* tree) {
    for (int c = 0; c < tree->columnCount(); ++c) {
        TranslateHeaderItem(tree->headerItem(), c);
    }
}

void TranslateHeaders(QTableWidget* table) {
    for (int c = 0; c < table->columnCount(); ++c) {
        QTableWidgetItem* item = table->horizontalHeaderItem(c);
        if (item == nullptr) {
            continue;
        }
        auto id = TextId(item->data(Qt::UserRole));
        if (!id) {
            id = TextId(item->text());
            if (id) {
                item->setData(Qt::UserRole, *id);
            }
        }
        if (id) {
            item->setText(GetText(*id));
        }
    }
}

// Labels whose object name starts with "pic" or "img" show a picture instead of text.
bool IsPicture(const QLabel* label) {
    const QString name = label->objectName();
    return name.startsWith(QStringLiteral("pic")) || name.startsWith(QStringLiteral("img"));
}

// Labels take their ids only from the Tag property, never from their text. A picture label keeps
// its current pixmap when PictureImage returns a null image, and its tooltip is not translated.
void TranslateLabel(QLabel* label) {
    if (IsPicture(label)) {
        if (const auto id = TextId(label->property(kTag))) {
            const QImage image = PictureImage(*id, 0);
            if (!image.isNull()) {
                label->setPixmap(QPixmap::fromImage(image));
            }
        }
        return;
    }
    if (const auto id = TextId(label->property(kTag))) {
        label->setText(GetText(*id));
    }
    TranslateToolTip(label);
}

// Widgets whose text is user content rather than a caption. Neither their caption nor their
// tooltip is translated.
bool TakesNoText(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QListView*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

void TranslateGeneric(QWidget* widget) {
    // Unlike TextId, this reads only the leading digits, so a Tag of "12a" still gives id 12,
    // while "abc" gives 0 and is skipped.
    const int id = LeadingDigits(widget->property(kTag));
    if (id > 0) {
        // One empty argument, so a "@1" in such a caption disappears.
        const QString caption = GetText(id, QString());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(caption);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(caption);
        } else if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
            dock->setWindowTitle(caption);
        }
    }
    TranslateToolTip(widget);
}

void TranslateWidget(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        TranslateLabel(label);
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        if (const auto id = IdOf(menu, kTag, menu->title())) {
            menu->setTitle(GetText(*id));
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        TranslateTabs(tabs);
    } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        // The bar of a tab widget is translated with its widget.
        if (qobject_cast<QTabWidget*>(bar->parentWidget()) == nullptr) {
            TranslateTabBar(bar);
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        TranslateHeaders(tree);
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        TranslateHeaders(table);
    } else if (!TakesNoText(widget)) {
        TranslateGeneric(widget);
    }
}

}  // namespace

// At most 9 characters after trimming, all of them digits, so toInt cannot overflow: the largest
// accepted value is 999999999. An invalid QVariant, an empty text, a sign or any other character
// gives no value.
std::optional<int> WholeNumber(const QVariant& tag) {
    if (!tag.isValid()) {
        return std::nullopt;
    }
    const QString text = tag.toString().trimmed();
    if (text.isEmpty() || text.size() > 9) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    return text.toInt();
}

// Accumulates up to 9 leading digits of the trimmed text and stops at the first other character: "
// 42x" gives 42, "7.5" gives 7, and "x1" or an empty text gives 0.
int LeadingDigits(const QVariant& tag) {
    const QString text = tag.toString().trimmed();
    int value = 0;
    for (qsizetype i = 0; i < text.size() && i < 9 && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

void TranslateForm(QWidget* form) {
    if (form == nullptr) {
        return;
    }
    // The form's own title comes only from its Tag property; the loop below handles its children.
    if (const auto id = TextId(form->property(kTag))) {
        form->setWindowTitle(GetText(*id));
    }
    const auto widgets = form->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        TranslateWidget(widget);
    }
    // Actions of the form and every action shown by one of its widgets.
    QSet<QAction*> actions;
    for (QAction* action : form->findChildren<QAction*>()) {
        actions.insert(action);
    }
    for (QWidget* widget : widgets) {
        for (QAction* action : widget->actions()) {
            actions.insert(action);
        }
    }
    for (QAction* action : std::as_const(actions)) {
        TranslateAction(action);
    }
}

}  // namespace korvalen
