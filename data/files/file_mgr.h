#pragma once

#include <optional>
#include <string>
#include <vector>

// Static helpers for line-based text files: one UTF-8 record per line, at `path` + "//" + `name`.
class FileMgr {
public:
    // Appends the line, creating the file when needed.
    static void WriteFile(const std::string& path, const std::string& name,
                          const std::string& info);
    // The lines without their line ends; nothing when the file cannot be opened.
    static std::optional<std::vector<std::string>> ReadFile(const std::string& path,
                                                            const std::string& name);
    static void DeleteFile(const std::string& path, const std::string& name);
    // Sorts the lines (JSON arrays or objects) by the integer of their last element, ascending.
    // A file that is missing or holds a line that is not such a record is left as it is (the
    // latter with a logged error).
    static void SortWinData(const std::string& path, const std::string& name);
    // 1, -1 or 0 as a's last integer is greater, smaller or equal to b's; 0 when either text
    // is no such record.
    static int SortFunc(const std::string& a, const std::string& b);
    // The text file at `path` split at the separator, without its first empty entry (later
    // empty entries stay); empty, with a logged error, when it cannot be read.
    static std::vector<std::string> ReadResourcesFile(const std::string& path, char separator);
};
