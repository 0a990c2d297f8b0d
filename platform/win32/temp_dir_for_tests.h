// A fresh folder per test, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace win32::testing {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zt-win32-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, so it needs the writable
        // buffer of pattern, and it creates the folder as well.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The overloads that take an error code are used so that a failed cleanup does not throw
        // out of the destructor.
        std::error_code ignored;
        // A test may have taken rights away from the folder; without them its entries could not be
        // removed.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Binary mode returns the bytes as stored.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace win32::testing
