#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/painting.h"

namespace art {

// `prefix` followed by `number` in at least two digits ("bg" and 1 give "bg01").
std::string Numbered(const std::string& prefix, int number);

// Writes the assets of one bundle into its source folder (root/<bundle name>/), as the packer
// reads them: pictures as .png, texts as .json. Keeps the first failure.
class BundleWriter {
public:
    BundleWriter(const std::filesystem::path& root, const std::string& bundle);

    // One picture of the bundle: its name, size and how it is painted.
    struct Piece {
        std::string name;
        int width;
        int height;
        std::function<void(cairo_t*)> paint;
    };

    void Picture(const std::string& name, const Painting& painting);
    // Paints each piece and writes it as a picture.
    void Pictures(const std::vector<Piece>& pieces);
    void Json(const std::string& name, const std::string& text);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void Fail(const std::string& what);

    std::filesystem::path folder_;
    std::string error_;
};

}  // namespace art
