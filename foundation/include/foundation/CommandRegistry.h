#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvalen {

// The command keys of the viewer and what each one does. Every subsystem
// registers its own commands when the main window is built; menus, popups,
// toolbar buttons and other code run a key through the main window's
// RunCommand, which ends here. Keys are compared exactly, as the bars table
// spells them.
//
// An enabling rule answers whether the command can run now; a command
// without one is always enabled. The registry does not own what the actions
// capture: whoever registers a command keeps those objects alive as long as
// the registry (in practice, as long as the main window).
class CommandRegistry {
public:
    using Action = std::function<void()>;
    using Rule = std::function<bool()>;

    // Registers `key`; a second registration of the same key replaces the
    // first, so a feature can take over a key that was "not available".
    void Register(const QString& key, Action action, Rule enabled = Rule());
    bool Has(const QString& key) const { return commands_.contains(key); }
    // The key's rule; false for an unknown key.
    bool Enabled(const QString& key) const;
    // Runs the key's action: false when no action is registered for it.
    bool Run(const QString& key) const;
    QStringList Keys() const { return commands_.keys(); }

private:
    struct Command {
        Action action;
        Rule enabled;
    };
    QHash<QString, Command> commands_;
};

}  // namespace korvalen
