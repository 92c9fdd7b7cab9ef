#pragma once

#include "widgets/text_caret.h"

#include <optional>

class QKeyEvent;

namespace widgets {

// What a key asks of the caret: a motion, and whether it extends the selection.
struct KeyMotion {
    CaretMotion motion;
    bool select;
};

// The caret motion that `event` stands for on this platform's key bindings, if any.
std::optional<KeyMotion> KeyMotionFor(const QKeyEvent& event);

} // namespace widgets
