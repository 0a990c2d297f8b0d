// The record-file workspaces of the older product generation (".ztp",
// ".ztw"), read strictly front to back: header, translation options,
// dictionary list, then the sentences one by one with their texts, word
// sources and part-of-speech settings. Read only.
//
// Operations return a reader code (kOldWorkspaceOK for success) and move the
// reader forward to the section they need, closing what was left behind; a
// later section's operation skips whatever an earlier one did not read.
// Damaged record framing throws CorruptFile or a file exception.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "framework/record_file.h"

enum OldWorkspaceCode : int {
    kOldWorkspaceOK = 0,
    // Header incomplete, an entry dropped or invalid, a sentence without texts.
    kOldWorkspaceIncomplete = 1,
    kOldWorkspaceBadFlag = 2,     // tag 1009 above 1
    kOldWorkspacePastTotals = 3,  // the texts exceed the header's totals, or it has none
    kOldWorkspaceBadVersion = 4,  // tag 1002 not 2
    kOldWorkspaceBadOffset = 5,   // a byte offset that is no character boundary
    kOldWorkspaceWrongKind = 6,   // not an older workspace
    kOldWorkspaceFoldedText = 7,  // text variant 3 folded bytes of the source
};

inline constexpr std::uint32_t kOldWorkspaceFileKind = 0xAAAA0102;

// The source text's bytes as text variant 3 keeps them: 128..255 fold to ASCII.
std::uint8_t FoldOldWorkspaceByte(std::uint8_t byte);

class OldWorkspaceFile {
  public:
    enum OptionState { kAbsent = 0, kRefused = 1, kValid = 2 };
    static constexpr std::size_t kOptionSlots = 22;

    struct Header {
        std::uint32_t version = 0;
        std::uint32_t flag1009 = 0;
        int textVariant = 3;
        bool hasTotals = true;
        std::uint32_t sourceTotal = 0;
        std::uint32_t translationTotal = 0;
        std::uint64_t sourceSum = 0;  // of the sentences read so far
        std::uint64_t translationSum = 0;
        std::uint32_t wordCount = 9;
        bool readsWordSources = true;
        bool has1014 = false;
    };
    struct DictionaryEntry {
        std::uint32_t kind = 0;  // 0: dropped
        std::string name;        // a path, Shift-JIS
        std::string japaneseName;
        std::uint16_t id = 0;
        std::uint32_t use = 1;
        std::string extra;
    };
    struct WordSource {
        std::uint32_t sourceStart = 0, sourceLength = 0;
        std::uint32_t translationStart = 0, translationLength = 0;
        std::int32_t dictID = 0;
        std::uint32_t targetPOS = 0, dictWordLen = 0, sourcePOS = 0, unused = 0;
    };
    struct POSSetting {
        std::uint32_t type = 0, start = 0, end = 0;
    };

    OldWorkspaceFile() = default;
    OldWorkspaceFile(const OldWorkspaceFile&) = delete;
    OldWorkspaceFile& operator=(const OldWorkspaceFile&) = delete;
    ~OldWorkspaceFile() { Close(); }

    // The file stays the caller's; name is for the messages of CorruptFile.
    void Attach(std::FILE* file, const char* name);
    // Reads the file kind and the header. 0, 1, 2 or 4; throws WorkspaceError
    // (6) for another file kind and CorruptFile without tag 1002 or for a
    // text variant other than 2.
    int OpenForReading();
    const Header& GetHeader() const { return header_; }

    // The value only in state kValid.
    int GetOption(std::uint16_t optionID, int& state, std::uint32_t& value);

    // Entries not yet passed.
    int GetDictionaryCount(std::uint32_t& count);
    // 1 when the entry was dropped (kind 0) or lacks a name its kind needs.
    int GetDictionaryEntry(DictionaryEntry& entry);
    int NextDictionary();

    // Sentences not yet passed.
    int GetSentenceCount(std::uint32_t& count);
    // State 0..15; texts as bytes without their terminator.
    int GetSentence(std::uint32_t& state, std::string& source, std::string& translation);
    int NextSentence();

    int GetWordSourceCount(std::uint32_t& count);
    int NextWordSource();
    // inCharacters converts offsets and lengths to characters of the texts.
    int GetWordSource(WordSource& source, bool inCharacters);

    int GetPOSSettingCount(std::uint32_t& count);
    int NextPOSSetting();
    int GetPOSSetting(POSSetting& setting, bool inCharacters);

    void Close();

  private:
    enum Section {
        kClosed = 0,
        kRoot = 1,
        kOptions = 2,
        kDictionaries = 4,
        kSentences = 5,
        kWordSources = 6,
        kPOSSettings = 8
    };
    struct OptionSlot {
        std::uint16_t id = 0;
        int state = kAbsent;
        std::uint32_t value = 0;
    };
    struct Sentence {
        std::uint32_t state = 0;
        bool hasTexts = false;
        std::string source, translation;
        bool folded = false;
    };

    void LeaveTo(Section section);
    void ReadOptions();
    void ReadAllDictionaries();
    void ReadDictionaryEntry();
    void ReadSentence();
    void ReadWordSource();
    void ReadPOSSetting();
    // The block's bytes up to its first zero; a longer block than maximum is skipped.
    std::string ReadBlob(std::uint32_t maximum = UINT32_MAX);
    bool KnownDictionaryID(std::int32_t id) const;

    std::FILE* file_ = nullptr;
    std::string name_;
    RecordFile handle_;
    Section section_ = kClosed;
    Header header_;
    bool optionsRead_ = false;
    std::array<OptionSlot, kOptionSlots> options_{};
    bool dictionariesEntered_ = false;
    bool dictionariesDone_ = false;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> dictionaryItems_;  // {id, use}
    DictionaryEntry entry_;
    bool entryIDTooLarge_ = false;
    std::uint32_t dictionariesLeft_ = 0;
    bool sentencesEntered_ = false;
    std::uint32_t sentencesLeft_ = 0;
    Sentence sentence_;
    bool wordSourcesEntered_ = false;
    std::uint32_t wordSourcesLeft_ = 0;
    std::array<std::uint16_t, 9> words_{};
    bool wordSourceValid_ = false;
    bool posSettingsEntered_ = false;
    std::uint32_t posSettingsLeft_ = 0;
    POSSetting posSetting_;
    bool posSettingValid_ = false;
};
