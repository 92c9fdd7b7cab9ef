#pragma once

#include <QAccessibleWidget>
#include <cstddef>

namespace widgets {

class TextView;

// What assistive technology sees of a TextView: read-only multi-line text with a caret and a
// selection, whose offsets are bytes of the whole text (the lines joined by CR LF). A query reads
// the lines of the text it answers with, at most TextView::MaxCopyBytes of it: a range or a unit
// over more (NoBoundary, say) is answered from its start. Offsets past INT_MAX cannot be named.
// No answer throws: a failure gives an empty answer.
class TextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextViewAccessible(TextView* view);

    // The factory to install with QAccessible::installFactory.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    using QAccessibleWidget::text;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    TextView* view() const;
    std::size_t size() const;
    std::size_t checked(int offset) const;
    Range unitAt(std::size_t offset, QAccessible::TextBoundaryType boundaryType) const;
    QString answer(Range range, int* startOffset, int* endOffset) const;
    // An answer with its range, or an empty one at offset 0 when it fails.
    template <typename Answer>
    QString safeAnswer(int* startOffset, int* endOffset, Answer&& work) const;
};

} // namespace widgets
