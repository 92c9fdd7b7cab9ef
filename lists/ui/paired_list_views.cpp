#include "lists/ui/paired_list_views.h"

#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <algorithm>

namespace lists {

PairedListViews::PairedListViews(QListView* items, QListView* colors, QObject* parent)
    : QObject(parent), m_items(items), m_colors(colors) {
    const auto follow = [this](QListView* leader) {
        connect(leader->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, leader](int value) { followValue(leader, value); });
        connect(leader->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                [this, leader](int, int maximum) {
                    if (!m_sharingRange) {
                        m_ownMaximum[leader == m_colors] = maximum;
                        shareRange();
                        if (leader == m_keptAtEnd) {
                            leader->scrollToBottom();
                        }
                    }
                });
    };
    follow(m_items);
    follow(m_colors);
    for (QListView* list : {m_items, m_colors}) {
        list->installEventFilter(this);
    }
    m_ownMaximum = {m_items->verticalScrollBar()->maximum(),
                    m_colors->verticalScrollBar()->maximum()};
    shareRange();
}

void PairedListViews::shareRange() {
    // Each list may scroll as far as the other, so that the longer one's last rows can be shown
    // beside their partners; a list scrolls at most until its own last row is at the top, as a
    // list scrolled by rows shows nothing past that.
    m_sharingRange = true;
    const int shared = std::max(m_ownMaximum[0], m_ownMaximum[1]);
    for (QListView* list : {m_items, m_colors}) {
        const int lastRow = std::max(0, list->model()->rowCount() - 1);
        const int own = m_ownMaximum[list == m_colors];
        list->verticalScrollBar()->setMaximum(std::max(own, std::min(shared, lastRow)));
    }
    m_sharingRange = false;
    showTopRow();
}

void PairedListViews::followValue(QListView* list, int value) {
    if (m_following) {
        return;
    }
    if (list == m_keptAtEnd && value != list->verticalScrollBar()->maximum()) {
        m_keptAtEnd = nullptr;
    }
    // A list whose range shrank below the table's top row stops at its end; the table keeps the
    // row for when the range grows again.
    if (value == list->verticalScrollBar()->maximum() && value < m_topRow) {
        return;
    }
    m_topRow = value;
    showTopRow();
}

void PairedListViews::showTopRow() {
    m_following = true;
    for (QListView* list : {m_items, m_colors}) {
        list->verticalScrollBar()->setValue(m_topRow);
    }
    m_following = false;
}

void PairedListViews::showLastRow(QListView* list) {
    const int rows = list->model()->rowCount();
    if (rows == 0) {
        return;
    }
    list->setCurrentIndex(list->model()->index(rows - 1, 0));
    // A list lays out its rows in batches after a change, its range growing with each: it is
    // kept at its end until the user scrolls it.
    m_keptAtEnd = list;
    list->scrollToBottom();
}

bool PairedListViews::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != m_items && watched != m_colors)) {
        return QObject::eventFilter(watched, event);
    }
    auto* list = static_cast<QListView*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        emit deleteRequested(list);
        return true;
    }
    if (key->key() == Qt::Key_Menu ||
        (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
        const QModelIndex current = list->currentIndex();
        const QRect row = current.isValid() ? list->visualRect(current) : QRect();
        emit menuRequested(list, row.isValid() ? row.bottomLeft() : QPoint(0, 0));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lists
