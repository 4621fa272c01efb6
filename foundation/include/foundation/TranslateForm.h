#pragma once

#include <QVariant>

#include <optional>

class QWidget;

namespace korvalen {

// Sets the captions, tooltips and pictures of a form and its controls from
// the text ids they carry, in the current language. Ids are carried by:
// - the dynamic property "Tag" of the form and of controls (labels, buttons,
//   check boxes, group boxes ...), and "ToolTipTag" for their tooltips;
// - menus and actions: "Tag" / "ToolTipTag" / "DescriptionTag" properties, or
//   a caption, tooltip or status tip that is a whole number (the number is
//   then kept in the property, so a later call in another language works);
// - tab widgets: the pages' "Tag" / "ToolTipTag" or numbered tab captions and
//   tooltips; stand-alone tab bars: the tab data or numbered captions;
// - tree and table widgets: the header items' Qt::UserRole data or numbered
//   header texts;
// - labels named "pic..." or "img...": the Tag is a picture id of the
//   language library.
// Text boxes, combo boxes and lists are left alone. Only a whole number above
// 0 stands for a text id: a form, label, menu, tab, header or tooltip whose id
// is empty, "0" or not a whole number keeps its designed text; other controls
// use the leading digits of their Tag and show its text with one empty
// argument. Called when a form is built and again when the language changes.
void TranslateForm(QWidget* form);

// A Tag that is a whole number ("1240"), else nothing.
std::optional<int> WholeNumber(const QVariant& tag);
// The leading digits of a Tag as a number, 0 when there are none.
int LeadingDigits(const QVariant& tag);

}  // namespace korvalen
