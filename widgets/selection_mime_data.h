#pragma once

#include <QMimeData>
#include <QPointer>
#include <cstdint>

namespace widgets {

class TextView;

// The text of a view's selection, made only when a program asks for it: a selection of many
// megabytes costs nothing until it is pasted. It answers with nothing once the view is gone or
// shows other text than when the selection was made.
class SelectionMimeData : public QMimeData {
    Q_OBJECT
public:
    SelectionMimeData(TextView* view, std::uint64_t from, std::uint64_t to);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QPointer<TextView> m_view;
    std::uint64_t m_from;
    std::uint64_t m_to;
    std::uint64_t m_textGeneration;
};

} // namespace widgets
