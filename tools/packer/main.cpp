// spider_packer SOURCE_ROOT OUTPUT_ROOT: packs every bundle folder under SOURCE_ROOT.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/packer/bundle_packer.h"

// Exits with 0 when PackAll reports no error, 1 when it does, printing one reason a line to
// stderr, and 2 for a wrong argument count, before anything is packed.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: spider_packer SOURCE_ROOT OUTPUT_ROOT\n");
        return 2;
    }
    std::vector<std::string> errors;
    if (!BundlePacker::PackAll(argv[1], argv[2], errors)) {
        for (const std::string& error : errors) {
            std::fprintf(stderr, "spider_packer: %s\n", error.c_str());
        }
        return 1;
    }
    return 0;
}
