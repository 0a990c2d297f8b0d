/*
 * Reads the engine's dictionary list files into names and paths and keeps the result for each
 * engine program folder. ReadLines delivers raw bytes without line ends or blank lines, and each
 * line or field is then converted from Shift-JIS to UTF-16. GetStandardDictionaryLists hands out
 * references into a static map, so changes to the files after the first read of a folder are not
 * seen.
 */
#include "engine-server/frame/standard_dictionary_lists.h"

#include <fstream>
#include <map>
#include <mutex>

#include "engine-server/frame/engine_data_folders.h"
#include "platform/win32/codepage.h"

namespace {

// The list files are Shift-JIS whatever the ANSI code page.
std::u16string ListText(std::string_view line) { return MultiByteToWide(kShiftJISCodePage, line); }

// A file that cannot be read counts as an empty one, because ReadLines then leaves lines as it
// was. An empty folder is turned away first, or "/BuiltIn.ztinf" would be looked for in the root.
std::vector<std::string> ReadListFile(const std::u16string& folder, std::u16string_view name) {
    std::vector<std::string> lines;
    if (folder.empty()) return lines;
    ReadLines(SystemPathOf(folder + u"/" + std::u16string(name)), lines);
    return lines;
}

}  // namespace

bool ReadLines(const std::filesystem::path& file, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<std::string> read;
    std::string line;
    while (std::getline(in, line)) {
        // The carriage return goes first, so that a blank line ending in CR LF is also recognized
        // as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) read.push_back(std::move(line));
    }
    // The loop ends at the end of the file as well as on a read error, and only the error sets
    // bad. The lines so far are in a local vector, so the caller gets all of them or none.
    if (in.bad()) return false;
    lines.insert(lines.end(), read.begin(), read.end());
    return true;
}

StandardDictionaryLists ReadStandardDictionaryLists(const DictionaryFolders& folders) {
    StandardDictionaryLists lists;
    std::u16string programFolder = folders.EngineProgramFolder();

    for (const std::string& line : ReadListFile(programFolder, u"BuiltIn.ztinf"))
        lists.builtInDictionaries.push_back(ListText(line));

    std::vector<std::string> defaults = ReadListFile(programFolder, u"Default.ztinf");
    std::u16string technicalFolder =
        defaults.empty() ? std::u16string() : folders.TechnicalDictionaryFolder();
    // Without a technical dictionary folder there is nothing the names could be in.
    if (!technicalFolder.empty()) {
        for (const std::string& line : defaults)
            lists.defaultDictionaries.push_back(technicalFolder + u"/" + ListText(line));
    }

    for (const std::string& line : ReadListFile(programFolder, u"TechDicts.ztinf")) {
        // The first TAB separates the fields: "A.TD", TAB, "A", TAB, "B" gives the file A.TD and a
        // name that keeps the second TAB. Searching bytes before the conversion works because a
        // TAB is never the second byte of a Shift-JIS character.
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) continue;
        lists.technicalDictionaryFiles.push_back(ListText(line.substr(0, tab)));
        lists.technicalDictionaryNames.push_back(ListText(line.substr(tab + 1)));
    }
    return lists;
}

const StandardDictionaryLists& GetStandardDictionaryLists() {
    return GetStandardDictionaryLists(kEJEngineFolderNames);
}

const StandardDictionaryLists& GetStandardDictionaryLists(const EngineFolderNames& names) {
    // Kept by program folder: a process has one for each engine, but tests give each engine
    // its own.
    static std::mutex mutex;
    // A map does not move its elements when others are added, and nothing is erased here, so
    // references returned earlier stay valid.
    static std::map<std::u16string, StandardDictionaryLists> lists;
    const EngineDataFolders folders(names);
    std::u16string programFolder = folders.EngineProgramFolder();
    // Held over search, reading and insertion, so that two first calls for one folder read the
    // files once. If reading throws, nothing is stored and the next call tries again.
    std::lock_guard lock(mutex);
    auto found = lists.find(programFolder);
    if (found == lists.end())
        found = lists.emplace(std::move(programFolder), ReadStandardDictionaryLists(folders)).first;
    return found->second;
}
