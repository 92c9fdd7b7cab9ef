#pragma once

#include <QRect>

class QWidget;

namespace widgets {

// How a control docks inside its parent's client area.
enum class Align { None, Top, Bottom, Left, Right, Client };

void SetAlign(QWidget* control, Align align);
Align AlignOf(const QWidget* control);

// Docks the visible children of `container` inside `client`: first those aligned to the top, then
// bottom, left and right, each group in creation order, each taking its strip off what is left;
// then the client-aligned ones fill the rest. Unaligned children keep their place. Child panels
// then dock their own children: those not on screen at once, visible ones as their size changes.
void AlignChildren(QWidget* container, QRect client);

} // namespace widgets
