#pragma once

#include "mapgen/transparent_mode.h"

#include <CLI/CLI.hpp>

#include <string>

namespace cli {

// --transparent convert|skip: what a run makes of fully transparent pixels, convert by default.
// A word, so that other ways may follow.
class TransparentOption {
public:
    void addTo(CLI::App& command);

    mapgen::TransparentMode mode() const;

private:
    std::string m_word = "convert";
};

} // namespace cli
