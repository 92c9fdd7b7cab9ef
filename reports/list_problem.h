#pragma once

#include <string>

namespace cli {

// One thing in the list files that makes a run fail or behave in a way the user may not expect.
struct ListProblem {
    std::string file; // empty when the problem concerns both lists
    int line = 0;     // counted from 1; 0 when it concerns the whole file
    std::string text;

    // "file:line: text", "file: text" or "text".
    std::string describe() const {
        std::string where = file;
        if (line > 0) {
            where += ':';
            where += std::to_string(line);
        }
        return where.empty() ? text : where + ": " + text;
    }

    friend bool operator==(const ListProblem&, const ListProblem&) = default;
};

} // namespace cli
