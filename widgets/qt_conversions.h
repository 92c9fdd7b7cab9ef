#pragma once

#include <QString>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>

namespace widgets {

// A size or byte offset as Qt's int; larger values stop at INT_MAX.
inline int ToInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

// Document bytes as text, one Latin-1 character per byte.
inline QString Latin1Text(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace widgets
