// Where the engine finds its installed data and keeps the files users make.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine-server/frame/dictionary_paths.h"

// Names the engine's install data folder (the dictionaries and ".ztinf" lists
// that come with the program), overriding the folder beside the program.
inline constexpr char kEngineDataFolderVariable[] = "ZTPRO_EJ_DATA_DIR";

// The engine's folders. Asking for a folder creates it when it is missing;
// every call looks again (registry, environment, file system).
//
// - Engine program folder: $ZTPRO_EJ_DATA_DIR, else "share/ztpro/ej" beside
//   the folder of the program (<prefix>/bin -> <prefix>/share/ztpro/ej; the
//   build fills <build>/share/ztpro/ej the same way).
// - Technical dictionary folder: the "InstallFolder" value of
//   "SOFTWARE\Zentrovia\ZTPro\TechDict\EtoJ" (current user, then machine);
//   without one, the engine program folder.
// - Data folders: below the user's application data folder ($XDG_DATA_HOME/ztpro).
//
// The other engine server keeps its data under other names; it gives its own.
struct EngineFolderNames {
    const char* dataFolderVariable;  // overrides the program folder
    const char* installFolder;       // below <prefix>, beside bin
    const char16_t* techDictKey;     // holds "InstallFolder"
    const char* techDictSubfolder;   // default below the program folder; empty: itself
};

inline constexpr EngineFolderNames kEJEngineFolderNames{
    kEngineDataFolderVariable, "share/ztpro/ej", u"SOFTWARE\\Zentrovia\\ZTPro\\TechDict\\EtoJ", ""};

class EngineDataFolders final : public DictionaryFolders {
  public:
    explicit EngineDataFolders(const EngineFolderNames& names = kEJEngineFolderNames)
        : names_(names) {}
    std::u16string EngineProgramFolder() const override;
    std::u16string TechnicalDictionaryFolder() const override;
    std::u16string DataFolder(std::u16string_view relativeFolder) const override;

  private:
    EngineFolderNames names_;
};

// Creates the folder and its missing parents; false when a level cannot be made.
bool CreateFolderLevels(const std::filesystem::path& folder);

// Between the system's path form and our wide paths ('/' separated).
std::filesystem::path SystemPathOf(std::u16string_view widePath);
std::u16string WidePathOf(const std::filesystem::path& path);
