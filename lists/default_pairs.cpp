/*
 * Turns one column of the seed pairs into decimal text, one line per pair.
 */
#include "lists/default_pairs.h"

#include <string>

namespace lists {

Lines DefaultLines(Column column) {
    Lines lines;
    for (const auto& pair : DefaultPairs) {
        lines.push_back(std::to_string(column == Column::Item ? pair.item : pair.color));
    }
    return lines;
}

} // namespace lists
