/*
 * Keeps one folder of seed files and reads finished temporary files back into memory. Both Write
 * overloads end in the same binary write, and failures are thrown, so a short seed does not pass
 * unnoticed.
 */
#include "fuzz/seeds/seed_folder.h"

#include <fstream>
#include <stdexcept>

SeedFolder::SeedFolder(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

void SeedFolder::Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when flushed; a file that did not open is caught here too.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void SeedFolder::Write(std::string_view name, std::span<const std::uint8_t> bytes) const {
    Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string WrittenBytes(std::FILE* file) {
    // The position counts as the size, so the writer must have stopped at the end.
    const long size = std::ftell(file);
    if (size < 0) throw std::runtime_error("cannot tell a written file's size");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // C also requires repositioning between writing and reading.
    std::rewind(file);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw std::runtime_error("cannot read a written file back");
    return bytes;
}
