#include "cli/run.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The document goes out in large pieces; C stdio has no part in it.
    std::ios::sync_with_stdio(false);
    return cli::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
