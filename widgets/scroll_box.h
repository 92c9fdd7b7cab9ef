#pragma once

#include <QColor>
#include <QScrollArea>

namespace widgets {

// A scrolling area whose children are placed freely on a content surface. The scroll range
// follows the children: scroll bars appear when a child reaches beyond the visible area.
class ScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget* parent = nullptr);

    // The surface that the free-standing children belong to.
    QWidget* content() const { return m_content; }
    void setBackgroundColor(const QColor& color);
    void setScrollStep(int pixels);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateRange();

    QWidget* m_content;
};

} // namespace widgets
