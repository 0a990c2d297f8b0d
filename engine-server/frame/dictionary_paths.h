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

// The full path of the file a dictionary name stands for: the file part of
// the name (what follows its last separator) in its kind's folder, so a full
// path written on another machine still finds its file here and no name
// reaches outside the folder. Empty when there is none: for a name of no
// known kind (a system dictionary that is not built in included), a folder
// that cannot be had, and a name whose file part is empty, "." or "..".
std::u16string ResolveDictionaryPath(std::u16string_view name, const DictionaryFolders& folders);
