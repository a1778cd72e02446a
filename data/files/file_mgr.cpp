/*
 * Keeps text records in files, one per line, and can sort a file by the number that ends each
 * record. Reading reports a missing file through an empty optional, whereas a failed write throws,
 * so callers have to handle both. Sorting reads and checks the whole file before it replaces
 * anything.
 */
#include "data/files/file_mgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/json/json.h"
#include "framework/log.h"
#include "framework/utils.h"

namespace {

// Joined as text, so a name that starts with a slash still lands under the path.
std::filesystem::path FilePath(const std::string& path, const std::string& name) {
    return path + "//" + name;
}

// The integer of a record's last element (by position).
std::optional<long long> LastInteger(const std::string& record) {
    const auto json = engine::json::Parse(record);
    // Scalars and empty containers have no last element to read. For example, [7,"x",120] gives
    // 120, while [7,12.5] gives nothing because 12.5 is not an integer.
    if (!json || !(json->is_array() || json->is_object()) || json->empty()) {
        return std::nullopt;
    }
    const engine::Json& last = json->back();
    if (!last.is_number_integer()) {
        return std::nullopt;
    }
    return last.get<long long>();
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                std::ios::openmode mode) {
    std::ofstream out(file, mode);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    // A file that could not be opened leaves the stream failed too, so this one test covers
    // opening and writing.
    if (!out) {
        throw std::runtime_error("Cannot write " + file.string());
    }
}

}  // namespace

// Appends, creating the file if needed, but not its directory. Line breaks inside the text would
// make it several records.
void FileMgr::WriteFile(const std::string& path, const std::string& name, const std::string& info) {
    WriteLines(FilePath(path, name), {info}, std::ios::app);
}

std::optional<std::vector<std::string>> FileMgr::ReadFile(const std::string& path,
                                                          const std::string& name) {
    std::ifstream in(FilePath(path, name));
    if (!in) {
        Utils::Log("Exception: cannot open " + FilePath(path, name).string());
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Lines ending in CR LF lose the CR here, so records compare and parse alike whichever
        // ending was used.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A file that does not exist is no error; other failures throw.
void FileMgr::DeleteFile(const std::string& path, const std::string& name) {
    std::filesystem::remove(FilePath(path, name));
}

void FileMgr::SortWinData(const std::string& path, const std::string& name) {
    auto lines = ReadFile(path, name);
    if (!lines) {
        return;
    }
    // Checked before sorting because SortFunc calls an unreadable record equal to everything,
    // which is no valid order for the sort. One bad line, even a blank one, leaves the file as it
    // was.
    for (const std::string& line : *lines) {
        if (!LastInteger(line)) {
            Vorn::Log::e("FileMgr.SortWinData: {0} holds a line that is no record: {1}", name,
                         line);
            return;
        }
    }
    // Ascending, and stable: records with equal numbers keep their order in the file.
    std::stable_sort(lines->begin(), lines->end(),
                     [](const std::string& a, const std::string& b) { return SortFunc(a, b) < 0; });
    // Written whole to a side file first, so a failed write loses no line.
    const std::filesystem::path file = FilePath(path, name);
    const std::filesystem::path partial = file.string() + ".sorting";
    // Truncating drops what an interrupted sort may have left. The stream is closed on return,
    // before the rename puts the result in place.
    WriteLines(partial, *lines, std::ios::trunc);
    std::filesystem::rename(partial, file);
}

int FileMgr::SortFunc(const std::string& a, const std::string& b) {
    const auto left = LastInteger(a);
    const auto right = LastInteger(b);
    if (!left || !right || *left == *right) {
        return 0;
    }
    return *left > *right ? 1 : -1;
}

std::vector<std::string> FileMgr::ReadResourcesFile(const std::string& path, char separator) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Vorn::Log::e("FileMgr.ReadResourcesFile: cannot read {0}", path);
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> parts(1);
    for (const char c : text.str()) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    // Takes out the first empty part only: "a,b," split at commas gives "a", "b" and an empty
    // part, which goes. An empty file gives an empty list.
    const auto firstEmpty = std::find(parts.begin(), parts.end(), std::string());
    if (firstEmpty != parts.end()) {
        parts.erase(firstEmpty);
    }
    return parts;
}
