#pragma once

#include <QObject>

#include "foundation/ModelessDialogSlot.h"

#include "project/properties/frmPropietats.h"

class QWidget;

namespace korvalen {

class CommandRegistry;
class ProjectDocument;
class UserInteraction;

// The properties dialog as the main window runs it: one dialog at a time, for
// the active layer, beside the window; it keeps how the alias grid was sorted
// from one opening to the next. The document, interaction, registry and window
// must outlive it.
class PropertiesCommands : public QObject {
    Q_OBJECT

public:
    PropertiesCommands(ProjectDocument& document, UserInteraction& interaction,
                       CommandRegistry& commands, QWidget* window);
    ~PropertiesCommands() override;

    // Opens the dialog on the active layer (nothing without one), closing a
    // dialog open before.
    void OpenProperties();
    frmPropietats* Dialog() const { return dialog_.Get(); }

public slots:
    void Retranslate();

private:
    ProjectDocument& document_;
    UserInteraction& interaction_;
    CommandRegistry& commands_;
    QWidget* window_ = nullptr;
    GridSort sort_;
    ModelessDialogSlot<frmPropietats> dialog_;
};

// Registers "properties" (the properties dialog of the active layer).
void RegisterPropertiesCommands(CommandRegistry& registry, PropertiesCommands& commands);

}  // namespace korvalen
