// spider_art OUTPUT_ROOT: draws the theme bundles into bundle folders under OUTPUT_ROOT.

#include <cstdio>

#include "tools/art/art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: spider_art OUTPUT_ROOT\n");
        return 2;
    }
    if (const std::string error = art::WriteAll(argv[1]); !error.empty()) {
        std::fprintf(stderr, "spider_art: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
