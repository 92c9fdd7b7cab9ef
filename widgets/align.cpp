#include "widgets/align.h"

#include "widgets/panel.h"

#include <QVariant>
#include <QWidget>

namespace widgets {

namespace {

constexpr const char* AlignProperty = "tilvraneAlign";

} // namespace

void SetAlign(QWidget* control, Align align) {
    control->setProperty(AlignProperty, static_cast<int>(align));
}

Align AlignOf(const QWidget* control) {
    const QVariant value = control->property(AlignProperty);
    return value.isValid() ? static_cast<Align>(value.toInt()) : Align::None;
}

void AlignChildren(QWidget* container, QRect client) {
    const auto children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (QWidget* child : children) {
            if (child->isWindow() || child->isHidden() || AlignOf(child) != pass) {
                continue;
            }
            switch (pass) {
            case Align::Top:
                child->setGeometry(client.left(), client.top(), client.width(), child->height());
                client.setTop(client.top() + child->height());
                break;
            case Align::Bottom:
                child->setGeometry(client.left(), client.bottom() + 1 - child->height(),
                                   client.width(), child->height());
                client.setBottom(client.bottom() - child->height());
                break;
            case Align::Left:
                child->setGeometry(client.left(), client.top(), child->width(), client.height());
                client.setLeft(client.left() + child->width());
                break;
            case Align::Right:
                child->setGeometry(client.right() + 1 - child->width(), client.top(),
                                   child->width(), client.height());
                client.setRight(client.right() - child->width());
                break;
            case Align::Client:
                child->setGeometry(client);
                break;
            case Align::None:
                break;
            }
        }
    }
    // A panel not on screen gets its resize event only when shown, so it docks its own children
    // here and every size is known before the first showing; a visible one whose size changed has
    // done so in its resize event already.
    for (QWidget* child : children) {
        if (auto* panel = qobject_cast<Panel*>(child); panel && !panel->isVisible()) {
            panel->realign();
        }
    }
}

} // namespace widgets
