#pragma once

#include <QObject>
#include <QPoint>
#include <array>

class QListView;

namespace lists {

// The item list and the colour list read as one table: they scroll together, so that row i stays
// beside row i, and on either list Delete asks for the focused row to be deleted and the Menu key
// or Shift+F10 asks for the list's menu.
class PairedListViews : public QObject {
    Q_OBJECT
public:
    PairedListViews(QListView* items, QListView* colors, QObject* parent = nullptr);

    // Makes the last row of `list` (one of the two) current and selected, scrolled into sight
    // with its partner.
    void showLastRow(QListView* list);

signals:
    void deleteRequested(QListView* list);
    // `at` is in the list's viewport: the current row, or the list's top left without one.
    void menuRequested(QListView* list, QPoint at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shareRange();
    void followValue(QListView* list, int value);
    // Scrolls both lists to m_topRow, each as far as it can.
    void showTopRow();

    QListView* m_items;
    QListView* m_colors;
    // The scroll ranges' ends that the lists set for themselves: items, colours.
    std::array<int, 2> m_ownMaximum{};
    bool m_sharingRange = false;
    bool m_following = false;
    // The row at the top of the table, where both lists are scrolled to.
    int m_topRow = 0;
    // The list whose last row was just added and is kept in sight while it is laid out.
    QListView* m_keptAtEnd = nullptr;
};

} // namespace lists
