// spider_sounds OUTPUT_FOLDER: writes every game sound as OUTPUT_FOLDER/<name>.bytes (WAV).

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/sounds/synth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: spider_sounds OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    // Passing `error` keeps this call from throwing on a filesystem failure. The code is not read;
    // a folder that could not be made shows up when the first file fails to open.
    std::filesystem::create_directories(folder, error);
    for (const sounds::Recipe& recipe : sounds::GameRecipes()) {
        const auto bytes = sounds::EncodeWav(sounds::Render(recipe));
        std::ofstream out(folder / (recipe.name + ".bytes"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed open also leaves the stream in a failed state. The run stops at that sound, and
        // files written earlier stay.
        if (!out) {
            std::fprintf(stderr, "spider_sounds: cannot write %s\n", recipe.name.c_str());
            return 1;
        }
    }
    return 0;
}
