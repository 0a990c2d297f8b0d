// Helpers the engine uses to locate its files: its own folder, and links followed to the files
// they point to.
#pragma once

#include <stdexcept>
#include <string>

#include "ej-engine/dictionary/dictionary_model.h"
#include "platform/win32/errors.h"
#include "platform/win32/unique_fd.h"

// A link that could not be followed.
class SymlinkException : public std::runtime_error {
  public:
    SymlinkException(HRESULT hr, std::string path)
        : std::runtime_error("cannot follow the link '" + path + "'"),
          hr_(hr),
          path_(std::move(path)) {}
    HRESULT Result() const { return hr_; }
    const std::string& Path() const { return path_; }

  private:
    HRESULT hr_;
    std::string path_;
};

// The folder of the running program, ending with a separator (ANSI path).
std::string GetModuleDirectory();

// Follows one link to the path it points to (a relative target counts from the link's folder).
void ResolveShortcut(const std::string& path, std::string* target);
// The absolute path, with links followed until it names no link.
void ResolveShortcuts(const std::string& path, std::string* target);

// A compiled system dictionary over an open file: the 5.0 format, or else the
// 4.0 format. The dictionary owns the descriptor; the name is for errors only.
ej::Dictionary_EX OpenCompiledDictionary(win32::UniqueFd fd, const std::string& name);
