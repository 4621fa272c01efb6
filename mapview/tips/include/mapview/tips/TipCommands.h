#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "mapview/tips/frmTip.h"

class QWidget;

namespace engine {
class Map;
}

namespace korvalen {

class clsMapTip;
class CommandRegistry;
class ProjectDocument;
class UserInteraction;
struct LayerRecord;

// The map tips as the main window runs them: the command "tip" switches the tips on
// (`clsMapTip::On`) and asks for the layer and fields in frmTip, modally; tips go off again with
// the command, when the dialog is cancelled, when a layer is shown or hidden, when the tip layer is
// removed and when the project closes. The pressed state of the "tip" button follows that switch
// through buttonPressedChanged. Owned by the main window; the document, map, interaction and window
// must outlive it.
class TipCommands : public QObject {
    Q_OBJECT

public:
    TipCommands(ProjectDocument& document, engine::Map& map, UserInteraction& interaction,
                QWidget* window);
    ~TipCommands() override;

    // The command "tip".
    void ToggleTips();
    // Tips off, the button released, the tip layer dropped.
    void SwitchOff();

    clsMapTip& Tip() const { return *tip_; }
    // The dialog while it runs, else nullptr.
    frmTip* Dialog() const { return dialog_.data(); }

public slots:
    void Retranslate();

signals:
    void buttonPressedChanged(const QString& key, bool pressed);

private:
    void LayerRemoving(LayerRecord* record);

    ProjectDocument& document_;
    UserInteraction& interaction_;
    QWidget* window_ = nullptr;
    std::unique_ptr<clsMapTip> tip_;
    QPointer<frmTip> dialog_;
};

// Registers "tip" (the map tips switch).
void RegisterTipCommands(CommandRegistry& registry, TipCommands& commands);

}  // namespace korvalen
