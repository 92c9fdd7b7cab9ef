#pragma once

#include <QPainter>

namespace widgets {

// Keeps a painter's state for a scope, also when the scope is left by a failure.
class SavedPainterState {
public:
    explicit SavedPainterState(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~SavedPainterState() { m_painter.restore(); }
    SavedPainterState(const SavedPainterState&) = delete;
    SavedPainterState& operator=(const SavedPainterState&) = delete;

private:
    QPainter& m_painter;
};

} // namespace widgets
