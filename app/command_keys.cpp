/*
 * Gives buttons their keys through shortcuts that live as long as the window.
 */
#include "app/command_keys.h"

#include <QPushButton>
#include <QShortcut>

namespace app {

void AddCommandKeys(QWidget* window, std::initializer_list<CommandKey> commands) {
    QList<QKeySequence> taken;
    for (const CommandKey& command : commands) {
        for (const QKeySequence& key : command.keys) {
            if (key.isEmpty() || taken.contains(key)) {
                continue;
            }
            taken.append(key);
            QPushButton* button = command.button;
            // The window owns the shortcut. With the button as context, the connection ends when
            // the button is destroyed, so the lambda cannot use a dangling pointer.
            QObject::connect(new QShortcut(key, window), &QShortcut::activated, button, [button] {
                if (button->isEnabled() && button->isVisible()) {
                    button->click();
                }
            });
        }
    }
}

} // namespace app
