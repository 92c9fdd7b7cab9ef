#pragma once

#include "lists/ui/list_model.h"

#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QStringList>
#include <QToolTip>

namespace testsupport {

// One of the window's list views with its model, for tests that set up and read the lists.
class ListControl {
public:
    explicit ListControl(QListView* view) : view(view) {}

    // The cast is unchecked: the view must already have a lists::ListModel set.
    lists::ListModel& model() const { return *static_cast<lists::ListModel*>(view->model()); }
    int count() const { return model().rowCount(); }
    QString text(int row) const { return model().index(row).data().toString(); }
    QStringList texts() const {
        QStringList all;
        for (int row = 0; row < count(); ++row) {
            all << text(row);
        }
        return all;
    }

    void add(const QString& line) const { model().append(line.toLatin1().toStdString()); }
    void addAll(const QStringList& lines) const {
        for (const QString& line : lines) {
            add(line);
        }
    }
    void setText(int row, const QString& line) const {
        lists::LineList lines;
        for (int i = 0; i < count(); ++i) {
            lines.append(i == row ? line.toLatin1().toStdString()
                                  : std::string(model().lines()[static_cast<std::size_t>(i)]));
        }
        model().setLines(std::move(lines));
    }
    void remove(int row) const { model().removeLine(row); }
    void clear() const { model().setLines({}); }
    void setCurrentRow(int row) const { view->setCurrentIndex(model().index(row)); }
    void clearSelection() const { view->clearSelection(); }
    QRect rowRect(int row) const { return view->visualRect(model().index(row)); }
    // The tooltip the list shows over `row`, as the pointer resting there asks for it.
    QString tooltip(int row) const {
        QToolTip::hideText();
        const QPoint at = rowRect(row).center();
        QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        // A row without a tooltip leaves the event to the list, and an earlier tooltip fading.
        return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    QListView* view;
};

} // namespace testsupport
