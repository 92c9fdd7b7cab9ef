#pragma once

#include "lists/list_store.h"
#include "mapgen/color_item_table.h"
#include "reports/gimp_palette.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The lists a palette stands for, and how many of its entries were numbered in order.
struct PaletteLists {
    lists::ListPair lists;
    // A name line an entry, or none when no entry carries a name.
    lists::Lines names;
    std::size_t numbered = 0;
};

// A palette entry whose name does not start with an item number, when no first item was given to
// number such entries in order.
class UnnumberedPaletteEntry : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lists a palette stands for: one pair an entry, in order, the item taken from the first word
// of the entry's name when that is a decimal integer. Entries whose name does not start with one
// are numbered in order from `firstItem` when it is given. The pair's name is the rest of the
// entry's name (the whole of it for an entry numbered in order), without surrounding blanks and
// without the "(pair <k>)" that an exported palette ends it with. Throws std::runtime_error naming
// `file` (and the line) for no entries, more entries than the table holds and a colour that
// stands for two items, and UnnumberedPaletteEntry (saying how many have none) for an entry
// without an item number when no `firstItem` is given.
PaletteLists ListsFromPalette(const std::vector<PaletteEntry>& entries, const std::string& file,
                              std::optional<std::int32_t> firstItem = std::nullopt);

// The palette entries of a table built from the lists: one a pair in use, named
// "<item> (pair <k>)", or "<item> <name> (pair <k>)" when line k of `names` names the pair (see
// lists::PairName). Throws std::runtime_error naming `colorFile` and the line for a colour no
// palette can hold.
std::vector<PaletteEntry> PaletteOfTable(const mapgen::ColorItemTable& table,
                                         const std::string& colorFile,
                                         const lists::Lines& names = {});

// The name of a GIMP palette of the table that is given no other.
inline constexpr std::string_view DefaultPaletteName = "Tilvrane";

// The kinds of palette file the table is written as.
enum class PaletteKind { Gimp, AdobeColorTable };

// The bytes of a palette file of `kind` holding `entries`, a GIMP palette named `name`; throws
// std::runtime_error when an Adobe colour table cannot hold them all.
std::string PaletteFileBytes(PaletteKind kind, const std::vector<PaletteEntry>& entries,
                             std::string_view name = DefaultPaletteName);

} // namespace cli
