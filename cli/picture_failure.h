#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// A picture that cannot be decoded, its message led by the picture's name as it was given
// ("map.bmp: Stream read error."), so that the same words name it alone and in a batch.
class PictureFailure : public std::runtime_error {
public:
    PictureFailure(const std::string& pictureName, const std::string& reason)
        : std::runtime_error(pictureName + ": " + reason) {}
};

} // namespace cli
