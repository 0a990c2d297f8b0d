// The code-page box of the export and import dialogs: entry 0 is the
// automatic choice (the system's ANSI code page), then the installed code
// pages in ascending number, each by its display name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/types.h"

class CodePageChoices {
  public:
    // codePages: decimal strings in any order, as GetInstalledCodePages
    // gives them.
    CodePageChoices(std::vector<std::string> codePages, int uiLanguage);

    const std::vector<std::u16string>& Texts() const { return texts_; }
    // 0 and indexes past the list give the ANSI code page.
    UINT CodePageOfChoice(std::size_t index) const;

  private:
    std::vector<UINT> numbers_;
    std::vector<std::u16string> texts_;
};
