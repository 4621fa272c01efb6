/*
 * Keeps named commands, each an action with an optional rule that decides whether it is enabled,
 * and finds them by key to check or run them.
 */
#include "foundation/CommandRegistry.h"

namespace korvalen {

void CommandRegistry::Register(const QString& key, Action action, Rule enabled) {
    commands_.insert(key, Command{std::move(action), std::move(enabled)});
}

bool CommandRegistry::Enabled(const QString& key) const {
    const auto found = commands_.constFind(key);
    if (found == commands_.constEnd()) {
        return false;
    }
    // An unknown key counts as disabled; a command registered without a rule is always enabled.
    return !found->enabled || found->enabled();
}

bool CommandRegistry::Run(const QString& key) const {
    const auto found = commands_.constFind(key);
    if (found == commands_.constEnd() || !found->action) {
        return false;
    }
    // A copy: the action may register or replace commands while it runs.
    const Action action = found->action;
    action();
    return true;
}

}  // namespace korvalen
