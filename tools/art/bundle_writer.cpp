/*
 * Writes one bundle's files into a folder made by the constructor; the first failure is kept as
 * text, and from then on Picture and Json skip their writes, so callers can run through their
 * whole list and check ok() or error() once at the end.
 */
#include "tools/art/bundle_writer.h"

#include <fstream>
#include <system_error>

namespace art {

std::string Numbered(const std::string& prefix, int number) {
    return prefix + (number < 10 ? "0" : "") + std::to_string(number);
}

BundleWriter::BundleWriter(const std::filesystem::path& root, const std::string& bundle)
    : folder_(root / bundle) {
    // Also makes missing parents, which names such as cardback/s01e01 need.
    std::error_code code;
    std::filesystem::create_directories(folder_, code);
    if (code) {
        Fail("cannot make " + folder_.string() + ": " + code.message());
    }
}

void BundleWriter::Picture(const std::string& name, const Painting& painting) {
    if (ok() && !painting.WritePng(folder_ / (name + ".png"))) {
        Fail("cannot write " + (folder_ / (name + ".png")).string());
    }
}

void BundleWriter::Pictures(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
        Painting painting(piece.width, piece.height);
        piece.paint(painting.cr());
        Picture(piece.name, painting);
    }
}

void BundleWriter::Json(const std::string& name, const std::string& text) {
    if (!ok()) {
        return;
    }
    const std::filesystem::path path = folder_ / (name + ".json");
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out) {
        Fail("cannot write " + path.string());
    }
}

void BundleWriter::Fail(const std::string& what) {
    // An empty error_ means success, so what must not be empty.
    if (error_.empty()) {
        error_ = what;
    }
}

}  // namespace art
