// The engine's translation-memory archives: the counted archive dictionary that a translation
// style's archives are opened as, the engine's two shared archive callbacks, and the lookup
// list that the translations of a style search.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/dictionary/tbe_dictionary.h"
#include "framework/file_helpers.h"

namespace TBE_Archive {

// An archive whose format check failed; carries the archive's file name.
class TBEFileRebuildErrorException : public std::runtime_error {
  public:
    explicit TBEFileRebuildErrorException(FileException file)
        : std::runtime_error("example archive needs a rebuild '" + file.FileName() + "'"),
          file_(std::move(file)) {}
    const FileException& File() const { return file_; }

  private:
    FileException file_;
};

// An open archive shared through counted handles. Going away closes it, which also takes it out
// of the sentence lookup.
class MyTBEDictionary : public ej::TBEDictionary, public ej::DESharedRep {
  public:
    explicit MyTBEDictionary(std::uint16_t number);
    ~MyTBEDictionary() override;

    // A full disk raises FileNoSpaceError, another failure the archive's file error.
    void Flush() override;
};

}  // namespace TBE_Archive

// No progress is shown for the engine's archive work.
class ZarerurTBE_BusyIndicator : public ej::TBE_BusyIndicator {
  public:
    static ZarerurTBE_BusyIndicator& Instance();
};

// Nobody is asked anything: a damaged archive is corrected as found, and an archive that needs a
// rebuild is opened as it is.
class ZarerurTBEFile_Helper : public ej::TBEFile_Helper {
  public:
    int Confirm(int messageNumber, const char* text1, const char* text2, const void* reserved1,
                const void* reserved2) override;
    // Rebuilds a current archive and refuses an older one (TBEOldArchiveFormatErrorException);
    // a rebuild that fails raises TBEFileRebuildErrorException.
    void CheckFormat(ej::TBE_File& file, const std::string& path);

    static ZarerurTBEFile_Helper& Instance();
};

using TBEArchiveHandle = ej::DESharedHandle<TBE_Archive::MyTBEDictionary>;
using TBEArchiveList = std::vector<TBEArchiveHandle>;

// Opens the archive at an ANSI path for reading and writing; every failure of the archive code
// reaches the caller and leaves nothing open.
TBEArchiveHandle MakeTBEArchive(const std::string& path, std::uint16_t number);

// The archives among a style's dictionary paths (ANSI), in list order, each numbered 1000 plus
// its position in the list.
TBEArchiveList OpenListedArchives(const std::vector<std::string>& dictionaryPaths);

// Makes the sentence lookup search exactly these archives, in this order.
void RegisterArchivesForLookup(const TBEArchiveList& archives);
