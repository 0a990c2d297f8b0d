// Turning a dictionary name of a translation style into the file the engine
// opens. A name only ever picks a file inside its kind's folder.
#pragma once

#include <string>
#include <string_view>

// Where each kind of file lives; an empty result means the folder cannot be had.
class DictionaryFolders {
  public:
    virtual ~DictionaryFolders() = default;
    virtual std::u16string EngineProgramFolder() const = 0;
    virtual std::u16string TechnicalDictionaryFolder() const = 0;
    // A folder below the user's data folder, named as "EJTranslation\\USER".
    virtual std::u16string DataFolder(std::u16string_view relativeFolder) const = 0;
};

// The full path of the file a dictionary name stands for, or an empty text
// when there is none: for an empty name, a name of no known kind, a folder
// that cannot be had, and a name that would leave its kind's folder (".."
// or separators after the "file:///" or "builtin://" prefix, or a full path
// outside the kind's folder).
std::u16string ResolveDictionaryPath(std::u16string_view name, const DictionaryFolders& folders);
