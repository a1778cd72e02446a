/*
 * Turns a tree of source folders into bundle files. The folders are found first; then each one's
 * files are read in sorted order, checked and handed to a writer, whose bytes are enciphered if
 * the bundle's name asks for it. The result goes to disk through a partial file that is renamed
 * once complete. A bundle that is refused or cannot be written adds its reason to the error list,
 * and the loop goes on with the next.
 */
#include "tools/packer/bundle_packer.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "data/res/aes_stream.h"
#include "engine/assets/byte_stream.h"
#include "engine/json/json.h"

namespace fs = std::filesystem;

std::vector<BundlePacker::Bundle> BundlePacker::FindBundles(const fs::path& sourceRoot) {
    // A set, since a folder is inserted once for each file in it but must give one bundle.
    std::set<fs::path> folders;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(sourceRoot, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) {
            folders.insert(it->path().parent_path());
        }
    }
    std::vector<Bundle> bundles;
    for (const fs::path& folder : folders) {
        // The generic form has forward slashes on every platform, so a bundle's name does not
        // depend on where it is packed.
        bundles.push_back({fs::relative(folder, sourceRoot).generic_string(), folder});
    }
    // The set is in path order, which compares part by part and puts "a/b" before "a-b"; as plain
    // strings "a-b" comes first, since '-' is below '/'.
    std::sort(bundles.begin(), bundles.end(),
              [](const Bundle& a, const Bundle& b) { return a.name < b.name; });
    return bundles;
}

// The comparison is case-sensitive: "card.PNG" gives nothing, and Pack then refuses the whole
// bundle.
std::optional<engine::AssetKind> BundlePacker::KindOfFile(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".txt" || extension == ".json") {
        return engine::AssetKind::Text;
    }
    if (extension == ".bytes" || extension == ".data") {
        return engine::AssetKind::Data;
    }
    if (extension == ".png") {
        return engine::AssetKind::Picture;
    }
    return std::nullopt;
}

std::optional<std::vector<std::byte>> BundlePacker::Pack(const Bundle& bundle, std::string& error) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(bundle.folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting adds the assets in the same order on every
    // run.
    std::sort(files.begin(), files.end());

    engine::AssetBundleWriter writer;
    for (const fs::path& file : files) {
        const std::string where = bundle.name + "/" + file.filename().string();
        const auto kind = KindOfFile(file);
        if (!kind) {
            error = where + ": unknown file kind";
            return std::nullopt;
        }
        auto payload = engine::ReadWholeFile(file);
        if (!payload) {
            error = where + ": cannot be read";
            return std::nullopt;
        }
        // Parsing is only a check. The payload is stored as it was read, comments included.
        if (file.extension() == ".json") {
            std::string reason;
            const std::string_view text(reinterpret_cast<const char*>(payload->data()),
                                        payload->size());
            if (!engine::json::Parse(text, engine::JsonComments::Allowed, &reason)) {
                error = where + ": not valid JSON: " + reason;
                return std::nullopt;
            }
        }
        // The extension is dropped from the name, so "card.png" and "card.json" in one folder
        // would both be "card".
        if (!writer.Add(file.stem().string(), *kind, std::move(*payload))) {
            error = where + ": repeated or unusable asset name";
            return std::nullopt;
        }
    }

    std::vector<std::byte> plain = writer.Build();
    if (!IsEncipheredBundleName(bundle.name, EncipheredBundleMarkers())) {
        return plain;
    }
    auto memory = std::make_unique<engine::MemoryStream>();
    // Taken before the pointer is moved into the cipher stream; the object itself stays where it
    // is, and the result is made while the stream still lives.
    const engine::MemoryStream& target = *memory;
    AesStream enciphering(std::move(memory), BundleSalt(bundle.name));
    enciphering.Write(plain);
    return target.Bytes();
}

bool BundlePacker::PackAll(const fs::path& sourceRoot, const fs::path& outputRoot,
                           std::vector<std::string>& errors) {
    for (const Bundle& bundle : FindBundles(sourceRoot)) {
        std::string error;
        const auto bytes = Pack(bundle, error);
        if (!bytes) {
            errors.push_back(error);
            continue;
        }
        const fs::path output = outputRoot / fs::path(bundle.name);
        std::error_code ec;
        fs::create_directories(output.parent_path(), ec);
        // Lies beside the final file, so the rename stays within one folder and a failed write
        // does not touch an earlier output.
        const fs::path partial = output.string() + ".partial";
        {
            // The inner block closes the stream before the file is renamed.
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<std::streamsize>(bytes->size()));
            if (!out) {
                errors.push_back(bundle.name + ": cannot write " + partial.string());
                continue;
            }
        }
        fs::rename(partial, output, ec);
        if (ec) {
            errors.push_back(bundle.name + ": cannot write " + output.string());
        }
    }
    // Errors already in the list on entry count too, so callers pass an empty one.
    return errors.empty();
}
