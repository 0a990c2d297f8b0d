// A document's text as a plain text file in a chosen code page: the source
// only, the translation only, side by side or interlinear. Lines end CR LF.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/win32/types.h"

class SentenceDatabase;

enum class TextExportLayout { Source, Translation, SideBySide, Interlinear };

struct TextExportResult {
    std::string bytes;
    // Characters the code page cannot represent, written as its default
    // character.
    std::size_t unconvertedCharacters = 0;
};

// codePage 0 is the system's ANSI code page.
TextExportResult WriteExportText(const SentenceDatabase& database, TextExportLayout layout,
                                 UINT codePage);

// Replaces the file through a temporary one; throws FileSystemError when it
// cannot be written (the old file is kept).
TextExportResult ExportText(const std::filesystem::path& path, const SentenceDatabase& database,
                            TextExportLayout layout, UINT codePage);
