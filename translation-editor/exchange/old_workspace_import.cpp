/*
 * Turns an older workspace into sentence records and into preferences for the new document. The
 * constructor opens the file and reads options and dictionaries straight away, because they
 * precede the sentences; the caller then repeats AtEnd, ReadSentence and NextSentence. Old
 * dictionary ids are resolved through positions_ to a name and then to an id in the caller's
 * NameToIDTable. Problems that can be passed over are logged in English and Japanese for
 * TakeLogLines, others are thrown.
 */
#include "translation-editor/exchange/old_workspace_import.h"

#include <algorithm>
#include <cstdlib>

#include "framework/ansi_text.h"
#include "framework/document-model/name_to_id_table.h"
#include "framework/hresult_throw.h"
#include "framework/preference_names.h"
#include "framework/style_templates.h"
#include "framework/translation_preferences_ref.h"
#include "platform/win32/codepage.h"

namespace {

// OldWorkspaceFile renumbers word-source ids 2 and 3 to this one, so a single entry under it
// serves all three.
constexpr std::uint16_t kSystemDictionaryID = 30001;
constexpr std::uint32_t kSystemDictionaryKind = 3;

// The first name in the list that the preferences recognise as a system dictionary, or an empty
// string; ApplyToPreferences treats the latter as an error.
std::u16string SystemDictionaryName(const TranslationPreferencesRef& style) {
    for (const std::u16string& name : style.GetDictionaryList())
        if (style.IsSystemDictionaryName(name)) return name;
    return {};
}

}  // namespace

std::u16string ShiftJISToWString(std::string_view text) {
    try {
        // The strict conversion throws on bytes that are not valid Shift-JIS. The whole text is
        // then converted again by AnsiToWide, so one string is never a mix of both.
        return MultiByteToWide(kShiftJISCodePage, text, InvalidText::Strict);
    } catch (const TextConversionError&) {
        return AnsiToWide(text);
    }
}

std::u16string OldWorkspacePOSName(std::uint32_t type) {
    // Tested before the low byte, so 0x8001 is Untranslated rather than Noun. Without this bit the
    // other high bits are ignored: 0x0101 is still Noun. Unknown codes give an empty name, which
    // ReadPOSSettings takes as an error.
    if ((type & 0x8000) != 0) return u"Untranslated";
    switch (type & 0xFF) {
        case 1:
            return u"Noun";
        case 2:
            return u"Verb";
        case 3:
            return u"Adjective";
        case 4:
            return u"Adverb";
        case 5:
            return u"Auxiliary";
        case 6:
            return u"Conjunction";
        case 65:
            return u"Noun Phrase";
        case 66:
            return u"Verb Phrase";
        case 67:
            return u"Prepositional Phrase";
        case 68:
            return u"Adjective Phrase";
        case 69:
            return u"Adverb Phrase";
        case 129:
            return u"Group";
        default:
            return {};
    }
}

// Keyed by old option id; ids without a row, such as 5 or 104, are not imported. The old values in
// a row must be ascending and at least one must be present, because MapOldOptionValue takes the
// first that is large enough. UseLearning is inverted: old 0 becomes "1".
const std::map<std::uint16_t, OldOptionRow>& OldWorkspaceOptionTable() {
    static const std::map<std::uint16_t, OldOptionRow> table{
        {1, {u"ProperNouns", {{11, u"English"}, {12, u"Japanese"}, {13, u"JapEng"}}}},
        {2, {u"ShowArts", {{0, u"0"}, {1, u"1"}}}},
        {3, {u"Politeness", {{21, u"Da"}, {22, u"Desu"}, {23, u"Dearu"}}}},
        // Read as a flag (0 or 1), written by older files as 31 or 32 too.
        {4, {u"TransDialog", {{0, u"0"}, {1, u"1"}, {31, u"0"}, {32, u"1"}}}},
        {6, {u"UseLearning", {{0, u"1"}, {1, u"0"}}}},
        {7, {u"LearningStrength", {{8, u"Weak"}, {20, u"Normal"}, {50, u"Strong"}}}},
        {8, {u"HonorPriority", {{0, u"0"}, {1, u"1"}}}},
        {10,
         {u"TheyTransType", {{41, u"Any"}, {42, u"Human"}, {43, u"NonHuman"}, {44, u"Combined"}}}},
        {11, {u"InputTextDomainType", {{61, u"General"}, {62, u"Technical"}}}},
        {12, {u"DigitTranslation", {{1, u"ASCII"}, {2, u"DBCS"}}}},
        {13, {u"TranslationOfYou", {{0, u"Remove"}, {1, u"Include"}}}},
        {102,
         {u"TranslationSpeed",
          {{0, u"Best"}, {25, u"Better"}, {50, u"Balanced"}, {75, u"Faster"}, {100, u"Fastest"}}}},
        {105, {u"SGML", {{0, u"0"}, {1, u"1"}}}},
        {106, {u"HTML", {{0, u"0"}, {1, u"1"}}}},
    };
    return table;
}

// Picks the first listed value not below the given one, or the last if all are smaller. For
// LearningStrength, 8 gives Weak, 9 to 20 Normal, and 21 or more Strong, including 100.
std::u16string_view MapOldOptionValue(const OldOptionRow& row, std::uint32_t value) {
    for (const auto& [old, preference] : row.values)
        if (old >= value) return preference;
    return row.values.back().second;
}

ZTEJ40WorkspaceReader::ZTEJ40WorkspaceReader(const std::string& path, IUnknown* style,
                                             bool japaneseNames) {
    path_.SetPath(path.c_str());
    file_ = OpenFileResolvingShortcut(path_.Path().c_str(), "rb");
    reader_.Attach(file_.get(), path_.Path().c_str());
    const int opened = reader_.OpenForReading();
    // An incomplete header is accepted and reading goes on. A wrong file kind or damaged framing
    // has already thrown inside OpenForReading.
    if (opened == kOldWorkspaceBadFlag || opened == kOldWorkspaceBadVersion)
        throw WorkspaceReaderException(opened);
    ReadHeader(style, japaneseNames);
}

void ZTEJ40WorkspaceReader::ReadHeader(IUnknown* style, bool japaneseNames) {
    systemDictionary_ = SystemDictionaryName(TranslationPreferencesRef(style));
    for (const auto& [id, row] : OldWorkspaceOptionTable()) {
        int state = OldWorkspaceFile::kAbsent;
        std::uint32_t value = 0;
        if (const int code = reader_.GetOption(id, state, value); code != kOldWorkspaceOK)
            throw WorkspaceReaderException(code);
        // Absent and refused options are left out, so ApplyToPreferences leaves those preferences
        // as they are in the clone.
        if (state == OldWorkspaceFile::kValid) options_.emplace_back(id, value);
    }
    // Added before the file's own entries, so id 30001 resolves even if the file does not list it,
    // and the system dictionary heads the list written to the preferences.
    styleDictionaries_.push_back({u"", kSystemDictionaryID, kSystemDictionaryKind});
    std::uint32_t count = 0;
    // The count is taken once and paired with one NextDictionary per turn. After the last one the
    // reader has closed the list.
    reader_.GetDictionaryCount(count);
    for (; count > 0; --count) {
        OldWorkspaceFile::DictionaryEntry entry;
        reader_.GetDictionaryEntry(entry);  // a dropped entry has kind 0
        reader_.NextDictionary();
        // Use 0 is left out, use 2 goes to knownDictionaries_, and use 1 to styleDictionaries_,
        // the only list that ApplyToPreferences writes.
        if (entry.kind == 0 || entry.use == 0) continue;
        const std::string& shown =
            japaneseNames && !entry.japaneseName.empty() ? entry.japaneseName : entry.name;
        Dictionary dictionary{entry.kind == kSystemDictionaryKind
                                  ? systemDictionary_
                                  : ShiftJISToWString(PathToFileURL(shown)),
                              entry.id, entry.kind};
        (entry.use == 2 ? knownDictionaries_ : styleDictionaries_).push_back(std::move(dictionary));
    }
    // Numbers both lists in one run, known ones first: with two known and three style dictionaries
    // the positions are 0..1 and 2..4. ReadWordSources undoes this by subtracting the size of the
    // first list, so neither list may change afterwards. For a repeated id the first position
    // stays.
    std::size_t position = 0;
    for (const auto* list : {&knownDictionaries_, &styleDictionaries_})
        for (const Dictionary& dictionary : *list)
            positions_.try_emplace(dictionary.id, position++);
}

// Works on a clone and returns it, so the preferences of the given style are not changed.
ComPtr<ITranslationPreferences2> ZTEJ40WorkspaceReader::ApplyToPreferences(IUnknown* style) {
    const TranslationPreferencesRef given(style);
    if (!given.Preferences()) throw HResultError(E_NOINTERFACE);
    ComPtr<IDispatch> copy;
    ThrowIfFailed(given.Preferences()->Clone(copy.put()));
    ComPtr<ITranslationPreferences2> clone = copy.As<ITranslationPreferences2>();
    if (!clone) throw HResultError(E_NOINTERFACE);
    const TranslationPreferencesRef preferences(clone.get());
    const std::u16string system = SystemDictionaryName(preferences);
    if (system.empty()) throw NoSystemDictionaryInPreferences();
    // Blanks the cloned list up to its first empty entry. Otherwise a shorter new list would keep
    // the old tail: five old and three new dictionaries would leave entries 3 and 4 behind.
    for (std::size_t n = 0;; ++n) {
        const std::u16string name = IndexedPreferenceName(kDictionaryListPrefix, n);
        if (preferences.GetPreferenceOrEmpty(name).empty()) break;
        preferences.SetPreference(name, u"");
    }
    for (std::size_t b = 0; b < styleDictionaries_.size(); ++b) {
        const Dictionary& dictionary = styleDictionaries_[b];
        if (dictionary.kind < 1 || dictionary.kind > 4) continue;
        // A system dictionary takes the name found in these preferences, not the one stored when
        // the file was read.
        preferences.SetPreference(
            IndexedPreferenceName(kDictionaryListPrefix, b),
            dictionary.kind == kSystemDictionaryKind ? system : dictionary.name);
    }
    const auto& table = OldWorkspaceOptionTable();
    for (const auto& [id, value] : options_) {
        // at() finds a row because options_ was filled by walking the same table.
        const OldOptionRow& row = table.at(id);
        preferences.SetPreference(row.preference, MapOldOptionValue(row, value));
    }
    return clone;
}

// Also brings the reader to the sentences: the first call skips what is left before them and loads
// the first one. Without it ReadSentence would find no sentence and return false.
bool ZTEJ40WorkspaceReader::AtEnd() {
    std::uint32_t count = 0;
    reader_.GetSentenceCount(count);
    return count == 0;
}

void ZTEJ40WorkspaceReader::NextSentence() { reader_.NextSentence(); }

void ZTEJ40WorkspaceReader::Log(std::u16string_view english, std::u16string_view japanese) {
    log_.push_back({std::u16string(english), std::u16string(japanese)});
}

// For conditions that tend to recur from sentence to sentence. The codes stay remembered after
// TakeLogLines, so each is logged once per reader.
void ZTEJ40WorkspaceReader::LogOnce(int code, std::u16string_view english,
                                    std::u16string_view japanese) {
    if (loggedCodes_.insert(code).second) Log(english, japanese);
}

std::vector<ImportLogLine> ZTEJ40WorkspaceReader::TakeLogLines() { return std::exchange(log_, {}); }

// Returns false, with an empty record, for a sentence without texts. It does not advance the
// reader either way; the caller goes on with NextSentence.
bool ZTEJ40WorkspaceReader::ReadSentence(SentenceTransferRecord& record, std::uint32_t& state,
                                         NameToIDTable& table) {
    record = SentenceTransferRecord{};
    std::string source, translation;
    switch (const int code = reader_.GetSentence(state, source, translation)) {
        case kOldWorkspaceOK:
            break;
        case kOldWorkspaceIncomplete:
            Log(u"Ignoring a sentence without text in the older workspace.",
                u"テキストのない文を無視しました。");
            return false;
        // The texts are there: these say how far to trust them.
        case kOldWorkspacePastTotals:
            LogOnce(code, u"The older workspace's text totals do not match its sentences.",
                    u"ワークスペースの文字数が文と一致しません。");
            break;
        case kOldWorkspaceFoldedText:
            LogOnce(code,
                    u"Characters of the older workspace's source text were replaced by ASCII.",
                    u"原文の文字の一部をASCII文字に置き換えました。");
            break;
        default:
            throw WorkspaceReaderException(code);
    }
    record.sourceText = ShiftJISToWString(source);
    record.translationText = ShiftJISToWString(translation);
    // Word sources must come before the settings, because asking for the settings makes the reader
    // pass the word-source list.
    ReadWordSources(record, table);
    ReadPOSSettings(record);
    return true;
}

// Stops at the first entry that cannot be used: those already added stay in the record, the rest
// are skipped, and the reader closes the list when it moves on.
void ZTEJ40WorkspaceReader::ReadWordSources(SentenceTransferRecord& record, NameToIDTable& table) {
    std::uint32_t count = 0;
    reader_.GetWordSourceCount(count);
    for (; count > 0; --count, reader_.NextWordSource()) {
        OldWorkspaceFile::WordSource word;
        const bool read = reader_.GetWordSource(word, true) == kOldWorkspaceOK;
        // The reader checked the offsets against the stored bytes; this checks them against the
        // converted texts, which may differ in length. The sums are made in 64 bits so they cannot
        // wrap.
        const bool fits =
            read &&
            std::uint64_t{word.sourceStart} + word.sourceLength <= record.sourceText.size() &&
            std::uint64_t{word.translationStart} + word.translationLength <=
                record.translationText.size();
        // The sign is dropped for the lookup, as the reader does when it checks ids.
        const auto position = positions_.find(static_cast<std::uint16_t>(std::abs(word.dictID)));
        if (!fits || position == positions_.end()) {
            Log(u"Ignoring error reading DictSourceInfo from workspace.",
                u"辞書ソースデータ読み取り時のエラーを無視しました。");
            return;
        }
        const std::size_t at = position->second;
        const Dictionary& dictionary = at < knownDictionaries_.size()
                                           ? knownDictionaries_[at]
                                           : styleDictionaries_[at - knownDictionaries_.size()];
        std::string name;
        WStringToAnsiString(name, dictionary.name);
        std::uint32_t id = 0;
        // A name already in the table keeps its id, so dictionaries with equal names share one. A
        // new id starts at the table's size and climbs past those in use: with ids 0, 1 and 3 the
        // size is 3, which is taken, so 4 is used.
        if (!table.Lookup(name, id)) {
            id = static_cast<std::uint32_t>(table.Size());
            while (table.HasID(id)) ++id;
            table.Append(name, id);
        }
        SharedWordEntry entry;
        entry.sourceRanges = {{static_cast<std::int32_t>(word.sourceStart),
                               static_cast<std::int32_t>(word.sourceLength)}};
        entry.targetRanges = {{static_cast<std::int32_t>(word.translationStart),
                               static_cast<std::int32_t>(word.translationLength)}};
        entry.SetDictID(static_cast<std::int32_t>(id));
        entry.SetDictWordLen(static_cast<std::int32_t>(word.dictWordLen));
        entry.SetSourcePOS(static_cast<std::int32_t>(word.sourcePOS));
        entry.SetTargetPOS(static_cast<std::int32_t>(word.targetPOS));
        record.sharedWordEntries.push_back(std::move(entry));
    }
}

// As with word sources, the first bad setting ends the reading and the earlier ones are kept.
void ZTEJ40WorkspaceReader::ReadPOSSettings(SentenceTransferRecord& record) {
    std::uint32_t count = 0;
    reader_.GetPOSSettingCount(count);
    for (; count > 0; --count, reader_.NextPOSSetting()) {
        OldWorkspaceFile::POSSetting setting;
        const bool read = reader_.GetPOSSetting(setting, true) == kOldWorkspaceOK;
        const std::u16string name = read ? OldWorkspacePOSName(setting.type) : u"";
        // The end is compared with the converted text, as the reader could only check it against
        // the stored bytes.
        if (!read || name.empty() || setting.end > record.sourceText.size() ||
            setting.start >= setting.end) {
            Log(u"Ignoring error reading POSSetting from workspace.",
                u"品詞設定データ読み取り時のエラーを無視しました。");
            return;
        }
        // The record holds start and length instead of an end: 2..5 is stored as 2 and 3.
        record.posSettings.push_back({static_cast<std::int32_t>(setting.start),
                                      static_cast<std::int32_t>(setting.end - setting.start),
                                      name});
    }
}
