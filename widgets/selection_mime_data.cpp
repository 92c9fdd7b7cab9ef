/*
 * Offers a selection as plain text but stores only its range. The text is read from the view at
 * the moment of a paste, provided the view still exists and its text generation matches the one
 * noted at construction.
 */
#include "widgets/selection_mime_data.h"

#include "widgets/qt_conversions.h"
#include "widgets/text_view.h"

namespace widgets {

namespace {

const QString PlainText = QStringLiteral("text/plain");

} // namespace

SelectionMimeData::SelectionMimeData(TextView* view, std::uint64_t from, std::uint64_t to)
    : m_view(view), m_from(from), m_to(to), m_textGeneration(view->textGeneration()) {}

QStringList SelectionMimeData::formats() const {
    return {PlainText};
}

bool SelectionMimeData::hasFormat(const QString& mimeType) const {
    return mimeType == PlainText;
}

QVariant SelectionMimeData::retrieveData(const QString& mimeType, QMetaType) const {
    // An edit may have moved the range onto other text, so a changed generation yields an empty
    // value.
    if (mimeType != PlainText || m_view.isNull() || m_view->textGeneration() != m_textGeneration) {
        return {};
    }
    // Asked for by another program through Qt's event loop: nothing may be thrown from here.
    try {
        return Latin1Text(m_view->source().textBetween(m_from, m_to));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace widgets
