/*
 * Reads the list that fixes the order in which a folder's sources compile, and checks list and
 * folder against each other. Each name is trimmed, normalised and tested before it joins the
 * result; afterwards the folder is walked for .trn files that no line names. A failed check throws
 * TransferSourceError, so no partial order is returned.
 */
#include <fstream>
#include <set>

#include "tools/transfer_compiler/transfer_source.h"

namespace ej::transfer_compiler {

namespace {

std::string Trimmed(const std::string& line) {
    // Dropping "\r" lets a list with Windows line ends read the same.
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Inside the folder: relative, without "..", naming a file.
bool StaysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || !relative.has_filename()) return false;
    for (const std::filesystem::path& part : relative) {
        // The path comes in normalised: "x/../a.trn" is already "a.trn", and a ".." that remains
        // climbs out of the folder.
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

std::vector<std::filesystem::path> ReadCompileOrder(const std::filesystem::path& list) {
    std::ifstream in(list, std::ios::binary);
    if (!in) throw TransferSourceError("cannot read " + list.string());
    const std::filesystem::path folder = list.parent_path();
    std::vector<std::filesystem::path> files;
    std::set<std::filesystem::path> listed;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string name = Trimmed(line);
        if (name.empty() || name.starts_with('#')) continue;
        const std::string where = list.string() + ":" + std::to_string(number) + ": ";
        // Normalising makes "./a.trn" and "a.trn" one path, so the set below sees the repeat.
        const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
        if (!StaysInside(relative))
            throw TransferSourceError(where + name + " is not inside the folder");
        if (!listed.insert(relative).second)
            throw TransferSourceError(where + name + " is listed twice");
        if (!std::filesystem::is_regular_file(folder / relative)) {
            throw TransferSourceError(where + name + " is missing");
        }
        files.push_back(folder / relative);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".trn") continue;
        const std::filesystem::path relative = entry.path().lexically_relative(folder);
        if (!listed.contains(relative)) {
            throw TransferSourceError(entry.path().string() + " is in no line of " + list.string());
        }
    }
    return files;
}

}  // namespace ej::transfer_compiler
