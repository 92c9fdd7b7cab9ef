/*
 * Lists each distinct colour of a picture with its pixel count and first position, in the order
 * that ColorTally gives them.
 */
#include "cli/color_count.h"

#include "cli/color_tally.h"

namespace cli {

std::vector<ColorCount> CountColors(const image::Bitmap& picture) {
    const ColorTally tally(picture);
    const auto width = static_cast<std::uint32_t>(picture.width());
    std::vector<ColorCount> result;
    result.reserve(tally.distinct());
    for (const ColorTally::Entry& entry : tally.largest(tally.distinct())) {
        // `first` numbers the pixels row by row: in a picture 10 wide, 23 is x 3, y 2.
        result.push_back({entry.color, entry.pixels, static_cast<int>(entry.first % width),
                          static_cast<int>(entry.first / width)});
    }
    return result;
}

} // namespace cli
