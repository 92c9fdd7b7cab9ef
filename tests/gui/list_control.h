/*
 * Lets GUI tests read and fill a list view by row, going straight to its model instead of through
 * the window's buttons. It keeps only the view pointer and asks for the model at each call, so
 * copies act on the same list and none may outlive the view.
 */
#pragma once

#include "lists/ui/list_model.h"

#include <QListView>
#include <QStringList>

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
    // Rebuilds the whole list with one line exchanged. The other lines come from lines() and not
    // from text(), which gives the display form and may be cut short. A row out of range changes
    // no line.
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

    QListView* view;
};

} // namespace testsupport
