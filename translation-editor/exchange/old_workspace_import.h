// An older record-file workspace imported into a document: a translation
// style carrying its options and dictionary list, then its sentences one by
// one as sentence records with their word sources and part-of-speech
// settings. What cannot be read of one sentence is logged and the import goes
// on with the next part.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/file_helpers.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"
#include "translation-editor/exchange/exchange_errors.h"
#include "translation-editor/exchange/old_workspace_file.h"
#include "translation-editor/sentences/sentence_info.h"

class NameToIDTable;

// Code page 932, or the ANSI code page when that fails.
std::u16string ShiftJISToWString(std::string_view text);
// The name of an older part-of-speech setting's type; empty for an unknown one.
std::u16string OldWorkspacePOSName(std::uint32_t type);

// The preference an older option sets, and the preference value of a stored
// value: the first pair whose old value is not below it, else the last one.
struct OldOptionRow {
    std::u16string_view preference;
    std::vector<std::pair<std::uint32_t, std::u16string_view>> values;
};
const std::map<std::uint16_t, OldOptionRow>& OldWorkspaceOptionTable();
std::u16string_view MapOldOptionValue(const OldOptionRow& row, std::uint32_t value);

struct ImportLogLine {
    std::u16string english;
    std::u16string japanese;

    friend bool operator==(const ImportLogLine&, const ImportLogLine&) = default;
};

class ZTEJ40WorkspaceReader {
  public:
    class NoSystemDictionaryInPreferences : public ExchangeError {
      public:
        NoSystemDictionaryInPreferences()
            : ExchangeError("the translation style names no system dictionary") {}
    };

    // style: the document's current translation style, whose system
    // dictionary stands for the file's. japaneseNames: dictionaries go by
    // their Japanese names (the user interface is Japanese). Throws
    // WorkspaceReaderException (codes 2 and 4), WorkspaceError, CorruptFile
    // and the file exceptions.
    ZTEJ40WorkspaceReader(const std::string& path, IUnknown* style, bool japaneseNames = false);
    ZTEJ40WorkspaceReader(const ZTEJ40WorkspaceReader&) = delete;
    ZTEJ40WorkspaceReader& operator=(const ZTEJ40WorkspaceReader&) = delete;

    // A clone of style with the file's dictionary list and options. Throws
    // NoSystemDictionaryInPreferences, and HResultError for a failing call.
    ComPtr<ITranslationPreferences2> ApplyToPreferences(IUnknown* style);

    bool AtEnd();
    // The current sentence's record and state (0..15); dictionaries the table
    // lacks are added to it. False for a sentence without texts (logged), which
    // the caller skips. Another reader code throws WorkspaceReaderException.
    bool ReadSentence(SentenceTransferRecord& record, std::uint32_t& state, NameToIDTable& table);
    void NextSentence();

    // The lines logged since the last call.
    std::vector<ImportLogLine> TakeLogLines();

  private:
    struct Dictionary {
        std::u16string name;
        std::uint16_t id = 0;
        std::uint32_t kind = 0;
    };

    void ReadHeader(IUnknown* style, bool japaneseNames);
    void ReadWordSources(SentenceTransferRecord& record, NameToIDTable& table);
    void ReadPOSSettings(SentenceTransferRecord& record);
    void Log(std::u16string_view english, std::u16string_view japanese);
    void LogOnce(int code, std::u16string_view english, std::u16string_view japanese);

    FilePathBuffer path_;
    UniqueFile file_;
    OldWorkspaceFile reader_;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> options_;
    std::vector<Dictionary> knownDictionaries_;
    std::vector<Dictionary> styleDictionaries_;
    std::map<std::uint16_t, std::size_t> positions_;
    std::u16string systemDictionary_;
    std::set<int> loggedCodes_;
    std::vector<ImportLogLine> log_;
};
