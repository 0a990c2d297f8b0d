/*
 * Turns a client's name and a kind of data file into a path in that kind's folder, and lists,
 * creates and deletes what lies there. Each operation first reduces the name to a file name and
 * refuses an unusable one, then asks the folder provider for the kind's folder. An empty path
 * stands for failure between these steps, and the public operations turn it into a system error
 * code. Learning data differs from the other kinds: its entries are folders and keep the extension
 * of their name.
 */
#include "engine-server/frame/engine_data_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_folders.h"
#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/files.h"
#include "platform/win32/last_error.h"
#include "platform/win32/paths.h"
#include "platform/win32/unique_handle.h"

namespace {

// The empty folder of technical dictionaries makes KindFolder ask for their own folder. The system
// dictionary has no row, so it cannot be listed, created or deleted by looking up its kind.
constexpr std::array<DataFileKind, 7> kDataFileKinds = {{
    {kUserDictionaryKind, u"EJTranslation\\USER", kUserDictionarySuffix},
    {kTMADictionaryKind, u"EJTranslation\\TMA", kTMADictionarySuffix},
    {kSEFDictionaryKind, u"EJTranslation\\SEF", kSEFDictionarySuffix},
    {kPreEditDictionaryKind, u"EJTranslation\\PRE", kPreEditDictionarySuffix},
    {kPostEditDictionaryKind, u"EJTranslation\\POST", kPostEditDictionarySuffix},
    {kTechnicalDictionaryKind, u"", kTechnicalDictionarySuffix},
    {kLearningDataKind, u"EJTranslation\\LEARNING", u""},
}};

// The converted text is dropped; what counts is whether the strict conversion throws, as for an
// unpaired surrogate, which has no UTF-8 form.
bool ConvertsExactly(std::u16string_view name) {
    try {
        Utf16ToUtf8(name, InvalidText::Strict);
        return true;
    } catch (const TextConversionError&) {
        return false;
    }
}

// A name the file system can hold as it is, naming no folder of the path.
bool IsUsableFileName(std::u16string_view name) {
    // An embedded null would end the path early once it is passed on as a C string, so the file
    // reached would not be the one named.
    return !name.empty() && name != u"." && name != u".." &&
           name.find(u'\0') == std::u16string_view::npos && ConvertsExactly(name);
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    // An empty folder means it could not be had. Joining regardless would give "/name", a path at
    // the root of the file system.
    if (folder.empty()) return {};
    std::u16string path(folder);
    if (path.back() != u'/') path += u'/';
    path += name;
    return path;
}

// The system's form of a wide path; nothing when it has no exact one.
std::optional<std::filesystem::path> SystemPathOrNothing(std::u16string_view path) {
    try {
        return SystemPathOf(path);
    } catch (const TextConversionError&) {
        return std::nullopt;
    }
}

}  // namespace

const DataFileKind* FindDataFileKind(LONG code) {
    // The whole code is compared, so several kind bits combined find nothing. The pointer leads
    // into the constant table and stays valid.
    for (const DataFileKind& kind : kDataFileKinds)
        if (kind.code == code) return &kind;
    return nullptr;
}

std::u16string_view GetDictionarySuffix(LONG code) {
    if (code == kSystemDictionaryKind) return kSystemDictionarySuffix;
    const DataFileKind* kind = FindDataFileKind(code);
    return kind ? kind->suffix : std::u16string_view();
}

std::optional<std::u16string> DataFileBaseName(std::u16string_view name) {
    std::u16string base = win32::SplitPath(name).fname;
    if (!IsUsableFileName(base)) return std::nullopt;
    return base;
}

std::optional<std::u16string> DataFileFullName(std::u16string_view name) {
    win32::PathParts<char16_t> parts = win32::SplitPath(name);
    // With the extension kept, "Mine.v1" and "Mine.v2" stay two learning folders; the base name
    // would make both "Mine".
    std::u16string fileName = parts.fname + parts.ext;
    if (!IsUsableFileName(fileName)) return std::nullopt;
    return fileName;
}

std::u16string MakeFileURL(std::u16string_view name) {
    if (name.starts_with(kFileURLPrefix)) return std::u16string(name);
    return std::u16string(kFileURLPrefix) + std::u16string(name);
}

std::u16string EngineDataFiles::KindFolder(const DataFileKind& kind) const {
    return kind.folder.empty() ? folders_.TechnicalDictionaryFolder()
                               : folders_.DataFolder(kind.folder);
}

std::u16string EngineDataFiles::DataFilePath(const DataFileKind& kind,
                                             std::u16string_view name) const {
    std::optional<std::u16string> base = DataFileBaseName(name);
    if (!base) return {};
    // The client's extension is replaced by the kind's suffix, so a name given with another
    // extension still leads to a file of this kind.
    return JoinPath(KindFolder(kind), *base + std::u16string(kind.suffix));
}

std::u16string EngineDataFiles::LearningDataFolder(std::u16string_view name) const {
    std::optional<std::u16string> fileName = DataFileFullName(name);
    if (!fileName) return {};
    // The lookup cannot give null here, because the table has a row for learning data.
    return JoinPath(KindFolder(*FindDataFileKind(kLearningDataKind)), *fileName);
}

std::vector<std::u16string> EngineDataFiles::ListDataFiles(const DataFileKind& kind) const {
    std::vector<std::u16string> names;
    std::u16string folder = KindFolder(kind);
    if (folder.empty()) return names;
    const bool folders = kind.code == kLearningDataKind;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(SystemPathOf(folder))) {
        std::error_code error;
        // Learning data lists folders alone, the other kinds everything that is not a folder.
        if (entry.is_directory(error) != folders) continue;
        std::string name = entry.path().filename().string();
        if (folders || HasDictionarySuffix(WidePathOf(name), kind.suffix))
            found.push_back(std::move(name));
    }
    // Sorted while still UTF-8, because UTF-16 order differs: U+FF21 comes before U+20000 in
    // bytes, but after its first surrogate, D840, in UTF-16.
    std::sort(found.begin(), found.end());
    for (const std::string& name : found) names.push_back(MakeFileURL(WidePathOf(name)));
    return names;
}

DWORD EngineDataFiles::CreateEmptyFile(const DataFileKind& kind, std::u16string_view name) const {
    // DataFilePath is empty both for a refused name and for an unavailable folder; checking the
    // name first keeps the two error codes apart.
    if (!DataFileBaseName(name)) return ERROR_INVALID_NAME;
    std::u16string path = DataFilePath(kind, name);
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    // CREATE_NEW makes the existence check and the creation one step, so an existing file is not
    // emptied.
    win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file ? 0 : GetLastError();
}

DWORD EngineDataFiles::DeleteExistingFile(const DataFileKind& kind,
                                          std::u16string_view name) const {
    if (!DataFileBaseName(name)) return ERROR_INVALID_NAME;
    std::u16string path = DataFilePath(kind, name);
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    // A file that does not exist is an error here, whereas DeleteLearningData returns 0 for a
    // folder that does not exist.
    return DeleteFileW(path.c_str()) ? 0 : GetLastError();
}

DWORD EngineDataFiles::CreateLearningData(std::u16string_view name) const {
    if (!DataFileFullName(name)) return ERROR_INVALID_NAME;
    const std::u16string wideFolder = LearningDataFolder(name);
    std::optional<std::filesystem::path> folder = SystemPathOrNothing(wideFolder);
    if (!folder || folder->empty()) return ERROR_PATH_NOT_FOUND;
    // A folder that already exists counts as success, so creating the same learning data twice
    // returns 0.
    if (CreateFolderLevels(*folder)) return 0;
    // Learning cannot work without its folder, so the failure is reported. The
    // kind folder above it exists: asked once more, the system says why.
    return CreateDirectoryW(wideFolder.c_str(), nullptr) ? 0 : GetLastError();
}

DWORD EngineDataFiles::DeleteLearningData(std::u16string_view name) const {
    if (!DataFileFullName(name)) return ERROR_INVALID_NAME;
    std::optional<std::filesystem::path> folder = SystemPathOrNothing(LearningDataFolder(name));
    if (!folder || folder->empty()) return ERROR_PATH_NOT_FOUND;
    std::error_code error;
    // Never through a link: only what lies in the learning folder goes.
    if (std::filesystem::symlink_status(*folder, error).type() !=
        std::filesystem::file_type::directory)
        return 0;
    // Goes one level deep. Subfolders stay, and so do links to folders, since is_directory follows
    // links; a link to a file is removed without touching its target. Failures are passed over and
    // the result is still 0.
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        std::error_code ignored;
        if (!entry.is_directory(ignored)) std::filesystem::remove(entry.path(), ignored);
    }
    std::filesystem::remove(*folder, error);  // stays when a subfolder is left in it
    return 0;
}
