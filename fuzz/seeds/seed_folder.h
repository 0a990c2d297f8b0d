// The generated seeds of one fuzz target: files in its own folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

class SeedFolder {
  public:
    // Makes the folder anew, so that no seed of an earlier run stays.
    explicit SeedFolder(std::filesystem::path path);

    void Write(std::string_view name, std::string_view bytes) const;
    void Write(std::string_view name, std::span<const std::uint8_t> bytes) const;

  private:
    std::filesystem::path path_;
};

// What a writer put in a file it was handed open (a temporary file).
std::string WrittenBytes(std::FILE* file);
