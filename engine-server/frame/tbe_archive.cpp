/*
 * Opens translation-memory archives as counted handles and sets which of them the sentence lookup
 * searches. OpenListedArchives picks the archives out of a style's dictionary paths and opens each
 * through MakeTBEArchive; RegisterArchivesForLookup then hands them to the process-wide TMASearch.
 * That lookup holds plain pointers that do not count as owners, so a caller must keep its handles
 * for as long as the archives are to be searched.
 */
#include "engine-server/frame/tbe_archive.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "ej-engine/dictionary/tma_search.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_lock.h"
#include "platform/win32/codepage.h"
#include "platform/win32/paths.h"

namespace {

constexpr std::uint16_t kFirstArchiveNumber = 1000;
// Rebuild mode of the engine's opens: the helper's hook decides, and it leaves the file alone.
constexpr int kEngineRebuildMode = 1;

}  // namespace

namespace TBE_Archive {

// Opens nothing yet. The two callbacks are process-wide objects shared by all archives.
MyTBEDictionary::MyTBEDictionary(std::uint16_t number)
    : ej::TBEDictionary(&ZarerurTBE_BusyIndicator::Instance(), &ZarerurTBEFile_Helper::Instance()) {
    SetNumber(number);
}

MyTBEDictionary::~MyTBEDictionary() {
    // The lookup must never keep a pointer to an archive that is gone; chains read it under the
    // engine lock.
    std::lock_guard guard(EngineLock());
    // An exception that left a destructor would end the process, so a failed close is dropped
    // here. Write failures reach a caller through Flush.
    try {
        Close();
    } catch (...) {
    }
}

void MyTBEDictionary::Flush() {
    if (!IsOpen() || !File().IsOpen()) return;
    try {
        ej::TBEDictionary::Flush();
    } catch (const FileNoSpaceError&) {
        // A full disk stays recognizable to the caller. Handlers are tried in order, so this one
        // must stand before the general one, which turns other file errors into one that names the
        // archive.
        throw;
    } catch (const FileException&) {
        throw ej::TBE_File::TBEFileErrorException(File().Path());
    }
}

}  // namespace TBE_Archive

ZarerurTBE_BusyIndicator& ZarerurTBE_BusyIndicator::Instance() {
    static ZarerurTBE_BusyIndicator indicator;
    return indicator;
}

int ZarerurTBEFile_Helper::Confirm(int, const char*, const char*, const void*, const void*) {
    return 1;
}

void ZarerurTBEFile_Helper::CheckFormat(ej::TBE_File& file, const std::string& path) {
    // Only a false result becomes the rebuild error; whatever Recover itself throws, as for an
    // older format, passes through unchanged.
    if (!file.Recover(1))
        throw TBE_Archive::TBEFileRebuildErrorException(FileException(path.c_str(), 0));
}

ZarerurTBEFile_Helper& ZarerurTBEFile_Helper::Instance() {
    static ZarerurTBEFile_Helper helper;
    return helper;
}

TBEArchiveHandle MakeTBEArchive(const std::string& path, std::uint16_t number) {
    // The unique_ptr owns the archive until Open has succeeded, so an exception deletes it. Only
    // then does the counted handle take over.
    auto archive = std::make_unique<TBE_Archive::MyTBEDictionary>(number);
    // True means the archive still wants a rebuild; it is used as it is.
    archive->Open(win32::SystemPath(path), true, kEngineRebuildMode);
    return TBEArchiveHandle(archive.release());
}

TBEArchiveList OpenListedArchives(const std::vector<std::string>& dictionaryPaths) {
    TBEArchiveList archives;
    // Counts every path, not only archives: in the list System.SDEJ, First.ZPMEJ the archive gets
    // 1001, not 1000. If one archive fails to open, the exception releases those opened before it.
    for (std::size_t position = 0; position < dictionaryPaths.size(); ++position) {
        const std::string& path = dictionaryPaths[position];
        if (!HasDictionarySuffix(AnsiToWide(path), kTMADictionarySuffix)) continue;
        archives.push_back(
            MakeTBEArchive(path, static_cast<std::uint16_t>(kFirstArchiveNumber + position)));
    }
    return archives;
}

void RegisterArchivesForLookup(const TBEArchiveList& archives) {
    ej::TMASearch& search = ej::TMASearch::Instance();
    const std::vector<ej::TBEDictionary*>& registered = search.Archives();
    // With both end iterators given, lists of different length compare as different. The order
    // counts too.
    const bool same = std::equal(
        registered.begin(), registered.end(), archives.begin(), archives.end(),
        [](const ej::TBEDictionary* a, const TBEArchiveHandle& b) { return a == b.rep(); });
    if (same) return;
    while (!search.Archives().empty()) search.RemoveArchive(search.Archives().back());
    // The lookup is empty by now, so registering one by one gives it the order of the list. Empty
    // handles are skipped.
    for (const TBEArchiveHandle& archive : archives)
        if (archive.rep()) archive.rep()->RegisterForLookup();
}
