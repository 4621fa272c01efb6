/*
 * Form helpers: picking a combo or list entry by its item data or by the start of its text,
 * widening a combo's drop-down to its widest entry, opening combo lists with the down arrow,
 * selecting all of a text box, keeping a window on top, sizing a window in twips and setting a
 * frame's edge. Most helpers do nothing, or answer false or 0, when given a null widget.
 */
#include "foundation/FormUtils.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace korvalen {

namespace {

// Opens a combo's list on a plain down-arrow key.
class DownArrowOpensList : public QObject {
public:
    using QObject::QObject;

protected:
    // The key press is swallowed only when it opens the list; with the list already shown or a
    // modifier held, it reaches the combo as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* combo = qobject_cast<QComboBox*>(watched);
            if (combo != nullptr && key->key() == Qt::Key_Down &&
                key->modifiers() == Qt::NoModifier && !combo->view()->isVisible()) {
                combo->showPopup();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool SelectByItemData(QComboBox* list, const QVariant& value) {
    if (list == nullptr) {
        return false;
    }
    const int index = list->findData(value);
    if (index < 0) {
        return false;
    }
    list->setCurrentIndex(index);
    return true;
}

bool SelectByItemData(QListWidget* list, const QVariant& value) {
    if (list == nullptr) {
        return false;
    }
    for (int row = 0; row < list->count(); ++row) {
        // The Qt::UserRole data must be equal; the first matching row is chosen.
        if (list->item(row)->data(Qt::UserRole) == value) {
            list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

bool SelectByText(QComboBox* list, const QString& text) {
    if (list == nullptr) {
        return false;
    }
    // Without Qt::MatchCaseSensitive the prefix match ignores letter case, the same rule as the
    // list-widget overload; the first match is chosen.
    const int index = list->findText(text, Qt::MatchStartsWith);
    if (index < 0) {
        return false;
    }
    list->setCurrentIndex(index);
    return true;
}

bool SelectByText(QListWidget* list, const QString& text) {
    if (list == nullptr) {
        return false;
    }
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

// Each text gets 8 pixels more, then the widest gets 16 more. The result is capped at maxPixels,
// or at the screen width − 16 when maxPixels ≤ 0, but is never below the combo's own width. Texts
// 100 and 140 wide, combo 120, maxPixels 0, screen 1024: 148 + 16 = 164, under 1008, so 164. With
// no texts it is max(16, combo width).
int DropDownWidth(const QList<int>& textWidths, int comboWidth, int maxPixels, int screenWidth) {
    int widest = 0;
    for (const int width : textWidths) {
        widest = std::max(widest, width + 8);
    }
    const int wanted = widest + 16;
    const int limit = maxPixels <= 0 ? screenWidth - 16 : maxPixels;
    return std::max(std::min(wanted, limit), comboWidth);
}

int FitDropDownWidth(QComboBox* combo, int maxPixels) {
    if (combo == nullptr) {
        return 0;
    }
    const QFontMetrics metrics(combo->font());
    QList<int> widths;
    for (int i = 0; i < combo->count(); ++i) {
        widths << metrics.horizontalAdvance(combo->itemText(i));
    }
    const QScreen* screen = combo->screen();
    // A combo that is on no screen is measured against a width of 1024.
    const int screenWidth = screen != nullptr ? screen->geometry().width() : 1024;
    const int width = DropDownWidth(widths, combo->width(), maxPixels, screenWidth);
    combo->view()->setMinimumWidth(width);
    return width;
}

void ExtendedComboUI(QWidget* form) {
    if (form == nullptr) {
        return;
    }
    const auto combos = form->findChildren<QComboBox*>();
    for (QComboBox* combo : combos) {
        // The property marks combos already handled, so calling this again on the same form adds
        // no second filter.
        if (!combo->property("korvalenExtendedUI").toBool()) {
            // The filter is parented to the combo and is deleted with it.
            combo->installEventFilter(new DownArrowOpensList(combo));
            combo->setProperty("korvalenExtendedUI", true);
        }
    }
}

void SelectAllText(QWidget* box) {
    QWidget* target = box != nullptr ? box : QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        line->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target)) {
        spin->selectAll();
    } else if (auto* text = qobject_cast<QTextEdit*>(target)) {
        text->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
        plain->selectAll();
    }
}

void SetTopmost(QWidget* window, bool flag) {
    // When the flag already matches, the window is left alone and is not hidden and shown again.
    if (window == nullptr || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == flag) {
        return;
    }
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    // Changing window flags hides the window; show it again where it was.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, flag);
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
}

int TwipsToPixels(int twips, int dpi) {
    // 1440 twips to the inch, rounded to the nearest pixel: 2880 twips at 96 dpi give 192 pixels.
    return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / 1440.0));
}

void SetWindowSize(QWidget* window, int widthTwips, int heightTwips) {
    if (window == nullptr) {
        return;
    }
    // The twip sizes are for the whole frame, so the decorations' extra size is taken off the
    // inner size; a negative result becomes 0.
    const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
    const int width = TwipsToPixels(widthTwips, window->logicalDpiX()) - frameExtra.width();
    const int height = TwipsToPixels(heightTwips, window->logicalDpiY()) - frameExtra.height();
    window->resize(std::max(width, 0), std::max(height, 0));
}

void SetEdge(QFrame* frame, bool thin) {
    if (frame == nullptr) {
        return;
    }
    if (thin) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Plain);
        frame->setLineWidth(1);
    } else {
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(2);
    }
    frame->update();
}

}  // namespace korvalen
