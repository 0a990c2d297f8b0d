// The files users make through the engine (user dictionaries, example
// archives, condition files, learning data), one folder per kind: their
// paths, their listing, their creation and deletion.
//
// A name from a client is reduced to its base name, so nothing is ever made
// or removed outside the kind's folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine-server/frame/dictionary_paths.h"
#include "platform/win32/types.h"

struct DataFileKind {
    LONG code;                   // the DictionaryKind bit
    std::u16string_view folder;  // below the user's data folder; empty: technical dictionaries
    std::u16string_view suffix;  // empty for learning data, which are folders
};

// The kinds that have files of their own (2, 4, 8, 16, 32, 64, 128); null for others.
const DataFileKind* FindDataFileKind(LONG code);
// The suffix of a kind's files; empty for learning data and unknown codes.
std::u16string_view GetDictionarySuffix(LONG code);

// The base name of a client's name: drive, folder and last extension dropped.
// Nothing for a name that leaves no usable file name ("", ".", "..").
std::optional<std::u16string> DataFileBaseName(std::u16string_view name);
// The same with the extension kept, for learning data folders.
std::optional<std::u16string> DataFileFullName(std::u16string_view name);

class EngineDataFiles {
  public:
    explicit EngineDataFiles(const DictionaryFolders& folders) : folders_(folders) {}

    // The kind's folder (created when missing); empty when it cannot be had.
    std::u16string KindFolder(const DataFileKind& kind) const;
    // The file of a name in its kind's folder; empty for a refused name or a
    // folder that cannot be had.
    std::u16string DataFilePath(const DataFileKind& kind, std::u16string_view name) const;
    // "file:///" and the name of each file (for learning data: each folder),
    // in byte order of the names.
    std::vector<std::u16string> ListDataFiles(const DataFileKind& kind) const;

    // These return 0 or a system error code. A new file is empty; an existing
    // one gives ERROR_FILE_EXISTS and stays as it is.
    DWORD CreateEmptyFile(const DataFileKind& kind, std::u16string_view name) const;
    DWORD DeleteExistingFile(const DataFileKind& kind, std::u16string_view name) const;
    // The learning data folder of a name; deleting removes its files, then the
    // folder when nothing else is left in it.
    DWORD CreateLearningData(std::u16string_view name) const;
    DWORD DeleteLearningData(std::u16string_view name) const;

  private:
    std::u16string LearningDataFolder(std::u16string_view name) const;

    const DictionaryFolders& folders_;
};

// "file:///" followed by the name, unless it already begins so.
std::u16string MakeFileURL(std::u16string_view name);
