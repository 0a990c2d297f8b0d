/*
 * Builds older workspace files as byte strings, writes them to a temporary folder and checks what
 * OldWorkspaceFile and ZTEJ40WorkspaceReader make of them. The helpers nest like the format:
 * values and blobs are joined into bodies, bodies into groups, and File puts the kind in front of
 * the root. The fixture's tests open such a file with the low-level reader and check codes and raw
 * fields. The import tests pass a path and a RecordingStyle to ZTEJ40WorkspaceReader and check the
 * resulting style, sentence records, name table and log lines. Counts give the entries still
 * ahead, so the loops read one entry, step on and expect zero at the end. The last test replaces
 * the handmade bytes with the record-file writer's output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "framework/document-model/name_to_id_table.h"
#include "framework/file_helpers.h"
#include "framework/record_file.h"
#include "platform/com/bstr.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "translation-editor/exchange/exchange_errors.h"
#include "translation-editor/exchange/old_workspace_file.h"
#include "translation-editor/exchange/old_workspace_import.h"

namespace {

// Added to the tag of blobs, groups and lists that carry their length; plain values use the bare
// tag.
constexpr std::uint32_t H = kRecordLengthPrefixed;

// Older workspaces byte by byte: big-endian numbers, groups with their sizes and counts.
std::string U32(std::uint32_t value) {
    // The casts keep the low eight bits of each shifted number, high byte first: 1002 (0x3EA)
    // gives 00 00 03 EA. Zero bytes stay in the string because it is built from four characters,
    // not from a C string.
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}
// The size counts the four bytes of the child count but not itself. One Value child of 8 bytes
// gives size 12 and count 1, 16 bytes in all; no children give size 4 and count 0.
std::string Body(const std::vector<std::string>& children) {
    std::string joined;
    for (const std::string& child : children) joined += child;
    return U32(static_cast<std::uint32_t>(joined.size() + 4)) +
           U32(static_cast<std::uint32_t>(children.size())) + joined;
}
std::string Value(std::uint32_t tag, std::uint32_t value) { return U32(tag) + U32(value); }
// The length is that of the bytes as passed. No terminator or padding is added, so callers that
// want a closing NUL append it themselves.
std::string Blob(std::uint32_t tag, const std::string& bytes) {
    return U32(tag) + U32(static_cast<std::uint32_t>(bytes.size())) + bytes;
}
std::string Group(std::uint32_t tag, const std::vector<std::string>& children) {
    return U32(tag) + Body(children);
}
// The records inside the list have no tags of their own: each is a bare body, and the list's count
// is the number of records.
std::string Records(std::uint32_t tag, const std::vector<std::vector<std::string>>& records) {
    std::vector<std::string> bodies;
    for (const auto& record : records) bodies.push_back(Body(record));
    return Group(tag, bodies);
}
// Like Records, but each untagged child is a length and raw bytes with no child count. Word
// sources are stored this way.
std::string Blobs(std::uint32_t tag, const std::vector<std::string>& blobs) {
    std::vector<std::string> bodies;
    for (const std::string& blob : blobs)
        bodies.push_back(U32(static_cast<std::uint32_t>(blob.size())) + blob);
    return Group(tag, bodies);
}
// Nine big-endian words.
std::string Words(std::vector<std::uint16_t> words) {
    // The number of words is not checked, which lets a test pass eight and get a 16-byte blob
    // where 18 bytes are due.
    std::string out;
    for (std::uint16_t word : words) out += {static_cast<char>(word >> 8), static_cast<char>(word)};
    return out;
}
// A header that opens without complaint. The two totals are parameters so that a test can make
// them smaller than its texts; 1010 is set to 2 because files without it have their source text
// folded to ASCII.
std::vector<std::string> Header(std::uint32_t sourceTotal = 100,
                                std::uint32_t translationTotal = 100) {
    return {Value(1001, 4), Value(1002, 2), Value(1010, 2), Value(1003, sourceTotal),
            Value(1004, translationTotal)};
}
std::string File(const std::vector<std::string>& root, std::uint32_t kind = kOldWorkspaceFileKind) {
    // The same layout as Group with the kind as tag. File(Header()) is 4 bytes of kind, 4 of size,
    // 4 of count and five values of 8 bytes: 52 bytes.
    return U32(kind) + Body(root);
}
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<std::string> Dictionary(std::uint32_t kind, std::uint32_t use, std::uint32_t id,
                                    const std::string& name, const std::string& japanese = "") {
    // Appending '\0' to a std::string stores a real terminator, so "a.dic" becomes a 6-byte blob
    // and an empty name a blob of one NUL, not an empty one.
    return {Value(2001, kind), Value(2002, use), Value(2003, id), Blob(2004 + H, name + '\0'),
            Blob(2005 + H, japanese + '\0')};
}

// "日本語" and its translation, in Shift-JIS.
const std::string kNihongo = "\x93\xfa\x96\x7b\x8c\xea";

// Members are destroyed in reverse order: the reader goes before the file it is attached to, and
// the file before the folder it lies in. Keep the declarations in this order.
class OldWorkspace : public ::testing::Test {
  protected:
    std::string Write(const std::string& bytes, const char* name = "old.ztw") {
        const std::string path = (folder_ / name).string();
        // Binary mode keeps a 0x0A byte from growing into two on Windows. The stream is a
        // temporary, so it is flushed and closed at the end of this statement, before the caller
        // opens the path. With the default name, each call replaces the previous contents.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The file opened with the reader; the code OpenForReading gave.
    int Open(const std::string& bytes) {
        file_ = OpenFileResolvingShortcut(Write(bytes).c_str(), "rb");
        // Done after file_ has taken the new file: the reader gets only the raw pointer, while
        // file_ stays the owner and must outlive its use.
        reader_.Attach(file_.get(), "old.ztw");
        return reader_.OpenForReading();
    }

    win32::testing::TempDir folder_;
    UniqueFile file_;
    OldWorkspaceFile reader_;
};

// Checks which header defects come back as a code and which throw. The roots for the bad flag and
// for version 3 lack the totals too, so their codes also show that these defects win over
// kOldWorkspaceIncomplete.
TEST_F(OldWorkspace, HeaderCodes) {
    struct Case {
        const char* what;
        std::vector<std::string> root;
        int code;
    } cases[] = {
        {"complete", Header(), kOldWorkspaceOK},
        {"no source total",
         {Value(1002, 2), Value(1010, 2), Value(1004, 1)},
         kOldWorkspaceIncomplete},
        {"a version past 16 bits",
         Join({Value(1001, 70000)}, {Value(1002, 2), Value(1003, 1), Value(1004, 1)}),
         kOldWorkspaceIncomplete},
        {"65 words a word source", Join(Header(), {Value(1013, 65)}), kOldWorkspaceIncomplete},
        {"a flag of 2", {Value(1009, 2), Value(1002, 2)}, kOldWorkspaceBadFlag},
        {"version 3", {Value(1002, 3)}, kOldWorkspaceBadVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Open(File(c.root)), c.code);
        // Picks the case by its encoded last child. A refused word count must also leave the
        // reading of word sources switched off, not just give a code.
        if (c.root.back() == Value(1013, 65)) {
            EXPECT_FALSE(reader_.GetHeader().readsWordSources);
        }
    }

    // Written out instead of EXPECT_THROW because the code inside the exception is checked as
    // well.
    try {
        Open(File(Header(), 0xAAAA0101));
        ADD_FAILURE() << "another file kind opened";
    } catch (const WorkspaceError& error) {
        EXPECT_EQ(error.Code(), kOldWorkspaceWrongKind);
    }
    // No 1002 at all throws, whereas an unsupported value in it, as in the case above, gives a
    // code.
    EXPECT_THROW(Open(File({Value(1001, 1), Value(1003, 1)})), CorruptFile);
    EXPECT_THROW(Open(File({Value(1002, 2), Value(1010, 3)})), CorruptFile);
    // 20 bytes are the 12 bytes of kind, size and count plus the first value. The root still
    // announces five children, so the reader runs out of data after one.
    EXPECT_THROW(Open(File(Header()).substr(0, 20)), CorruptFile);
}

// GetOption returns 0 in every case here, so the outcome is in the state: absent, refused or
// valid. A refused option gives value 0, and option 2 stored as 7 comes back as 1.
TEST_F(OldWorkspace, OptionsAreCheckedAgainstTheirLimits) {
    ASSERT_EQ(Open(File(Join(Header(), {Group(1005 + H, {Value(1, 14), Value(2, 7), Value(3, 22),
                                                         Value(5, 70000), Value(102, 60)})}))),
              0);
    struct Case {
        std::uint16_t id;
        int state;
        std::uint32_t value;
    } cases[] = {
        {1, OldWorkspaceFile::kRefused, 0},  {2, OldWorkspaceFile::kValid, 1},
        {3, OldWorkspaceFile::kValid, 22},   {5, OldWorkspaceFile::kRefused, 0},
        {102, OldWorkspaceFile::kValid, 60}, {4, OldWorkspaceFile::kAbsent, 0},
    };
    for (const Case& c : cases) {
        // -1 is none of the expected states, so a state that GetOption failed to set would show.
        int state = -1;
        std::uint32_t value = 0;
        EXPECT_EQ(reader_.GetOption(c.id, state, value), 0);
        EXPECT_EQ(state, c.state) << c.id;
        EXPECT_EQ(value, c.value) << c.id;
    }
    reader_.Close();
    // An option group that is present but empty must read like missing options, also for an id
    // such as 15 that the first file did not hold.
    ASSERT_EQ(Open(File(Join(Header(), {Group(1005 + H, {})}))), 0);
    for (std::uint16_t id : {1, 2, 102, 15}) {
        int state = -1;
        std::uint32_t value = 0;
        reader_.GetOption(id, state, value);
        EXPECT_EQ(state, OldWorkspaceFile::kAbsent);
    }
}

// A bad entry gives code 1 but does not stop the list: the entries after it are still read.
TEST_F(OldWorkspace, DictionaryEntries) {
    ASSERT_EQ(
        Open(File(Join(
            Header(),
            {Records(1007 + H, {Dictionary(1, 1, 5, "a.dic"), Dictionary(4, 2, 5, "again.dic"),
                                Dictionary(2, 0, 0, "b.dic", "B"), Dictionary(2, 9, 0, "c.dic"),
                                Dictionary(7, 1, 6, "d.dic"), Dictionary(3, 1, 70000, "")})}))),
        0);
    std::uint32_t count = 0;
    reader_.GetDictionaryCount(count);
    EXPECT_EQ(count, 6u);
    std::vector<std::string> seen;
    for (; count > 0; --count, reader_.NextDictionary()) {
        // Declared inside the loop so that fields left unset by a bad entry show their defaults
        // and not the values of the entry before.
        OldWorkspaceFile::DictionaryEntry entry;
        const int code = reader_.GetDictionaryEntry(entry);
        seen.push_back(std::to_string(code) + " " + std::to_string(entry.kind) + " " +
                       std::to_string(entry.use) + " " + std::to_string(entry.id) + " " +
                       entry.name);
    }
    // Each text is code, kind, use, id and name. The stored use 9 is reported as 1, and the id
    // 70000 as its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 1 1 5 a.dic", "1 0 1 0 ", "0 2 0 0 b.dic",
                                              // a kind-2 entry needs its Japanese name
                                              "1 2 1 0 c.dic", "1 0 1 0 ", "1 3 1 4464 "}));
    // The count has followed NextDictionary down to zero; it is not the size of the list.
    reader_.GetDictionaryCount(count);
    EXPECT_EQ(count, 0u);
}

// Each file holds the case's sentence followed by a plain one. Whatever code the first gives, the
// second must still read as "z" with state 1, which shows that NextSentence finds the next record
// after a defective one.
TEST_F(OldWorkspace, SentencesTextsAndCodes) {
    const auto sentence = [](std::uint32_t state, const std::string& source,
                             const std::string& translation) {
        return std::vector<std::string>{Value(3001, state), Blob(3002 + H, source + '\0'),
                                        Blob(3003 + H, translation + '\0')};
    };
    struct Case {
        const char* what;
        std::vector<std::string> header;
        std::vector<std::string> sentence;
        int code;
    } cases[] = {
        {"a plain sentence", Header(), sentence(0x15, kNihongo, "Japanese"), kOldWorkspaceOK},
        {"state 9", Header(), sentence(9, "a", "b"), kOldWorkspaceIncomplete},
        {"no translation",
         Header(),
         {Value(3001, 0), Blob(3002 + H, "a")},
         kOldWorkspaceIncomplete},
        {"folded",
         {Value(1002, 2), Value(1003, 100), Value(1004, 100)},
         sentence(0, "caf\xe9 \x93", "x"),
         kOldWorkspaceFoldedText},
        {"ASCII in variant 3",
         {Value(1002, 2), Value(1003, 100), Value(1004, 100)},
         sentence(0, "cafe", "x"),
         kOldWorkspaceOK},
        {"no totals",
         {Value(1002, 2), Value(1010, 2)},
         sentence(0, "a", "b"),
         kOldWorkspacePastTotals},
        {"past the totals", Header(3, 100), sentence(0, "abcd", "b"), kOldWorkspacePastTotals},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reader_.Close();
        // The code of Open is not checked, because a header without totals does not give
        // kOldWorkspaceOK. Sentences can be read all the same, which the "no totals" case relies
        // on.
        Open(File(Join(c.header, {Records(1008 + H, {c.sentence, sentence(1, "z", "y")})})));
        std::uint32_t count = 0;
        reader_.GetSentenceCount(count);
        EXPECT_EQ(count, 2u);
        std::uint32_t state = 99;
        std::string source, translation;
        EXPECT_EQ(reader_.GetSentence(state, source, translation), c.code);
        if (c.code == kOldWorkspaceFoldedText) {
            // Byte 0xE9 becomes 'e' and 0x93 becomes '^', one character for each byte. The plain
            // "cafe" case has the same header but gives kOldWorkspaceOK, so the folding code is
            // reported only when a character was replaced.
            EXPECT_EQ(source, "cafe ^");
        }
        reader_.NextSentence();
        reader_.GetSentenceCount(count);
        EXPECT_EQ(count, 1u);
        reader_.GetSentence(state, source, translation);
        EXPECT_EQ(state, 1u);
        EXPECT_EQ(source, "z");
        reader_.NextSentence();
        reader_.GetSentenceCount(count);
        EXPECT_EQ(count, 0u);
    }
    reader_.Close();
    Open(File(Join(Header(), {Records(1008 + H, {sentence(0x15, "a", "b")})})));
    std::uint32_t count = 0, state = 0;
    std::string source, translation;
    reader_.GetSentenceCount(count);
    reader_.GetSentence(state, source, translation);
    // 0x15 is 0x10 + 5; the bit 0x10 does not reach the caller.
    EXPECT_EQ(state, 5u);
}

// The file stores byte positions in Shift-JIS text, and the results are in characters. In the
// source, 'a' is byte 0 and the three Japanese characters are bytes 1-2, 3-4 and 5-6, so bytes 1,
// 3, 5 and 7 are characters 1, 2, 3 and 4.
TEST_F(OldWorkspace, WordSourcesAndPOSSettingsInCharacters) {
    const std::vector<std::string> sentence{
        Value(3001, 0),
        Blob(3002 + H, "a" + kNihongo + '\0'),
        Blob(3003 + H, "Japanese\0"),
        Blobs(3009 + H,
              {Words({1, 4, 0, 8, 7, 10, 2, 11, 0}),  // 日本 in bytes 1..4: characters 1..2
               Words({1, 4, 0, 8, 2, 10, 2, 11, 0}),  // id 2 stands for the system dictionary
               Words({1, 4, 0, 8, 8, 10, 2, 11, 0}),  // an id no entry has
               Words({2, 2, 0, 8, 7, 10, 2, 11, 0}),  // starts inside a character
               Words({1, 4, 0, 8, 7, 10, 2, 11}),     // eight words where nine are due
               Words({0, 1, 0, 1, static_cast<std::uint16_t>(-998), 0, 0, 0, 0})}),
        Blob(3005 + H, "skipped"),
        Records(3006 + H, {{Value(5001, 1), Value(5002, 1), Value(5003, 5)},
                           {Value(5001, 2), Value(5002, 4), Value(5003, 4)},
                           {Value(5001, 7), Value(5002, 0), Value(5003, 1)},
                           {Value(5001, 0x8081), Value(5002, 0), Value(5003, 7)}})};
    ASSERT_EQ(Open(File(Join(Header(), {Records(1007 + H, {Dictionary(1, 1, 7, "u.dic")}),
                                        Records(1008 + H, {sentence})}))),
              0);
    std::uint32_t count = 0;
    // GetSentence is not called before the word sources are counted and read, so the conversion to
    // characters does not depend on the caller having fetched the texts.
    reader_.GetSentenceCount(count);
    reader_.GetWordSourceCount(count);
    ASSERT_EQ(count, 6u);
    std::vector<std::string> words;
    for (; count > 0; --count, reader_.NextWordSource()) {
        OldWorkspaceFile::WordSource word;
        const int code = reader_.GetWordSource(word, true);
        // Code, source start and length, translation length and dictionary id.
        words.push_back(std::to_string(code) + ":" + std::to_string(word.sourceStart) + "+" +
                        std::to_string(word.sourceLength) + " " +
                        std::to_string(word.translationLength) + " " + std::to_string(word.dictID));
    }
    // Start 1 and length 4 in bytes give 1+2 in characters. Id 2 comes back as 30001, and -998 is
    // accepted although no entry has it. The source that starts at byte 2, inside a character,
    // gives code 5 and keeps its byte numbers 2+2. An unknown id or a short blob gives code 1 and
    // zeros.
    EXPECT_EQ(words, (std::vector<std::string>{"0:1+2 8 7", "0:1+2 8 30001", "1:0+0 0 0",
                                               "5:2+2 8 7", "1:0+0 0 0", "0:0+1 1 -998"}));
    reader_.GetPOSSettingCount(count);
    ASSERT_EQ(count, 4u);
    std::vector<std::string> settings;
    for (; count > 0; --count, reader_.NextPOSSetting()) {
        OldWorkspaceFile::POSSetting setting;
        const int code = reader_.GetPOSSetting(setting, true);
        settings.push_back(std::to_string(code) + ":" + std::to_string(setting.start) + "-" +
                           std::to_string(setting.end));
    }
    // The end is exclusive: bytes 1 to 5 become characters 1 to 3, and byte 7, the end of the
    // text, becomes 4. Settings with code 1 report an empty range at 0.
    EXPECT_EQ(settings, (std::vector<std::string>{"0:1-3", "1:0-0", "1:0-0", "0:0-4"}));
}

// A style of named texts whose system dictionaries end in ".SDEJ".
class RecordingStyle final : public NoDispatchObject<ITranslationPreferences2> {
  public:
    std::map<std::u16string, std::u16string> values;

    HRESULT get_Preference(BSTR name, BSTR* value) override {
        const auto it = values.find(std::u16string(bstr_view(name)));
        // An unknown name fails instead of giving an empty text, so a caller can tell a missing
        // preference from an empty one.
        return it == values.end() ? E_INVALIDARG : BStr(it->second).copy_to(value);
    }
    HRESULT put_Preference(BSTR name, BSTR value) override {
        values[std::u16string(bstr_view(name))] = bstr_view(value);
        return S_OK;
    }
    HRESULT Clone(IDispatch** copy) override {
        // The clone gets its own copy of the map, so changes to it cannot reach the original; the
        // import test checks exactly that. detach hands the clone's reference to the caller.
        auto clone = make_com<RecordingStyle>();
        clone->values = values;
        *copy = static_cast<ITranslationPreferences2*>(clone.detach());
        return S_OK;
    }
    HRESULT IsSystemDictionaryName(BSTR name, LONG* valid) override {
        const std::u16string_view text = bstr_view(name);
        *valid = text.size() >= 5 && text.substr(text.size() - 5) == u".SDEJ";
        return S_OK;
    }
    // The import gets by without the methods from here on. If it starts to use one, the call fails
    // with E_NOTIMPL and the method has to be given a body here.
    HRESULT ClearPreference(BSTR) override { return E_NOTIMPL; }
    HRESULT ClearAllPreferences() override { return E_NOTIMPL; }
    HRESULT get_PreferenceTags(VARIANT*) override { return E_NOTIMPL; }
    HRESULT get_ChangeCount(UINT*) override { return E_NOTIMPL; }
    HRESULT IncrementChangeCount() override { return E_NOTIMPL; }
    HRESULT MergeInPreferences(IDispatch*) override { return E_NOTIMPL; }
    HRESULT Validate(IDispatch*) override { return E_NOTIMPL; }
    HRESULT ValidateDictionary(BSTR, IDispatch*) override { return E_NOTIMPL; }
    HRESULT get_DictionarySuffixes(VARIANT*) override { return E_NOTIMPL; }
    HRESULT IsTechnicalDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsUserDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsTMADictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsSEFDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPreEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPostEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
};

// The system dictionary is deliberately not the first entry, so an import that simply took
// Dictionary_0 would fail. The third entry and the preset speed show whether old values are
// replaced.
ComPtr<RecordingStyle> Style() {
    auto style = make_com<RecordingStyle>();
    style->values = {{u"Dictionary_0", u"user.UDEJ"},
                     {u"Dictionary_1", u"main.SDEJ"},
                     {u"Dictionary_2", u"tech.TDEJ"},
                     {u"TranslationSpeed", u"Balanced"}};
    return style;
}

std::u16string Preference(ITranslationPreferences2* style, const char16_t* name) {
    BStr value;
    if (FAILED(style->get_Preference(BStr(name).get(), value.put()))) return u"<none>";
    return std::u16string(value.Str());
}

// Each case stores one option and expects one preference. Speed values between the table's steps
// are rounded to a step (60 gives Faster), option 6 is inverted (1 gives "0"), and option 4 turns
// 32 into "1". Option 1 with 14 is refused by the reader, so its preference stays unset.
TEST_F(OldWorkspace, ImportMapsOptionsAndDictionaries) {
    struct Case {
        std::uint32_t tag, stored;
        const char16_t* preference;
        const char16_t* expected;
    } cases[] = {
        {102, 60, u"TranslationSpeed", u"Faster"},
        {102, 0, u"TranslationSpeed", u"Best"},
        {102, 100, u"TranslationSpeed", u"Fastest"},
        {7, 100, u"LearningStrength", u"Strong"},
        {7, 9, u"LearningStrength", u"Normal"},
        {6, 1, u"UseLearning", u"0"},
        {6, 0, u"UseLearning", u"1"},
        {4, 0, u"TransDialog", u"0"},
        {4, 32, u"TransDialog", u"1"},
        {1, 12, u"ProperNouns", u"Japanese"},
        {10, 43, u"TheyTransType", u"NonHuman"},
        {1, 14, u"ProperNouns", u"<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + "=" + std::to_string(c.stored));
        // The same four dictionaries in every case: one of kind 3 without a name, then three of
        // kind 1 with uses 1, 2 and 0. Only those of use 1 may reach the style.
        const std::string path = Write(File(Join(
            Header(), {Group(1005 + H, {Value(c.tag, c.stored)}),
                       Records(1007 + H, {Dictionary(3, 1, 3, ""), Dictionary(1, 1, 9, "C:\\u.dic"),
                                          Dictionary(1, 2, 10, "C:\\k.dic"),
                                          Dictionary(1, 0, 11, "C:\\z.dic")})})));
        const ComPtr<RecordingStyle> style = Style();
        ZTEJ40WorkspaceReader reader(path, style.get());
        const ComPtr<ITranslationPreferences2> applied = reader.ApplyToPreferences(style.get());
        EXPECT_EQ(Preference(applied.get(), c.preference), c.expected);
        // The given style is left as it was.
        EXPECT_EQ(Preference(style.get(), u"Dictionary_0"), u"user.UDEJ");
        // The style's system dictionary first, then the file's dictionaries of use 1.
        EXPECT_EQ(Preference(applied.get(), u"Dictionary_0"), u"main.SDEJ");
        // The system dictionary appears twice: once put first from the style, and once for the
        // file's kind-3 entry, whose empty name is replaced by the style's system dictionary.
        EXPECT_EQ(Preference(applied.get(), u"Dictionary_1"), u"main.SDEJ");
        EXPECT_EQ(Preference(applied.get(), u"Dictionary_2"), u"file:///C:\\u.dic");
        // Neither the use-2 nor the use-0 dictionary follows.
        EXPECT_EQ(Preference(applied.get(), u"Dictionary_3"), u"<none>");
    }
    const ComPtr<RecordingStyle> bare = make_com<RecordingStyle>();
    bare->values = {{u"Dictionary_0", u"user.UDEJ"}};
    // A style without a system dictionary does not stop the constructor; the exception comes only
    // when the preferences are applied.
    ZTEJ40WorkspaceReader reader(Write(File(Header())), bare.get());
    EXPECT_THROW(reader.ApplyToPreferences(bare.get()),
                 ZTEJ40WorkspaceReader::NoSystemDictionaryInPreferences);
    // An unsupported version, which the low-level reader reports as a code, becomes an exception
    // here and no reader is created.
    EXPECT_THROW(ZTEJ40WorkspaceReader(Write(File({Value(1002, 4)})), bare.get()),
                 WorkspaceReaderException);
}

// Three sentences: one with good and bad parts, one with a state but no texts, and a plain one.
// The bad parts and the textless sentence must be dropped while everything around them is kept.
TEST_F(OldWorkspace, ImportReadsSentencesAndLogsWhatItDrops) {
    const std::vector<std::vector<std::string>> sentences{
        {Value(3001, 3), Blob(3002 + H, kNihongo + '\0'), Blob(3003 + H, "Japan ese\0"),
         Blobs(3009 + H, {Words({0, 4, 0, 5, 9, 10, 2, 11, 0}), Words({4, 2, 6, 3, 10, 1, 1, 1, 0}),
                          Words({0, 2, 0, 5, 9, 3, 1, 4, 0}),
                          Words({0, 2, 0, 5, 11, 3, 1, 4, 0}),  // only in a dropped entry
                          Words({0, 2, 0, 5, 9, 3, 1, 4, 0})}),
         Records(3006 + H, {{Value(5001, 65), Value(5002, 0), Value(5003, 4)},
                            {Value(5001, 0x8001), Value(5002, 4), Value(5003, 6)},
                            {Value(5001, 7), Value(5002, 0), Value(5003, 2)},
                            {Value(5001, 1), Value(5002, 0), Value(5003, 2)}})},
        {Value(3001, 12)},
        {Value(3001, 0), Blob(3002 + H, "x\0"), Blob(3003 + H, "y\0")},
    };
    // Without totals the texts are read all the same.
    const std::string path =
        Write(File({Value(1002, 2), Value(1010, 2),
                    Records(1007 + H, {Dictionary(1, 1, 9, "u.dic"), Dictionary(1, 2, 10, "k.dic"),
                                       Dictionary(1, 0, 11, "z.dic")}),
                    Records(1008 + H, sentences)}));
    const ComPtr<RecordingStyle> style = Style();
    ZTEJ40WorkspaceReader reader(path, style.get());
    NameToIDTable table;
    table.Append("file:///k.dic", 0);
    table.Append("other", 1);
    std::vector<SentenceTransferRecord> records;
    std::vector<std::uint32_t> states;
    // NextSentence also runs after ReadSentence returned false; that is what moves the loop past
    // the sentence without texts.
    for (; !reader.AtEnd(); reader.NextSentence()) {
        SentenceTransferRecord record;
        std::uint32_t state = 0;
        if (reader.ReadSentence(record, state, table)) {
            records.push_back(record);
            states.push_back(state);
        }
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(states, (std::vector<std::uint32_t>{3, 0}));
    EXPECT_EQ(records[0].sourceText, u"日本語");
    EXPECT_EQ(records[1].sourceText, u"x");
    const SharedWordEntries& entries = records[0].sharedWordEntries;
    // Five word sources are stored. The fourth names id 11, whose dictionary has use 0, and the
    // fifth repeats the third exactly, so three are left.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].sourceRanges, (std::vector<WordRange>{{0, 2}}));
    EXPECT_EQ(entries[0].targetRanges, (std::vector<WordRange>{{0, 5}}));
    EXPECT_EQ(entries[0].GetDictID(), 2);  // the first free ID from the table's size
    EXPECT_EQ(entries[0].GetTargetPOS(), 10);
    EXPECT_EQ(entries[0].GetDictWordLen(), 2);
    EXPECT_EQ(entries[0].GetSourcePOS(), 11);
    // The use-2 dictionary is kept out of the style, but word sources can still refer to it.
    EXPECT_EQ(entries[1].GetDictID(), 0);  // named in the table already
    EXPECT_EQ(entries[2].GetDictID(), 2);  // the same dictionary again, added once
    EXPECT_EQ(table.GetNames(),
              (std::vector<std::string>{"file:///k.dic", "other", "file:///u.dic"}));
    // Positions are start and length in characters: bytes 4 to 6 become start 2, length 1. Neither
    // the setting of type 7 nor the one of type 1, whose bytes 0 to 2 lie within the first
    // setting, reaches the record.
    EXPECT_EQ(records[0].posSettings,
              (std::vector<POSSettingEntry>{{0, 2, u"Noun Phrase"}, {2, 1, u"Untranslated"}}));
    std::vector<std::u16string> english;
    for (const ImportLogLine& line : reader.TakeLogLines()) {
        EXPECT_FALSE(line.japanese.empty());
        english.push_back(line.english);
    }
    // Each kind of trouble is logged once, in the order it is first met. Two part-of-speech
    // settings are dropped, for instance, but they share one line.
    EXPECT_EQ(english, (std::vector<std::u16string>{
                           u"The older workspace's text totals do not match its sentences.",
                           u"Ignoring error reading DictSourceInfo from workspace.",
                           u"Ignoring error reading POSSetting from workspace.",
                           u"Ignoring a sentence without text in the older workspace."}));

    // Text variant 3 folds the source to ASCII: imported, and said once.
    ZTEJ40WorkspaceReader folded(
        Write(File(
            {Value(1002, 2), Value(1003, 9), Value(1004, 9),
             Records(1008 + H,
                     {{Value(3001, 0), Blob(3002 + H, "caf\xe9\0"), Blob(3003 + H, "coffee\0")},
                      {Value(3001, 0), Blob(3002 + H, "\xe0\0"), Blob(3003 + H, "a\0")}})})),
        style.get());
    std::vector<std::u16string> sources;
    for (; !folded.AtEnd(); folded.NextSentence()) {
        SentenceTransferRecord record;
        std::uint32_t state = 0;
        ASSERT_TRUE(folded.ReadSentence(record, state, table));
        sources.push_back(record.sourceText);
    }
    EXPECT_EQ(sources, (std::vector<std::u16string>{u"cafe", u"a"}));
    // Both sentences are folded, yet there is one line. The totals of 9 leave room for 4 + 1
    // source and 6 + 1 translation bytes, so no line about totals joins it.
    const std::vector<ImportLogLine> lines = folded.TakeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].english,
              u"Characters of the older workspace's source text were replaced by ASCII.");
}

// The record-file module's writer makes files the reader reads.
TEST_F(OldWorkspace, ReadsWhatTheRecordFileWriterWrote) {
    const std::string path = (folder_ / "written.ztp").string();
    {
        // The inner block ends before the reader opens the path, so the output file is already
        // closed by then. The writer is closed first, while the file it writes to is still open.
        UniqueFile out(std::fopen(path.c_str(), "wb+"));
        ASSERT_TRUE(out);
        RecordFile writer = RecordFileOpenWriter(out.get(), path.c_str());
        // The file kind is the tag of the outermost group, as in File; the matching end is the
        // last one before the writer is closed.
        RecordFileBeginGroup(*writer, kOldWorkspaceFileKind);
        RecordFileWriteValue(*writer, 1002, 2);
        RecordFileWriteValue(*writer, 1010, 2);
        RecordFileWriteValue(*writer, 1003, 8);
        RecordFileWriteValue(*writer, 1004, 8);
        RecordFileBeginGroup(*writer, 1005 + H);
        RecordFileWriteValue(*writer, 102, 25);
        RecordFileEndGroup(*writer);
        RecordFileBeginList(*writer, 1008 + H);
        for (const char* text : {"one", "two"}) {
            RecordFileBeginUntaggedGroup(*writer);
            RecordFileWriteValue(*writer, 3001, 2);
            // Four bytes are three letters and the terminating NUL of the literal. Two such blocks
            // make the 8 given as both totals.
            RecordFileWriteBlock(*writer, 3002 + H, 4, text);
            RecordFileWriteBlock(*writer, 3003 + H, 4, text);
            RecordFileBeginList(*writer, 3006 + H);
            RecordFileBeginUntaggedGroup(*writer);
            RecordFileWriteValue(*writer, 5001, 2);
            RecordFileWriteValue(*writer, 5002, 0);
            RecordFileWriteValue(*writer, 5003, 3);
            // Ends go from the inside out: the setting, the list of settings, then the sentence.
            // The list of sentences and the root are closed after the loop.
            RecordFileEndGroup(*writer);
            RecordFileEndGroup(*writer);
            RecordFileEndGroup(*writer);
        }
        RecordFileEndGroup(*writer);
        RecordFileEndGroup(*writer);
        RecordFileCloseWriter(std::move(writer));
    }
    const ComPtr<RecordingStyle> style = Style();
    ZTEJ40WorkspaceReader reader(path, style.get());
    // The stored 25 lies between the speeds tested above: 0 gives Best, 25 Better and 60 Faster.
    // The temporary style lives until the comparison's argument has been computed, so the raw
    // pointer passed on is valid.
    EXPECT_EQ(Preference(reader.ApplyToPreferences(style.get()).get(), u"TranslationSpeed"),
              u"Better");
    NameToIDTable table;
    std::vector<std::u16string> texts;
    for (; !reader.AtEnd(); reader.NextSentence()) {
        SentenceTransferRecord record;
        std::uint32_t state = 0;
        ASSERT_TRUE(reader.ReadSentence(record, state, table));
        EXPECT_EQ(state, 2u);
        EXPECT_EQ(record.posSettings, (std::vector<POSSettingEntry>{{0, 3, u"Verb"}}));
        texts.push_back(record.sourceText + u"/" + record.translationText);
    }
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"one/one", u"two/two"}));
    // An empty log shows that the reader found nothing to drop or replace in the writer's output.
    EXPECT_TRUE(reader.TakeLogLines().empty());
}

}  // namespace
