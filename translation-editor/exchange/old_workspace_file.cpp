/*
 * Walks a tagged record file with one cursor that moves forward, and keeps the item read last in
 * member variables from which the getters answer. section_ tells which groups are open: a count
 * call enters its list and loads the first item, the matching Next call loads the following one,
 * and LeaveTo closes groups from the innermost outwards. Earlier sections shape later ones:
 * header_ fixes the size of a word-source entry and whether source text is folded, and the ids
 * gathered from the dictionary list decide which word sources are valid. Seeks therefore have to
 * keep the order of the tag tables.
 */
#include "translation-editor/exchange/old_workspace_file.h"

#include <algorithm>
#include <cstdlib>

#include "framework/file_helpers.h"
#include "translation-editor/exchange/exchange_errors.h"

namespace {

// Part of the tag wherever it appears: 1007 + H in the table is also sought as 1007 + H, so a
// table entry and its seek must change together.
constexpr std::uint32_t H = kRecordLengthPrefixed;

// These lists end in 0 and go to RecordFileEnterGroup when their group is opened. The order is not
// numeric: 1009 stands before 1002, and 1013 and 1014 before 1005. OpenForReading and the later
// section calls seek in this same order.
constexpr std::uint32_t kRootTags[] = {1001, 1009, 1002,     1010,     1003,     1004,     1011 + H,
                                       1013, 1014, 1005 + H, 1006 + H, 1007 + H, 1008 + H, 0};
constexpr std::uint32_t kDictionaryTags[] = {2001, 2002, 2003, 2004 + H, 2005 + H, 2006 + H, 0};
// Word sources (3009) stand ahead of part-of-speech settings (3006), which is why
// GetPOSSettingCount counts the former as passed.
constexpr std::uint32_t kSentenceTags[] = {3001,     3002 + H, 3003 + H, 3009 + H,
                                           3005 + H, 3006 + H, 0};
constexpr std::uint32_t kPOSTags[] = {5001, 5002, 5003, 0};

// How ReadOptions judges one stored option. For a boolean row minimum and maximum are not
// consulted; for the others a value outside minimum..maximum is refused.
struct OptionLimits {
    std::uint32_t tag;
    std::uint16_t id;
    bool boolean;
    // fallback goes into the slot of a refused value. GetOption reports such a slot as kRefused
    // and does not hand the number out.
    std::uint32_t minimum, maximum, fallback;
};
// Rows stand in the order of kOptionTags, because ReadOptions seeks them one after another; a new
// option needs its place in both tables and a larger kOptionSlots. Tag and id agree except in the
// last row, where tag 16 has id 0.
constexpr OptionLimits kOptionLimits[OldWorkspaceFile::kOptionSlots] = {
    {1, 1, false, 11, 13, 13},   {2, 2, true, 0, 0, 0},
    {3, 3, false, 21, 23, 23},   {4, 4, true, 31, 32, 0},
    {5, 5, false, 2, 20, 5},     {6, 6, true, 0, 0, 0},
    {7, 7, false, 0, 100, 100},  {8, 8, true, 0, 0, 1},
    {9, 9, true, 0, 0, 1},       {10, 10, false, 41, 43, 41},
    {101, 101, true, 0, 0, 1},   {102, 102, false, 0, 100, 0},
    {103, 103, true, 0, 0, 0},   {104, 104, false, 0, 0xFFFFFFFF, 0xFFFFFFFF},
    {105, 105, true, 0, 0, 0},   {106, 106, true, 0, 0, 0},
    {11, 11, false, 61, 62, 62}, {12, 12, false, 1, 2, 1},
    {13, 13, true, 0, 0, 1},     {14, 14, false, 0, 100, 60},
    {15, 15, true, 0, 0, 0},     {16, 0, false, 0, 0, 0},
};
constexpr std::uint32_t kOptionTags[] = {1,   2,   3,   4,   5,  6,  7,  8,  9,  10, 101, 102,
                                         103, 104, 105, 106, 11, 12, 13, 14, 15, 16, 0};

// What a word-source entry of fewer than nine words lacks.
constexpr std::uint8_t kDefaultWordSource[18] = {0,    0, 0, 0, 0, 0, 0, 0, 0x31,
                                                 0x75, 0, 0, 0, 0, 0, 0, 0, 0};

// Lead bytes of two-byte Shift-JIS characters. The gap 0xA0..0xDF holds single-byte characters, so
// 0xB1 counts as one character of one byte.
bool IsLeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Characters of text in the bytes [from, from + length); false when a zero
// byte (or the end of the text) is met or a two-byte character crosses the end.
bool CountCharacters(std::string_view text, std::uint32_t from, std::uint32_t length,
                     std::uint32_t& count) {
    count = 0;
    // Summed in 64 bits so that a large offset plus length cannot wrap round and pass as a short
    // range.
    const std::uint64_t end = static_cast<std::uint64_t>(from) + length;
    // Steps by whole characters, so from must already be a character boundary: a trail byte can
    // look like a lead byte. The bytes 82 A0 41 with length 3 go 0, 2, 3 and count 2; with length
    // 1 the step to 2 passes the end and the call fails.
    for (std::uint64_t at = from; at < end; ++count) {
        if (at >= text.size() || text[at] == 0) return false;
        at += IsLeadByte(static_cast<std::uint8_t>(text[at])) ? 2 : 1;
        if (at > end) return false;
    }
    // More than 65535 characters are refused as well.
    return count <= 0xFFFF;
}

// Byte offset and length as characters; start counts from the text's start.
bool ToCharacters(std::string_view text, std::uint32_t& start, std::uint32_t& length) {
    std::uint32_t startChars = 0, lengthChars = 0;
    // The first call proves that start is a boundary, which the second needs to begin there. In
    // the bytes 82 A0 41 42, start 2 and length 2 become start 1 and length 2; start 1 would split
    // the first character and fail.
    if (!CountCharacters(text, 0, start, startChars) ||
        !CountCharacters(text, start, length, lengthChars))
        return false;
    // Assigned only after both counts succeed, so on failure the caller still holds its byte
    // values.
    start = startChars;
    length = lengthChars;
    return true;
}

// Only the low byte is tested, so higher bits such as 0x8000 pass through for OldWorkspacePOSName
// to interpret. The codes accepted here are the ones that function has names for.
bool IsPOSType(std::uint32_t type) {
    const std::uint32_t low = type & 0xFF;
    return (low >= 1 && low <= 6) || (low >= 65 && low <= 69) || low == 129;
}

}  // namespace

// Replaces one byte by one byte, so offsets and lengths in the folded text stay as they were. The
// result is below 128 for any input.
std::uint8_t FoldOldWorkspaceByte(std::uint8_t byte) {
    if (byte < 128) return byte;
    struct Range {
        std::uint8_t first, last, code;
    };
    // The ranges do not overlap, so their order has no effect. Byte 200 falls in {200, 204, 69}
    // and gives 69.
    static constexpr Range kFolds[] = {
        {145, 146, 39},  {160, 160, 32},  {161, 161, 33},  {162, 162, 99},  {166, 166, 124},
        {168, 168, 34},  {171, 171, 60},  {172, 173, 45},  {175, 175, 45},  {177, 177, 43},
        {178, 178, 50},  {179, 179, 51},  {180, 180, 96},  {183, 183, 46},  {184, 184, 44},
        {185, 185, 49},  {187, 187, 62},  {191, 191, 63},  {192, 198, 65},  {199, 199, 67},
        {200, 204, 69},  {205, 207, 73},  {208, 208, 68},  {209, 209, 78},  {210, 214, 79},
        {215, 215, 120}, {216, 216, 48},  {217, 220, 85},  {221, 221, 89},  {223, 223, 66},
        {224, 230, 97},  {231, 231, 99},  {232, 235, 101}, {236, 239, 105}, {240, 240, 111},
        {241, 241, 110}, {242, 246, 111}, {247, 247, 47},  {248, 248, 48},  {249, 252, 117},
        {253, 253, 121}, {255, 255, 121},
    };
    for (const Range& range : kFolds)
        if (byte >= range.first && byte <= range.last) return range.code;
    // Bytes of 128 and above that no range covers, such as 130, share this one code.
    return 94;
}

// Drops the state of the previous file first; nothing is read from the new one until
// OpenForReading.
void OldWorkspaceFile::Attach(std::FILE* file, const char* name) {
    Close();
    file_ = file;
    name_ = name ? name : "";
}

// Starts afresh on the attached file and leaves the reader inside the root group with section_ at
// kRoot, which the option, dictionary and sentence calls need. Gaps that can be lived with are
// collected in incomplete and reported at the end, while a bad flag or version returns at once
// with the rest of the header unread.
int OldWorkspaceFile::OpenForReading() {
    Close();
    handle_ = RecordFileOpenReader(file_, name_.c_str());
    if (RecordFileCurrentTag(*handle_) != kOldWorkspaceFileKind) {
        Close();
        throw WorkspaceError(kOldWorkspaceWrongKind);
    }
    RecordFileEnterGroup(*handle_, kRootTags);
    section_ = kRoot;
    header_ = Header{};
    bool incomplete = false;
    RecordFileHandle& h = *handle_;
    if (RecordFileSeekTag(h, 1001)) {
        const std::uint32_t version = RecordFileReadValue(h);
        if (version > 0xFFFF) incomplete = true;
        // Versions outside 1..6 are kept as 0; only one above 65535 also marks the header
        // incomplete, so 7 gives 0 without a complaint.
        header_.version = version >= 1 && version <= 6 ? version : 0;
    }
    if (RecordFileSeekTag(h, 1009)) {
        header_.flag1009 = RecordFileReadValue(h);
        if (header_.flag1009 > 1) return kOldWorkspaceBadFlag;
    }
    if (!RecordFileSeekTag(h, 1002)) throw CorruptFile(name_.c_str());
    if (RecordFileReadValue(h) != 2) return kOldWorkspaceBadVersion;
    // Without tag 1010 the text is variant 3, whose source ReadSentence folds to ASCII; with it
    // the bytes stay as stored.
    header_.textVariant = 3;
    if (RecordFileSeekTag(h, 1010)) {
        if (RecordFileReadValue(h) != 2) throw CorruptFile(name_.c_str());
        header_.textVariant = 2;
    }
    // One missing total is enough to clear hasTotals, and GetSentence then answers
    // kOldWorkspacePastTotals for sentences that would otherwise be fine.
    auto total = [&](std::uint32_t tag, std::uint32_t& value) {
        if (RecordFileSeekTag(h, tag)) {
            value = RecordFileReadValue(h);
        } else {
            value = 0xFFFFFFFF;
            header_.hasTotals = false;
            incomplete = true;
        }
    };
    total(1003, header_.sourceTotal);
    total(1004, header_.translationTotal);
    if (RecordFileSeekTag(h, 1013)) header_.wordCount = RecordFileReadValue(h);
    // ReadWordSource reads an entry into 128 bytes, which is 64 words of two bytes. A larger count
    // must therefore keep word sources from being read at all.
    if (header_.wordCount > 64) {
        incomplete = true;
        header_.readsWordSources = false;
    }
    if (RecordFileSeekTag(h, 1014)) {
        header_.has1014 = true;
        // The value is read and discarded; only the presence of the tag is kept.
        RecordFileReadValue(h);
    }
    return incomplete ? kOldWorkspaceIncomplete : kOldWorkspaceOK;
}

// Relies on the numeric order of Section: deeper sections have larger values, and each turn of the
// loop steps one level outwards. Going from kWordSources to kRoot passes through kSentences and
// leaves three groups in all. A target at or above the current section changes nothing.
void OldWorkspaceFile::LeaveTo(Section target) {
    while (section_ > target) {
        switch (section_) {
            case kWordSources:
            case kPOSSettings:
                RecordFileLeaveGroup(*handle_);
                section_ = kSentences;
                break;
            case kSentences:
                // In kSentences two groups are open, the current sentence and the list around it,
                // so both have to be left.
                RecordFileLeaveGroup(*handle_);  // the sentence
                RecordFileLeaveGroup(*handle_);  // the list
                sentencesLeft_ = 0;
                section_ = kRoot;
                break;
            case kDictionaries:
                RecordFileLeaveGroup(*handle_);
                dictionariesLeft_ = 0;
                dictionariesDone_ = true;
                // KnownDictionaryID searches by halving and needs sorted ids. Sorting waits until
                // the list is closed because entries are still being appended before that.
                std::sort(dictionaryItems_.begin(), dictionaryItems_.end());
                section_ = kRoot;
                break;
            default:
                RecordFileLeaveGroup(*handle_);
                section_ = kClosed;
                break;
        }
    }
}

// Resets the flags that guard the cached items, so stale options or words cannot be taken for
// those of the next file. file_ and name_ stay, which lets OpenForReading start again on the same
// file.
void OldWorkspaceFile::Close() {
    handle_.reset();
    section_ = kClosed;
    header_ = Header{};
    optionsRead_ = false;
    dictionariesEntered_ = dictionariesDone_ = false;
    dictionaryItems_.clear();
    dictionariesLeft_ = 0;
    sentencesEntered_ = false;
    sentencesLeft_ = 0;
    sentence_ = Sentence{};
    wordSourcesEntered_ = posSettingsEntered_ = false;
    wordSourcesLeft_ = posSettingsLeft_ = 0;
}

std::string OldWorkspaceFile::ReadBlob(std::uint32_t maximum) {
    // An empty block returns before any data read.
    const std::uint32_t length = RecordFileReadBlockLength(*handle_);
    if (length == 0) return {};
    if (length > maximum) {
        RecordFileReadBlockData(*handle_, nullptr);
        return {};
    }
    std::string bytes(length, '\0');
    RecordFileReadBlockData(*handle_, bytes.data());
    // Cuts at the first zero byte: a block holding 'a', 'b', 0, 'c' yields two bytes. The text
    // sums and the range checks later use this shortened length.
    if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

// ---- options

void OldWorkspaceFile::ReadOptions() {
    // Set before the section check, so the options are looked for once. If the reader has already
    // moved on, the slots stay kAbsent.
    optionsRead_ = true;
    for (std::size_t i = 0; i < kOptionSlots; ++i) options_[i] = {kOptionLimits[i].id, kAbsent, 0};
    if (section_ != kRoot || !RecordFileSeekTag(*handle_, 1005 + H)) return;
    RecordFileEnterGroup(*handle_, kOptionTags);
    // The options group is entered and left within this call, so section_ remains kRoot and the
    // dictionary list can be sought next.
    for (std::size_t i = 0; i < kOptionSlots; ++i) {
        const OptionLimits& limits = kOptionLimits[i];
        if (!RecordFileSeekTag(*handle_, limits.tag)) continue;
        const std::uint32_t value = RecordFileReadValue(*handle_);
        OptionSlot& slot = options_[i];
        // Applies to booleans and ranges alike: the value 70000 is refused even for option 104,
        // whose maximum would admit it.
        if (value > 0xFFFF) {
            slot.state = kRefused;
            slot.value = limits.fallback;
        } else if (limits.boolean) {
            slot.state = kValid;
            // Any nonzero value up to 65535 is stored as 1.
            slot.value = value != 0 ? 1 : 0;
        } else if (value >= limits.minimum && value <= limits.maximum) {
            slot.state = kValid;
            slot.value = value;
        } else {
            slot.state = kRefused;
            slot.value = limits.fallback;
        }
    }
    RecordFileLeaveGroup(*handle_);
}

// An unknown id gives kAbsent with kOldWorkspaceOK, so the caller must look at state; value is
// left untouched unless state is kValid.
int OldWorkspaceFile::GetOption(std::uint16_t optionID, int& state, std::uint32_t& value) {
    if (!optionsRead_) ReadOptions();
    state = kAbsent;
    for (const OptionSlot& slot : options_) {
        if (slot.id != optionID) continue;
        state = slot.state;
        if (slot.state == kValid) value = slot.value;
        return kOldWorkspaceOK;
    }
    return kOldWorkspaceOK;
}

// ---- dictionaries

void OldWorkspaceFile::ReadDictionaryEntry() {
    RecordFileHandle& h = *handle_;
    RecordFileEnterGroup(h, kDictionaryTags);
    // Cleared first, so an entry that fails the test below stays at kind 0, the mark of a dropped
    // entry.
    entry_ = DictionaryEntry{};
    entryIDTooLarge_ = false;
    const std::uint32_t kind = RecordFileSeekTag(h, 2001) ? RecordFileReadValue(h) : 0;
    std::uint32_t use = RecordFileSeekTag(h, 2002) ? RecordFileReadValue(h) : 1;
    // Uses above 2 are treated like a missing one and become 1.
    if (use > 2) use = 1;
    const std::uint32_t id = RecordFileSeekTag(h, 2003) ? RecordFileReadValue(h) : 0;
    const auto id16 = static_cast<std::uint16_t>(id);
    // The first entry with a given id wins and later ones are dropped. Id 0 is exempt, so several
    // entries may carry it. The comparison uses the low 16 bits: 65541 collides with 5.
    const bool listed =
        id16 != 0 && std::any_of(dictionaryItems_.begin(), dictionaryItems_.end(),
                                 [&](const auto& item) { return item.first == id16; });
    if (kind >= 1 && kind <= 4 && !listed) {
        entry_.kind = kind;
        entry_.use = use;
        entry_.id = id16;
        // The entry is still loaded and its shortened id recorded, but GetDictionaryEntry will
        // answer kOldWorkspaceIncomplete for it.
        entryIDTooLarge_ = id > 0xFFFF;
        dictionaryItems_.emplace_back(id16, use);
        if (RecordFileSeekTag(h, 2004 + H)) entry_.name = ReadBlob();
        if (RecordFileSeekTag(h, 2005 + H)) entry_.japaneseName = ReadBlob();
        if (RecordFileSeekTag(h, 2006 + H)) entry_.extra = ReadBlob(0xFFFF);
    }
    RecordFileLeaveGroup(h);
}

// The first call at kRoot enters the list and loads its first entry; later calls just report what
// remains. The loaded entry is included, and so are dropped ones, so a caller can pair the count
// with that many NextDictionary calls.
int OldWorkspaceFile::GetDictionaryCount(std::uint32_t& count) {
    count = 0;
    // Options precede the dictionary list in the file, so they are cached now, before the cursor
    // passes them.
    if (!optionsRead_) ReadOptions();
    if (!dictionariesEntered_ && section_ == kRoot) {
        dictionariesEntered_ = true;
        if (RecordFileSeekTag(*handle_, 1007 + H)) {
            RecordFileEnterList(*handle_);
            section_ = kDictionaries;
            dictionariesLeft_ = RecordFileRemainingItems(*handle_);
            if (dictionariesLeft_ > 0)
                ReadDictionaryEntry();
            else
                LeaveTo(kRoot);
        } else {
            dictionariesDone_ = true;
        }
    }
    if (section_ == kDictionaries) count = dictionariesLeft_;
    return kOldWorkspaceOK;
}

int OldWorkspaceFile::GetDictionaryEntry(DictionaryEntry& entry) {
    if (section_ != kDictionaries || dictionariesLeft_ == 0) return kOldWorkspaceIncomplete;
    // Copied before the checks, so the caller gets the fields even along with
    // kOldWorkspaceIncomplete.
    entry = entry_;
    if (entry_.kind == 0 || entryIDTooLarge_) return kOldWorkspaceIncomplete;
    // Kind 3 may come without a name. Kinds 1, 2 and 4 need one, and kind 2 needs the Japanese
    // name too.
    if (entry_.kind != 3 && entry_.name.empty()) return kOldWorkspaceIncomplete;
    if (entry_.kind == 2 && entry_.japaneseName.empty()) return kOldWorkspaceIncomplete;
    return kOldWorkspaceOK;
}

int OldWorkspaceFile::NextDictionary() {
    if (section_ != kDictionaries) return kOldWorkspaceOK;
    // The count cannot wrap below zero, because an empty list is left as soon as it is entered and
    // section_ is then no longer kDictionaries.
    if (--dictionariesLeft_ > 0)
        ReadDictionaryEntry();
    else
        LeaveTo(kRoot);
    return kOldWorkspaceOK;
}

// Reads the remaining entries for their ids alone: word sources are checked against the complete
// list, even if the caller never asked for a dictionary.
void OldWorkspaceFile::ReadAllDictionaries() {
    std::uint32_t count = 0;
    GetDictionaryCount(count);
    while (section_ == kDictionaries) NextDictionary();
}

// The sign is ignored, so -5 finds dictionary 5. The 0 in the search pair is a filler, as the
// comparison looks at the id only. Valid once LeaveTo has sorted dictionaryItems_.
bool OldWorkspaceFile::KnownDictionaryID(std::int32_t id) const {
    const auto magnitude = static_cast<std::uint32_t>(std::abs(id));
    if (magnitude > 0xFFFF) return false;
    return std::binary_search(
        dictionaryItems_.begin(), dictionaryItems_.end(),
        std::pair<std::uint16_t, std::uint32_t>(static_cast<std::uint16_t>(magnitude), 0),
        [](const auto& a, const auto& b) { return a.first < b.first; });
}

// ---- sentences

void OldWorkspaceFile::ReadSentence() {
    RecordFileHandle& h = *handle_;
    // This group stays open after the call, since the word sources and part-of-speech settings lie
    // inside it; LeaveTo or NextSentence closes it.
    RecordFileEnterGroup(h, kSentenceTags);
    sentence_ = Sentence{};
    wordSourcesEntered_ = false;
    wordSourcesLeft_ = 0;
    posSettingsEntered_ = false;
    posSettingsLeft_ = 0;
    sentence_.state = (RecordFileSeekTag(h, 3001) ? RecordFileReadValue(h) : 0) & 15;
    // After masking to 0..15, states 8 to 15 are taken as having no texts, and the sentence's
    // blocks are not looked for.
    if (sentence_.state > 7) return;
    const bool hasSource = RecordFileSeekTag(h, 3002 + H);
    if (hasSource) sentence_.source = ReadBlob();
    const bool hasTranslation = RecordFileSeekTag(h, 3003 + H);
    if (hasTranslation) sentence_.translation = ReadBlob();
    if (!hasSource || !hasTranslation) return;
    // Both blocks must be present, though either may be empty. A sentence with just one of them
    // adds nothing to the sums.
    sentence_.hasTexts = true;
    header_.sourceSum += sentence_.source.size();
    header_.translationSum += sentence_.translation.size();
    // Only the source is folded; the translation keeps its bytes. A folded source has no lead
    // bytes left, so its character offsets equal its byte offsets.
    if (header_.textVariant == 3) {
        for (char& byte : sentence_.source) {
            const auto folded =
                static_cast<char>(FoldOldWorkspaceByte(static_cast<std::uint8_t>(byte)));
            if (folded != byte) sentence_.folded = true;
            byte = folded;
        }
    }
}

// Moves past any dictionaries not yet read, then enters the sentence list and loads the first
// sentence. GetSentence and NextSentence do nothing useful until this has been called.
int OldWorkspaceFile::GetSentenceCount(std::uint32_t& count) {
    count = 0;
    if (!dictionariesDone_) ReadAllDictionaries();
    if (!sentencesEntered_ && section_ == kRoot) {
        sentencesEntered_ = true;
        if (RecordFileSeekTag(*handle_, 1008 + H)) {
            RecordFileEnterList(*handle_);
            sentencesLeft_ = RecordFileRemainingItems(*handle_);
            if (sentencesLeft_ > 0) {
                section_ = kSentences;
                ReadSentence();
            } else {
                // section_ is still kRoot here because no sentence group was opened. Only the list
                // is left by hand; LeaveTo from kSentences would leave one group too many.
                RecordFileLeaveGroup(*handle_);
                LeaveTo(kClosed);
            }
        } else {
            LeaveTo(kClosed);
        }
    }
    if (section_ >= kSentences) count = sentencesLeft_;
    return kOldWorkspaceOK;
}

int OldWorkspaceFile::GetSentence(std::uint32_t& state, std::string& source,
                                  std::string& translation) {
    if (section_ < kSentences) return kOldWorkspaceIncomplete;
    state = sentence_.state;
    source = sentence_.source;
    translation = sentence_.translation;
    if (!sentence_.hasTexts) return kOldWorkspaceIncomplete;
    // Folding is reported ahead of the totals, so a sentence with both conditions gives
    // kOldWorkspaceFoldedText. The outputs are already filled in either case.
    if (header_.textVariant == 3 && sentence_.folded) return kOldWorkspaceFoldedText;
    // The sums run over the sentences read so far. With a source total of 100 and sources of 60
    // and 50 bytes, the first sentence passes and the second, at 110, does not.
    if (!header_.hasTotals || header_.sourceSum > header_.sourceTotal ||
        header_.translationSum > header_.translationTotal)
        return kOldWorkspacePastTotals;
    return kOldWorkspaceOK;
}

int OldWorkspaceFile::NextSentence() {
    if (section_ < kSentences) return kOldWorkspaceOK;
    // Closes a word-source or settings list left open, so that the next call leaves the sentence
    // itself.
    LeaveTo(kSentences);
    RecordFileLeaveGroup(*handle_);  // the sentence
    if (--sentencesLeft_ > 0) {
        ReadSentence();
    } else {
        RecordFileLeaveGroup(*handle_);  // the list
        // Set directly because the sentence and the list have just been left; calling LeaveTo from
        // kSentences would leave them again.
        section_ = kRoot;
        LeaveTo(kClosed);
    }
    return kOldWorkspaceOK;
}

// ---- word sources

void OldWorkspaceFile::ReadWordSource() {
    const std::uint32_t length = RecordFileReadBlockLength(*handle_);
    // The length must match the header's word count exactly. On a mismatch words_ keeps the
    // previous entry's values, and GetWordSource refuses them because of this flag.
    wordSourceValid_ = length == 2 * header_.wordCount;
    if (!wordSourceValid_) {
        RecordFileReadBlockData(*handle_, nullptr);
        return;
    }
    std::uint8_t bytes[128];
    std::copy(std::begin(kDefaultWordSource), std::end(kDefaultWordSource), bytes);
    if (length > 0) RecordFileReadBlockData(*handle_, bytes);
    // Takes the first nine words only. With a word count of 12, 24 bytes are read and the last six
    // go unused.
    for (std::size_t i = 0; i < words_.size(); ++i)
        words_[i] = static_cast<std::uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    auto id = static_cast<std::int16_t>(words_[4]);
    const int magnitude = std::abs(static_cast<int>(id));
    // Ids 2 and 3 are renumbered to 30001 with their sign kept, so -3 becomes -30001. Ids 1, 998,
    // 999 and 30001 are accepted without a look at the dictionary list; others must appear in it.
    if (magnitude == 2 || magnitude == 3) {
        words_[4] = static_cast<std::uint16_t>(id > 0 ? 30001 : -30001);
    } else if (magnitude != 1 && magnitude != 998 && magnitude != 999 && magnitude != 30001) {
        wordSourceValid_ = KnownDictionaryID(id);
    }
}

// Enters the list once per sentence. After it has been passed, or when the header's word count
// ruled word sources out, the count is 0.
int OldWorkspaceFile::GetWordSourceCount(std::uint32_t& count) {
    count = 0;
    if (section_ < kSentences) return kOldWorkspaceOK;
    if (!wordSourcesEntered_ && section_ == kSentences) {
        wordSourcesEntered_ = true;
        if (header_.readsWordSources && RecordFileSeekTag(*handle_, 3009 + H)) {
            RecordFileEnterList(*handle_);
            section_ = kWordSources;
            wordSourcesLeft_ = RecordFileRemainingItems(*handle_);
            if (wordSourcesLeft_ > 0)
                ReadWordSource();
            else
                LeaveTo(kSentences);
        }
    }
    if (section_ == kWordSources) count = wordSourcesLeft_;
    return kOldWorkspaceOK;
}

int OldWorkspaceFile::NextWordSource() {
    if (section_ != kWordSources) return kOldWorkspaceOK;
    if (--wordSourcesLeft_ > 0)
        ReadWordSource();
    else
        LeaveTo(kSentences);
    return kOldWorkspaceOK;
}

int OldWorkspaceFile::GetWordSource(WordSource& source, bool inCharacters) {
    if (section_ != kWordSources || !wordSourceValid_ || !sentence_.hasTexts)
        return kOldWorkspaceIncomplete;
    source.sourceStart = words_[0];
    source.sourceLength = words_[1];
    source.translationStart = words_[2];
    source.translationLength = words_[3];
    source.dictID = static_cast<std::int16_t>(words_[4]);
    source.targetPOS = words_[5];
    source.dictWordLen = words_[6];
    source.sourcePOS = words_[7];
    source.unused = words_[8];
    // The conversion uses the texts held in sentence_, so it applies to the current sentence. On
    // kOldWorkspaceBadOffset one pair may already be in characters while the other is still in
    // bytes.
    if (inCharacters &&
        (!ToCharacters(sentence_.source, source.sourceStart, source.sourceLength) ||
         !ToCharacters(sentence_.translation, source.translationStart, source.translationLength)))
        return kOldWorkspaceBadOffset;
    return kOldWorkspaceOK;
}

// ---- part-of-speech settings

void OldWorkspaceFile::ReadPOSSetting() {
    RecordFileHandle& h = *handle_;
    RecordFileEnterGroup(h, kPOSTags);
    posSetting_ = POSSetting{};
    posSettingValid_ = true;
    // A missing field marks the setting invalid but the other fields are still read, and the group
    // is left in any case, so the next setting can be entered.
    auto read = [&](std::uint32_t tag, std::uint32_t& value) {
        if (!RecordFileSeekTag(h, tag)) {
            posSettingValid_ = false;
            return;
        }
        value = RecordFileReadValue(h);
        if (value > 0xFFFF) posSettingValid_ = false;
    };
    read(5001, posSetting_.type);
    read(5002, posSetting_.start);
    read(5003, posSetting_.end);
    RecordFileLeaveGroup(h);
    // Offsets are still bytes here. The end may equal the source size, and an empty range is
    // refused, which also keeps end - start from going below zero in GetPOSSetting.
    posSettingValid_ = posSettingValid_ && IsPOSType(posSetting_.type) &&
                       posSetting_.start < posSetting_.end &&
                       posSetting_.end <= sentence_.source.size();
}

int OldWorkspaceFile::GetPOSSettingCount(std::uint32_t& count) {
    count = 0;
    if (section_ < kSentences) return kOldWorkspaceOK;
    // The settings are sought at sentence level, so an unfinished word-source list has to be
    // closed first.
    if (section_ == kWordSources) LeaveTo(kSentences);
    if (!posSettingsEntered_ && section_ == kSentences) {
        posSettingsEntered_ = true;
        // Keeps GetWordSourceCount from seeking 3009 once the cursor has gone beyond it.
        wordSourcesEntered_ = true;  // passed
        if (RecordFileSeekTag(*handle_, 3006 + H)) {
            RecordFileEnterList(*handle_);
            section_ = kPOSSettings;
            posSettingsLeft_ = RecordFileRemainingItems(*handle_);
            if (posSettingsLeft_ > 0)
                ReadPOSSetting();
            else
                LeaveTo(kSentences);
        }
    }
    if (section_ == kPOSSettings) count = posSettingsLeft_;
    return kOldWorkspaceOK;
}

int OldWorkspaceFile::NextPOSSetting() {
    if (section_ != kPOSSettings) return kOldWorkspaceOK;
    if (--posSettingsLeft_ > 0)
        ReadPOSSetting();
    else
        LeaveTo(kSentences);
    return kOldWorkspaceOK;
}

int OldWorkspaceFile::GetPOSSetting(POSSetting& setting, bool inCharacters) {
    if (section_ != kPOSSettings || !posSettingValid_ || !sentence_.hasTexts)
        return kOldWorkspaceIncomplete;
    setting = posSetting_;
    if (inCharacters) {
        // Converted as start and length, then turned back into an end. In the bytes 82 A0 82 A2
        // 41, the range 2..5 has length 3; start becomes 1, length 2 and end 3.
        std::uint32_t length = setting.end - setting.start;
        if (!ToCharacters(sentence_.source, setting.start, length)) return kOldWorkspaceBadOffset;
        setting.end = setting.start + length;
    }
    return kOldWorkspaceOK;
}
