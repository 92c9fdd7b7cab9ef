#include "util/wildcard_expansion.h"

namespace util {

std::vector<std::string> ExpandWildcards(const std::string& argument) {
    // The shell has expanded what it could; what is left is a name.
    return {argument};
}

} // namespace util
