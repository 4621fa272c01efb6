#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QFrame;
class QListWidget;
class QWidget;

namespace korvalen {

// Selects the first entry whose item data (Qt::UserRole) equals `value`;
// nothing changes when none does. True when one was selected.
bool SelectByItemData(QComboBox* list, const QVariant& value);
bool SelectByItemData(QListWidget* list, const QVariant& value);

// Selects the first entry that begins with `text`, without regard to case.
// True when one was found; the selection is unchanged otherwise.
bool SelectByText(QComboBox* list, const QString& text);
bool SelectByText(QListWidget* list, const QString& text);

// The drop-down width for entries of the given text widths: the widest + 8,
// plus 16, at most maxPixels (screen width − 16 when maxPixels ≤ 0), at least
// the combo's own width.
int DropDownWidth(const QList<int>& textWidths, int comboWidth, int maxPixels, int screenWidth);
// Widens the drop-down list of a combo so its longest entry fits; answers the
// width set.
int FitDropDownWidth(QComboBox* combo, int maxPixels = 0);

// Lets every combo box of the form open its list with the down-arrow key.
void ExtendedComboUI(QWidget* form);

// Selects the whole text of a text box (line edit, spin box, text edit); with
// no box given, of the one that has the focus.
void SelectAllText(QWidget* box = nullptr);

// Puts a window above all others (flag true) or back among them, keeping its
// place and size.
void SetTopmost(QWidget* window, bool flag);

// Twips (1440 to the inch) to pixels at the given dots per inch.
int TwipsToPixels(int twips, int dpi);
// Sets a window's outer size given in twips, without moving it.
void SetWindowSize(QWidget* window, int widthTwips, int heightTwips);

// A thin static edge (thin true) or a sunken edge.
void SetEdge(QFrame* frame, bool thin);

}  // namespace korvalen
