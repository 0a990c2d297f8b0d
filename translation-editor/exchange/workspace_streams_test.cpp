/*
 * Checks the workspace codec by saving documents into compound files, reading single streams back
 * as raw bytes, and loading the files into fresh documents. RecordingDocument plays the document:
 * it holds the data the codec writes and notes the calls and error lines it gets. FillDocument
 * gives it the sample content that the expected bytes are worked out from. Damage tests save a
 * sample, swap or remove a stream with ReplaceStream or RemoveStream, load the file, and then look
 * at the log and the sentences left. The storage helpers open the file exclusively, so each root
 * must be released before the next open.
 */
#include "translation-editor/exchange/workspace_streams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "framework/document-model/name_to_id_table.h"
#include "framework/document-model/stream_write.h"
#include "platform/com/comptr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/storage.h"
#include "platform/com/storage_test_support.h"
#include "platform/com/taskmem.h"
#include "translation-editor/sentences/sentence_exceptions.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace {

namespace fs = std::filesystem;

// STGM_CREATE replaces an existing file, so a test may save to the same name again and finds no
// streams of the earlier save in it.
constexpr DWORD kCreateRoot = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Also serves as the mode for opening single streams, which compound files allow only with
// STGM_SHARE_EXCLUSIVE.
constexpr DWORD kOpenRoot = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kEditRoot = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// The document side of the codec, recording what the codec asks of it.
class RecordingDocument : public WorkspaceDocument {
  public:
    SentenceDatabase& GetSentenceDatabase() override { return database; }
    NameToIDTable& GetDictionaryNames() override { return names; }

    bool HasEngineRecords() override { return hasEngine; }
    void WriteEngineInfo3(IStream* stream) override {
        calls.push_back("write info3");
        // The 10 is the length of the text without its terminating zero; the size check of the
        // olefile test and the "read info3" entries rely on it.
        WriteStreamExact(stream, "pair+prefs", 10);
    }
    void WriteEngineInfo(IStream* stream) override {
        calls.push_back("write info");
        // The older record: engine name, then preference bytes.
        const char bytes[] = "Z\0e\0n\0t\0r\0o\0v\0i\0a\0 \0E\0 \0t\0o\0 \0J\0 \0X\0\0\0prefs";
        // Drops the zero that the compiler adds to the literal. What remains is 43 bytes: 18
        // UTF-16 units of name (36), the zero unit that ends it (2) and the five narrow letters
        // "prefs".
        WriteStreamExact(stream, bytes, sizeof bytes - 1);
    }
    bool ReadEngineInfo3(IStream* stream) override {
        // The bytes are read and noted before the flag decides the result, so a test with
        // engineInfo3Reads = false still sees that the newer record was tried first.
        const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
        calls.push_back("read info3 " + std::string(bytes.begin(), bytes.end()));
        return engineInfo3Reads;
    }
    void ReadEngineInfo(const OlderEngineRecord& record, IStream* stream) override {
        // Reads on from where the stream stands instead of using ReadWholeStream, which starts at
        // the beginning. The noted rest is "prefs" only if the codec has consumed the name and its
        // ending zero unit, and nothing more.
        std::string rest;
        char c;
        ULONG read = 0;
        while (stream->Read(&c, 1, &read) == S_OK && read == 1) rest += c;
        calls.push_back("read info " + record.languagePair + " " + rest);
    }

    WorkspaceLayout GetLayout() override { return layout; }
    // Only notes what was given; layout stays as it was. A test that saves a loaded document again
    // has to copy restored into layout itself, because GetLayout returns layout.
    void RestoreLayout(const WorkspaceLayout& given) override { restored = given; }
    std::string GetTranslationStyleName() override { return styleName; }
    void SetTranslationStyleName(const std::string& name) override { styleName = name; }
    void AddErrorLine(std::u16string_view english, std::u16string_view japanese) override {
        // Only the English text is kept for comparison, so this is the one check that a Japanese
        // text came with it.
        EXPECT_FALSE(japanese.empty());
        log.emplace_back(english);
    }

    SentenceDatabase database;
    NameToIDTable names;
    WorkspaceLayout layout;
    // Empty until RestoreLayout is called, which tells a load that never restored a layout from
    // one that restored an empty one.
    std::optional<WorkspaceLayout> restored;
    std::string styleName;
    // Set to false, it makes ReadEngineInfo3 report an incomplete record, which sends the load on
    // to the older engine stream.
    bool engineInfo3Reads = true;
    bool hasEngine = true;
    // Engine calls in the order they came, reads with the content they saw; the tests compare the
    // whole list, so an extra call fails them too.
    std::vector<std::string> calls;
    std::vector<std::u16string> log;
};

// Little-endian stream contents for damaged files.
class Bytes {
  public:
    // Appends the lowest byte first: 0x40000000 becomes 0, 0, 0, 0x40. The result does not depend
    // on the byte order of the machine, and the returned reference allows chains.
    Bytes& U32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }
    // Appends the units low byte first and then one zero unit, so "Noun" takes 10 bytes and an
    // empty text still takes 2.
    Bytes& Z(std::u16string_view text) {
        for (char16_t unit : text) {
            data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            data.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        data.insert(data.end(), {0, 0});
        return *this;
    }
    // Stands for fonts, attribute blocks or states, where only the number of bytes matters to the
    // test.
    Bytes& Zeros(std::size_t count) {
        data.insert(data.end(), count, 0);
        return *this;
    }
    std::vector<std::uint8_t> data;
};

LOGFONTA Font(const char* face, int height) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = 700;
    font.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(font, face);
    return font;
}

// Builds an entry with one range a side, each given as start and length. Without a dictID no
// attribute is set at all, which is how the tests get an entry whose block is written as zeros.
SharedWordEntry Entry(WordRange source, WordRange target, std::optional<std::int32_t> dictID) {
    SharedWordEntry entry;
    entry.sourceRanges = {source};
    entry.targetRanges = {target};
    if (dictID) {
        entry.SetDictID(*dictID);
        entry.SetDictWordLen(3);
        entry.SetSourcePOS(11);
        entry.SetTargetPOS(12);
    }
    return entry;
}

// Three sentences whose sources hold 2, 0 and 1 characters, with everything a workspace keeps.
void FillDocument(RecordingDocument& document) {
    // The second sentence has no source and the third no translation, so that empty sentences at
    // an inner and at the last position go through the boundary arithmetic.
    FillDatabase(document.database, {{u"ab", u"xyz"}, {u"", u"q"}, {u"c", u""}});
    SentenceDatabase& db = document.database;
    // Each setting is start, length and name, counted from the start of its own sentence. Sentence
    // 1 gets none, so its index is left out of the stream.
    db.GetSentence(0).SetPOSSettings({{0, 1, u"Noun"}, {1, 1, u"Verb"}});
    db.GetSentence(2).SetPOSSettings({{0, 1, u"Adj"}});
    // Only sentence 0 has entries. The damaged-boundaries cases depend on this: its record still
    // fits when fewer sentences are left, so the dictionary stream is not logged there.
    db.GetSentence(0).SetSharedWordEntries(
        {Entry({0, 2}, {0, 3}, 7), Entry({1, 1}, {2, 1}, std::nullopt)});
    db.GetSentence(0).state = SentenceInfo::MachineTranslated | SentenceInfo::Locked;
    db.GetSentence(1).state = SentenceInfo::BookMarked | SentenceInfo::SrcChangedSinceTrg;
    db.GetSentence(2).state = SentenceInfo::NeedsScanning | SentenceInfo::PostEdited;
    // NeedsUndefWordScan is set both beside another bit and alone, to show that saving drops just
    // this bit.
    db.GetSentence(1).state2 = SentenceInfo::ManualEndOfSentence | SentenceInfo::NeedsUndefWordScan;
    db.GetSentence(2).state2 = SentenceInfo::NeedsUndefWordScan;
    // The IDs 0 and 4 differ from a plain running number, so a codec that stored positions instead
    // of IDs would be noticed.
    document.names.Append("Standard", 0);
    document.names.Append("My words", 4);
    // The translation font stays all zero, which means that the document has no font of its own on
    // that side.
    document.layout.sourceFont = Font("IPAGothic", -13);
    document.layout.viewKinds = {"Interlinear", "RawSource"};
    document.styleName = "Technical";
}

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WorkspaceStreamsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of its own for each test. mkdtemp writes the final name over the six X's in
        // place, so the pattern must be a modifiable string, and folder_ is taken from it
        // afterwards.
        std::string pattern = (fs::temp_directory_path() / "workspace_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw on a failed removal, so leftovers in the
        // temporary folder do not fail a test.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Widens one char to one UTF-16 unit, which gives the right name only while the temporary
    // folder's path is plain ASCII.
    std::u16string Path(const char* name) const {
        const std::string path = (folder_ / name).string();
        return {path.begin(), path.end()};
    }

    // A failed ASSERT_EQ leaves only this helper, and needs a function returning void; the calling
    // test runs on. The root is released at the end of the scope, after which the file can be
    // opened again.
    void Save(RecordingDocument& document, const char* name = "doc.tad") {
        ComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(Path(name).c_str(), kCreateRoot, 0, root.put()), S_OK);
        WorkspaceStreams(document).SaveToStorage(root.get());
    }
    // Exceptions of the codec pass through to the test, and the ComPtr releases the root on the
    // way, so a failed load does not keep the file open.
    void Load(RecordingDocument& document, const char* name = "doc.tad") {
        ComPtr<IStorage> root;
        ASSERT_EQ(StgOpenStorage(Path(name).c_str(), nullptr, kOpenRoot, nullptr, 0, root.put()),
                  S_OK);
        WorkspaceStreams(document).LoadFromStorage(root.get());
    }

    // The caller owns the root and must let go of it before the next open. EXPECT_EQ is used
    // because ASSERT_EQ cannot stand in a function that returns a value.
    ComPtr<IStorage> Edit(const char* name = "doc.tad") {
        ComPtr<IStorage> root;
        EXPECT_EQ(StgOpenStorage(Path(name).c_str(), nullptr, kEditRoot, nullptr, 0, root.put()),
                  S_OK);
        return root;
    }
    // Puts the given bytes in place of a stream and leaves the others alone. STGM_CREATE discards
    // the old content, so a shorter replacement keeps no tail of it.
    void ReplaceStream(std::u16string_view stream, const std::vector<std::uint8_t>& bytes) {
        ComPtr<IStorage> root = Edit();
        ComPtr<IStream> out;
        ASSERT_EQ(
            root->CreateStream(std::u16string(stream).c_str(),
                               STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, 0, out.put()),
            S_OK);
        WriteStreamExact(out.get(), bytes.data(), static_cast<ULONG>(bytes.size()));
        // The stream is closed before the commit, so its content has been handed to the storage
        // when the root is committed.
        out.reset();
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    void RemoveStream(std::u16string_view stream) {
        ComPtr<IStorage> root = Edit();
        ASSERT_EQ(root->DestroyElement(std::u16string(stream).c_str()), S_OK);
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    std::vector<std::uint8_t> StreamBytes(std::u16string_view stream,
                                          const char* file = "doc.tad") {
        ComPtr<IStorage> root;
        EXPECT_EQ(StgOpenStorage(Path(file).c_str(), nullptr, kOpenRoot, nullptr, 0, root.put()),
                  S_OK);
        ComPtr<IStream> in;
        EXPECT_EQ(root->OpenStream(std::u16string(stream).c_str(), nullptr, kOpenRoot, 0, in.put()),
                  S_OK);
        // A stream that did not open has already failed the test above; the check keeps a null
        // pointer from ReadWholeStream and yields an empty content.
        return in ? ReadWholeStream(in.get()) : std::vector<std::uint8_t>{};
    }
    std::vector<std::u16string> StreamNames() {
        ComPtr<IStorage> root;
        EXPECT_EQ(
            StgOpenStorage(Path("doc.tad").c_str(), nullptr, kOpenRoot, nullptr, 0, root.put()),
            S_OK);
        ComPtr<IEnumSTATSTG> elements;
        EXPECT_EQ(root->EnumElements(0, nullptr, 0, elements.put()), S_OK);
        std::vector<std::u16string> names;
        STATSTG stat;
        while (elements->Next(1, &stat, nullptr) == S_OK) {
            // The root may hold streams only, so a nested storage fails here even if its name were
            // expected.
            EXPECT_EQ(stat.type, STGTY_STREAM);
            names.emplace_back(stat.pwcsName);
            // The enumerator allocates each name for its caller, who has to free it; the copy in
            // names is made first.
            CoTaskMemFree(stat.pwcsName);
        }
        // A storage lists its elements in an order of its own, not the order of writing, so both
        // sides are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(WorkspaceStreamsTest, WritesTwelveStreamsInTheirLayouts) {
    RecordingDocument document;
    FillDocument(document);
    Save(document);

    std::vector<std::u16string> expected(kWorkspaceStreamNames.begin(),
                                         kWorkspaceStreamNames.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StreamNames(), expected);
    EXPECT_EQ(document.calls, (std::vector<std::string>{"write info3", "write info"}));

    // The three sources "ab", "" and "c" stand together without separators; only the boundaries
    // stream tells where one ends.
    EXPECT_EQ(StreamBytes(u"SrcText"), (std::vector<std::uint8_t>{'a', 0, 'b', 0, 'c', 0}));
    EXPECT_EQ(StreamBytes(u"TrgText").size(), 8u);
    // The count 3 comes first, then all source ends, then all translation ends. With one separator
    // counted between sentences, "ab" ends at 2, "" at 3 and "c" at 5; "xyz" ends at 3, "q" at 5
    // and "" at 6. The separators are counted though the text streams do not hold them.
    EXPECT_EQ(StreamBytes(u"SentenceBoundaries"),
              Bytes().U32(3).U32(2).U32(3).U32(5).U32(3).U32(5).U32(6).data);
    // Each record is a sentence index, a number of settings, and start, length and name for each.
    // Sentence 1 has no settings and no record; 0xFFFFFFFF in place of an index ends the list.
    EXPECT_EQ(StreamBytes(u"POSSettingsInfo"), Bytes()
                                                   .U32(0)
                                                   .U32(2)
                                                   .U32(0)
                                                   .U32(1)
                                                   .Z(u"Noun")
                                                   .U32(1)
                                                   .U32(1)
                                                   .Z(u"Verb")
                                                   .U32(2)
                                                   .U32(1)
                                                   .U32(0)
                                                   .U32(1)
                                                   .Z(u"Adj")
                                                   .U32(0xFFFFFFFF)
                                                   .data);
    // After the sentence index and the entry count, each entry has its counted source ranges, its
    // counted translation ranges, a block size and the block. The first block holds dictionary ID
    // 7, word length 3 and the parts of speech 11 and 12. The second entry has no attributes and
    // still gets a full block of 16 zeros.
    EXPECT_EQ(StreamBytes(u"DictionarySourceInfo"), Bytes()
                                                        .U32(0)
                                                        .U32(2)
                                                        .U32(1)
                                                        .U32(0)
                                                        .U32(2)
                                                        .U32(1)
                                                        .U32(0)
                                                        .U32(3)
                                                        .U32(16)
                                                        .U32(7)
                                                        .U32(3)
                                                        .U32(11)
                                                        .U32(12)
                                                        .U32(1)
                                                        .U32(1)
                                                        .U32(1)
                                                        .U32(1)
                                                        .U32(2)
                                                        .U32(1)
                                                        .U32(16)
                                                        .Zeros(16)
                                                        .U32(0xFFFFFFFF)
                                                        .data);
    // A count and then one byte for each sentence in order, empty sentences included; hence 7
    // bytes for three sentences.
    EXPECT_EQ(StreamBytes(u"SentenceInfoState"),
              (std::vector<std::uint8_t>{3, 0, 0, 0, 0x06, 0xA0, 0x11}));
    // The undefined-word scan bit is not kept.
    EXPECT_EQ(StreamBytes(u"SentenceInfoState2"), (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 1, 0}));
    const std::vector<std::uint8_t> layout = StreamBytes(u"LayoutInfo");
    // Two fonts of 60 bytes, the count of views, then "Interlinear" with 12 units and "RawSource"
    // with 10, each counting its ending zero.
    ASSERT_EQ(layout.size(), 120u + 4 + 24 + 20);
    const auto font = LogFontToBytes(document.layout.sourceFont);
    EXPECT_TRUE(std::equal(font.begin(), font.end(), layout.begin()));
    EXPECT_EQ(std::vector<std::uint8_t>(layout.begin() + 120, layout.end()),
              Bytes().U32(2).Z(u"Interlinear").Z(u"RawSource").data);
    // The number of names and the number of IDs are written separately, then all names, then all
    // IDs. Name and ID belong together by position: "My words" is the second name and 4 the second
    // ID.
    EXPECT_EQ(StreamBytes(u"DictionaryNames"),
              Bytes().U32(2).U32(2).Z(u"Standard").Z(u"My words").U32(0).U32(4).data);
    EXPECT_EQ(StreamBytes(u"TranslationStyleName"), Bytes().Z(u"Technical").data);
    EXPECT_EQ(StreamBytes(u"TranslationEngineInfo3"),
              std::vector<std::uint8_t>(std::begin("pair+prefs"), std::end("pair+prefs") - 1));
    // Without an engine neither engine stream is written, and the workspace still loads.
    RecordingDocument plain;
    FillDocument(plain);
    plain.hasEngine = false;
    Save(plain);
    std::erase_if(expected, [](const std::u16string& name) {
        return name == u"TranslationEngineInfo3" || name == u"TranslationEngineInfo";
    });
    EXPECT_EQ(StreamNames(), expected);
    EXPECT_TRUE(plain.calls.empty());
    RecordingDocument loaded;
    Load(loaded);
    EXPECT_EQ(SourceTexts(loaded.database), SourceTexts(plain.database));
    EXPECT_TRUE(loaded.log.empty());
}

// Another reader of compound files sees the twelve streams and nothing else.
TEST_F(WorkspaceStreamsTest, OlefileListsTheStreams) {
    RecordingDocument document;
    FillDocument(document);
    Save(document);
    // DEFECT_INCORRECT makes olefile raise on structural defects of that level or worse, so a
    // malformed file gives a nonzero exit code. Each line printed is name, type and size in bytes,
    // where type 2 is a stream.
    const char* lister = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for entry in sorted(ole.listdir(streams=True, storages=True)):
    print('/'.join(entry), ole.get_type(entry), ole.get_size('/'.join(entry)))
)";
    const std::u16string path = Path("doc.tad");
    const storage_test::ProcessResult listed = storage_test::run(
        {"/usr/bin/python3", "-c", lister, std::string(path.begin(), path.end())});
    ASSERT_EQ(listed.exit_code, 0) << listed.output;
    EXPECT_EQ(listed.output,
              "DictionaryNames 2 52\n"
              "DictionarySourceInfo 2 100\n"
              "LayoutInfo 2 168\n"
              "POSSettingsInfo 2 72\n"
              "SentenceBoundaries 2 28\n"
              "SentenceInfoState 2 7\n"
              "SentenceInfoState2 2 7\n"
              "SrcText 2 6\n"
              "TranslationEngineInfo 2 43\n"
              "TranslationEngineInfo3 2 10\n"
              "TranslationStyleName 2 20\n"
              "TrgText 2 8\n");
}

TEST_F(WorkspaceStreamsTest, LoadRestoresEveryStream) {
    RecordingDocument saved;
    FillDocument(saved);
    Save(saved);
    RecordingDocument loaded;
    Load(loaded);

    const SentenceDatabase& db = loaded.database;
    EXPECT_EQ(CheckSentenceDatabaseInvariants(db), "");
    EXPECT_EQ(SourceTexts(db), (std::vector<std::u16string>{u"ab", u"", u"c"}));
    EXPECT_EQ(TranslationTexts(db), (std::vector<std::u16string>{u"xyz", u"q", u""}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(db.GetSentence(i).state, saved.database.GetSentence(i).state) << i;
        // Masked because the scan bit does not survive a save; sentence 1 comes back with the
        // manual end alone and sentence 2 with 0.
        EXPECT_EQ(db.GetSentence(i).state2,
                  saved.database.GetSentence(i).state2 & SentenceInfo::ManualEndOfSentence)
            << i;
        EXPECT_EQ(db.GetSentence(i).GetPOSSettings(),
                  saved.database.GetSentence(i).GetPOSSettings())
            << i;
    }
    const SharedWordEntries entries = db.GetSentence(0).GetSharedWordEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].sourceRanges, (std::vector<WordRange>{{0, 2}}));
    EXPECT_EQ(entries[0].targetRanges, (std::vector<WordRange>{{0, 3}}));
    EXPECT_EQ(entries[0].GetDictID(), 7);
    EXPECT_EQ(entries[0].GetDictWordLen(), 3);
    EXPECT_EQ(entries[0].GetSourcePOS(), 11);
    EXPECT_EQ(entries[0].GetTargetPOS(), 12);
    // Written without attributes, read back with a block of zeros.
    EXPECT_EQ(entries[1].GetDictID(), 0);
    EXPECT_TRUE(db.GetSentence(1).GetSharedWordEntries().empty());

    ASSERT_TRUE(loaded.restored);
    EXPECT_EQ(*loaded.restored, saved.layout);
    EXPECT_EQ(loaded.names, saved.names);
    EXPECT_EQ(loaded.styleName, "Technical");
    // Once the newer record is read completely the older one is not touched, although the file
    // holds both.
    EXPECT_EQ(loaded.calls, (std::vector<std::string>{"read info3 pair+prefs"}));
    EXPECT_TRUE(loaded.log.empty());
}

TEST_F(WorkspaceStreamsTest, TwoSavesAreByteIdentical) {
    RecordingDocument document;
    FillDocument(document);
    Save(document, "one.tad");
    Save(document, "two.tad");
    // Loaded and saved again, the document writes the same streams.
    RecordingDocument loaded;
    Load(loaded, "one.tad");
    // The recording document does not apply a restored layout by itself. Without this line the
    // third file would get zero fonts and no views.
    loaded.layout = *loaded.restored;
    Save(loaded, "three.tad");
    for (std::u16string_view stream : kWorkspaceStreamNames) {
        // Compares stream contents, not whole files. The third file matches although an entry
        // without attributes comes back with zeros, since both forms are written as the same 16
        // zero bytes.
        const std::vector<std::uint8_t> first = StreamBytes(stream, "one.tad");
        EXPECT_EQ(StreamBytes(stream, "two.tad"), first);
        EXPECT_EQ(StreamBytes(stream, "three.tad"), first);
    }
}

TEST_F(WorkspaceStreamsTest, OneEmptySentence) {
    RecordingDocument document;
    Save(document);
    EXPECT_TRUE(StreamBytes(u"SrcText").empty());
    EXPECT_TRUE(StreamBytes(u"TrgText").empty());
    // One sentence with a source end and a translation end of 0: no sentence precedes it, so no
    // separator is counted.
    EXPECT_EQ(StreamBytes(u"SentenceBoundaries"), Bytes().U32(1).U32(0).U32(0).data);
    // With no records the stream is not empty; it still holds the end marker.
    EXPECT_EQ(StreamBytes(u"POSSettingsInfo"), Bytes().U32(0xFFFFFFFF).data);
    EXPECT_EQ(StreamBytes(u"DictionarySourceInfo"), Bytes().U32(0xFFFFFFFF).data);
    RecordingDocument loaded;
    Load(loaded);
    EXPECT_EQ(loaded.database.GetSentenceCount(), 1u);
    EXPECT_TRUE(loaded.database.GetSentence(0).IsEmpty());
    EXPECT_TRUE(loaded.log.empty());
}

TEST_F(WorkspaceStreamsTest, OlderEngineRecordIsReadWhenTheCurrentOneFails) {
    RecordingDocument saved;
    FillDocument(saved);
    Save(saved);
    RecordingDocument loaded;
    loaded.engineInfo3Reads = false;
    Load(loaded);
    EXPECT_EQ(loaded.calls, (std::vector<std::string>{"read info3 pair+prefs",
                                                      "read info English to Japanese prefs"}));
    EXPECT_EQ(loaded.log, (std::vector<std::u16string>{
                              u"Ignoring error reading Translation Engine Info from workspace"}));

    // A missing newer record is no error: the older one is read straight away and nothing is
    // logged, unlike the record above that was there but could not be read.
    RemoveStream(u"TranslationEngineInfo3");
    RecordingDocument older;
    Load(older);
    EXPECT_EQ(older.calls, (std::vector<std::string>{"read info English to Japanese prefs"}));
    EXPECT_TRUE(older.log.empty());
}

TEST(WorkspaceStreams, OlderEngineNamesChooseTheirPair) {
    struct Case {
        std::u16string_view name;
        const char* pair;
        std::u16string_view expected;
    } cases[] = {
        {u"Zentrovia E to J Translation Engine 2.0", "English to Japanese",
         u"Zentrovia E to J Translation Engine"},
        {u"Zentrovia J to E", "Japanese to English", u"Zentrovia J to E Translation Engine"},
        {u"Zentrovia E to ", "", u""},
        {u"zentrovia e to j Translation Engine", "", u""},
        {u"", "", u""},
    };
    // The beginning of the name decides, with case counting, and text after the direction is
    // ignored: a trailing "2.0" still gives the pair and the expected name without it. A name cut
    // off before the target letter, a lower-case one and an empty one give no pair, but the stored
    // name is kept in each case.
    for (const Case& c : cases) {
        const OlderEngineRecord record = ClassifyOlderEngineName(c.name);
        EXPECT_EQ(record.languagePair, c.pair);
        EXPECT_EQ(record.expectedEngineName, c.expected);
        EXPECT_EQ(record.storedEngineName, c.name);
    }
}

TEST_F(WorkspaceStreamsTest, MissingRequiredStreamsAndBadTexts) {
    for (std::u16string_view stream : {u"SrcText", u"TrgText", u"SentenceBoundaries"}) {
        RecordingDocument saved;
        FillDocument(saved);
        // Saves afresh in every round, which also brings back the stream removed in the round
        // before.
        Save(saved);
        RemoveStream(stream);
        RecordingDocument loaded;
        EXPECT_THROW(Load(loaded), WorkspaceFileCorrupted_NoSubStreamFound);
    }
    RecordingDocument saved;
    Save(saved);
    // Three bytes are one and a half UTF-16 units. Unlike damage in the optional streams, this
    // ends the load with an exception instead of a log line.
    ReplaceStream(u"SrcText", {'a', 0, 'b'});
    RecordingDocument loaded;
    try {
        Load(loaded);
        ADD_FAILURE() << "an odd text stream loaded";
    } catch (const HResultError& e) {
        EXPECT_EQ(e.Hr(), CONVERT10_E_STG_FMT);
    }
}

TEST_F(WorkspaceStreamsTest, MissingOptionalStreamsAreSkippedSilently) {
    RecordingDocument saved;
    FillDocument(saved);
    Save(saved);
    for (std::u16string_view stream :
         {u"TranslationEngineInfo3", u"TranslationEngineInfo", u"POSSettingsInfo",
          u"DictionarySourceInfo", u"SentenceInfoState", u"SentenceInfoState2", u"LayoutInfo",
          u"DictionaryNames", u"TranslationStyleName"})
        RemoveStream(stream);
    RecordingDocument loaded;
    // Set beforehand so that the check below can tell a load that resets the name to the standard
    // style from one that leaves the name alone.
    loaded.styleName = "left over";
    Load(loaded);
    EXPECT_TRUE(loaded.log.empty());
    EXPECT_TRUE(loaded.calls.empty());
    EXPECT_FALSE(loaded.restored);
    EXPECT_EQ(loaded.styleName, "");
    EXPECT_EQ(SourceTexts(loaded.database), (std::vector<std::u16string>{u"ab", u"", u"c"}));
    // The splits leave their sentences with NeedsScanning clear.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.database.GetSentence(i).state, 0) << i;
        EXPECT_EQ(loaded.database.GetSentence(i).state2, 0) << i;
        EXPECT_TRUE(loaded.database.GetSentence(i).GetPOSSettings().empty());
    }
}

// One damaged stream a case: the load logs it, keeps what came before, and goes on.
TEST_F(WorkspaceStreamsTest, DamagedStreamsAreLoggedAndTheLoadGoesOn) {
    struct Case {
        const char* what;
        std::u16string_view stream;
        std::vector<std::uint8_t> bytes;
        std::vector<std::u16string> logged;
        std::vector<std::u16string> sources;  // the sentences the load left
    };
    const std::u16string boundaries = u"Ignoring error reading Sentence Boundaries from workspace";
    const std::u16string pos = u"Ignoring error reading POS Setting Info from workspace";
    const std::u16string state = u"Ignoring error reading SentenceInfoState from workspace";
    const std::u16string state2 = u"Ignoring error reading SentenceInfoState2 from workspace";
    // With fewer sentences, the records of the third and the three states no longer fit.
    const std::vector<std::u16string> kBoundaries{boundaries, pos, state, state2};
    // Sentence indexes must be new and below the sentence count, and the end marker must be
    // present. A repeated 0, a 3 with three sentences, a list that just stops and a setting count
    // of 0xFFFFFFFF each break off the reading.
    const std::vector<std::u16string> kPOS{pos};
    // The block size 0xFFFFFFF0 plus its 16 bytes is 2^32, which is 0 in 32 bits; the case fails
    // only if the size is compared with what is left in the stream without such a wrap.
    const std::vector<std::u16string> kDict{
        u"Ignoring error reading Dictionary Source Info from workspace"};
    // Four states with four bytes are complete in themselves; they are refused because the
    // document has three sentences.
    const std::vector<std::u16string> kState{state};
    const std::vector<std::u16string> kState2{state2};
    // The fonts need 120 bytes, so 100 cut into the second one. In the other case both fonts are
    // whole, but 5000 names are announced and none follows.
    const std::vector<std::u16string> kLayout{u"Ignoring error reading Layout Info from workspace"};
    // Refused are a name count that differs from the ID count, and two names followed by a single
    // ID.
    const std::vector<std::u16string> kNames{
        u"Ignoring error reading DictionaryNames from workspace"};
    // What the load leaves when the boundaries are intact: damage in a later stream does not
    // change the sentence texts.
    const std::vector<std::u16string> all{u"ab", u"", u"c"};
    // Splits made before a bad pair of ends stay. With translation ends 3 and 3 the first split at
    // 2 and 3 holds and the second is refused, leaving "ab" and "c"; a source end of 9 in a text
    // of three characters fails at once and leaves "abc" whole. A count of 0x40000000 at four
    // bytes an end makes 2^32, which would be 0 in 32 bits, so it tests the size check as well.
    const Case cases[] = {
        {"equal translation ends",
         u"SentenceBoundaries",
         Bytes().U32(3).U32(2).U32(3).U32(5).U32(3).U32(3).U32(6).data,
         kBoundaries,
         {u"ab", u"c"}},
        {"source ends fall",
         u"SentenceBoundaries",
         Bytes().U32(3).U32(2).U32(1).U32(5).U32(3).U32(5).U32(6).data,
         kBoundaries,
         {u"ab", u"c"}},
        {"an end past the text",
         u"SentenceBoundaries",
         Bytes().U32(2).U32(9).U32(10).U32(3).U32(6).data,
         kBoundaries,
         {u"abc"}},
        {"a count past the stream",
         u"SentenceBoundaries",
         Bytes().U32(0x40000000).U32(1).data,
         kBoundaries,
         {u"abc"}},
        {"cut ends",
         u"SentenceBoundaries",
         Bytes().U32(3).U32(2).U32(3).data,
         kBoundaries,
         {u"abc"}},
        {"a repeated index", u"POSSettingsInfo",
         Bytes().U32(0).U32(1).U32(0).U32(1).Z(u"N").U32(0).U32(0).U32(0xFFFFFFFF).data, kPOS, all},
        {"an index past the sentences", u"POSSettingsInfo",
         Bytes().U32(3).U32(0).U32(0xFFFFFFFF).data, kPOS, all},
        {"no end marker", u"POSSettingsInfo", Bytes().U32(0).U32(1).U32(0).U32(1).Z(u"N").data,
         kPOS, all},
        {"a huge setting count", u"POSSettingsInfo", Bytes().U32(0).U32(0xFFFFFFFF).data, kPOS,
         all},
        {"a huge range count", u"DictionarySourceInfo", Bytes().U32(0).U32(1).U32(0x7FFFFFFF).data,
         kDict, all},
        {"an attribute block past the stream", u"DictionarySourceInfo",
         Bytes().U32(0).U32(1).U32(0).U32(0).U32(0xFFFFFFF0).Zeros(16).data, kDict, all},
        {"more states than sentences", u"SentenceInfoState", Bytes().U32(4).Zeros(4).data, kState,
         all},
        {"cut states", u"SentenceInfoState2", Bytes().U32(3).Zeros(1).data, kState2, all},
        {"cut fonts", u"LayoutInfo", Bytes().Zeros(100).data, kLayout, all},
        {"a name count past the stream", u"LayoutInfo", Bytes().Zeros(120).U32(5000).data, kLayout,
         all},
        {"two different counts", u"DictionaryNames", Bytes().U32(1).U32(2).Z(u"a").Z(u"b").data,
         kNames, all},
        {"cut IDs", u"DictionaryNames", Bytes().U32(2).U32(2).Z(u"a").Z(u"b").U32(1).data, kNames,
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDocument saved;
        FillDocument(saved);
        Save(saved);
        ReplaceStream(c.stream, c.bytes);
        RecordingDocument loaded;
        Load(loaded);
        // The whole list is compared, so streams that could still be read must not add a line
        // either.
        EXPECT_EQ(loaded.log, c.logged);
        EXPECT_EQ(SourceTexts(loaded.database), c.sources);
        // A load that broke off midway must still leave the database consistent, not merely with
        // the expected texts.
        EXPECT_EQ(CheckSentenceDatabaseInvariants(loaded.database), "");
        // The streams after the damaged one were still read.
        EXPECT_EQ(loaded.styleName, "Technical");
    }
}

TEST_F(WorkspaceStreamsTest, DamageKeepsWhatWasAppliedBefore) {
    RecordingDocument saved;
    FillDocument(saved);
    Save(saved);
    ReplaceStream(u"POSSettingsInfo",
                  Bytes().U32(0).U32(1).U32(1).U32(1).Z(u"Kept").U32(0).U32(0).data);
    ReplaceStream(u"SentenceInfoState", Bytes().U32(2).data);  // count past the stream
    // The counts 1 and 2 disagree, so no name is taken over. The table still ends up empty:
    // "stale", added below before the load, is gone even though the stream was refused.
    ReplaceStream(u"DictionaryNames", Bytes().U32(1).U32(2).Z(u"a").Z(u"b").U32(1).data);
    RecordingDocument loaded;
    loaded.names.Append("stale", 9);
    Load(loaded);
    // The record for sentence 0 was complete and is applied; the second record with index 0 then
    // ends the reading and does not clear it.
    EXPECT_EQ(loaded.database.GetSentence(0).GetPOSSettings(),
              (std::vector<POSSettingEntry>{{1, 1, u"Kept"}}));
    // Two states are announced and no byte follows, so the state is left as the split set it.
    EXPECT_EQ(loaded.database.GetSentence(0).state, 0);
    EXPECT_EQ(loaded.names.Size(), 0u);
    EXPECT_EQ(loaded.log.size(), 3u);
}

// Traces four entries against "ab" and "xyz". The first two fit. The third covers source 1 with
// length 2, ending at 3 in a text of two characters. The fourth starts at 0xFFFFFFFF with length
// 2, whose sum wraps to 1 in 32 bits and would look valid if added that way. Dropping the last two
// is no damage, so nothing is logged and the end marker is still reached.
TEST_F(WorkspaceStreamsTest, WordEntriesOutsideTheirSentenceAreDropped) {
    RecordingDocument saved;
    FillDocument(saved);
    Save(saved);
    // Sentence 0: "ab" / "xyz". Attribute blocks: short (none), long (first 16 bytes).
    ReplaceStream(u"DictionarySourceInfo", Bytes()
                                               .U32(0)
                                               .U32(4)
                                               .U32(1)
                                               .U32(0)
                                               .U32(2)
                                               .U32(1)
                                               .U32(0)
                                               .U32(3)
                                               .U32(4)
                                               .Zeros(4)
                                               .U32(1)
                                               .U32(1)
                                               .U32(1)
                                               .U32(1)
                                               .U32(0)
                                               .U32(1)
                                               .U32(20)
                                               .U32(5)
                                               .U32(1)
                                               .U32(2)
                                               .U32(3)
                                               .U32(99)
                                               .U32(1)
                                               .U32(1)
                                               .U32(2)
                                               .U32(0)
                                               .U32(0)
                                               .U32(1)
                                               .U32(0xFFFFFFFF)
                                               .U32(2)
                                               .U32(0)
                                               .U32(0)
                                               .U32(0xFFFFFFFF)
                                               .data);
    RecordingDocument loaded;
    Load(loaded);
    EXPECT_TRUE(loaded.log.empty());
    const SharedWordEntries entries = loaded.database.GetSentence(0).GetSharedWordEntries();
    ASSERT_EQ(entries.size(), 2u);
    // A block of 4 bytes is too short for the attributes and counts as none, in contrast to a full
    // block of zeros, which gives dictionary ID 0.
    EXPECT_FALSE(entries[0].HasAttributes());
    EXPECT_EQ(entries[0].GetDictID(), SharedWordEntry::kNoDictID);
    // From the block of 20 bytes the first four values 5, 1, 2 and 3 are used; the fifth, 99, is
    // passed over so that the next entry starts at the right place.
    EXPECT_EQ(entries[1].GetDictID(), 5);
    EXPECT_EQ(entries[1].GetTargetPOS(), 3);
}

TEST_F(WorkspaceStreamsTest, LayoutNamesAreCappedAndDuplicatesSkipped) {
    RecordingDocument saved;
    FillDocument(saved);
    Save(saved);
    Bytes layout;
    layout.Zeros(120).U32(1000000);
    // Every announced name is present, if only as an empty one, so the count agrees with the
    // stream and the cap is what limits the list. The first 100 have text, so all 64 that are kept
    // are "SideBySide".
    for (int i = 0; i < 1000000; ++i) layout.Z(i < 100 ? u"SideBySide" : u"");
    ReplaceStream(u"LayoutInfo", layout.data);
    ReplaceStream(
        u"DictionaryNames",
        Bytes().U32(4).U32(4).Z(u"A").Z(u"B").Z(u"A").Z(u"C").U32(1).U32(2).U32(3).U32(1).data);
    RecordingDocument loaded;
    Load(loaded);
    ASSERT_TRUE(loaded.restored);
    EXPECT_EQ(loaded.restored->viewKinds.size(), kMaxWorkspaceViews);
    EXPECT_EQ(loaded.restored->viewKinds.front(), "SideBySide");
    // The first use of a name or an ID wins. Of the pairs A/1, B/2, A/3 and C/1, the third repeats
    // a name and the fourth an ID; both are left out whole, each with its own log line.
    EXPECT_EQ(loaded.names.GetNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(loaded.names.GetIDs(), (std::vector<std::uint32_t>{1, 2}));
    // The lines follow the order of loading, with the layout before the dictionary names.
    EXPECT_EQ(loaded.log,
              (std::vector<std::u16string>{
                  u"Ignoring windows beyond the first 64 named in Layout Info of the workspace",
                  u"Ignoring duplicate name in DictionaryNames from workspace",
                  u"Ignoring duplicate ID in DictionaryNames from workspace"}));
}

TEST_F(WorkspaceStreamsTest, AFailedSaveCommitsNothing) {
    RecordingDocument first;
    FillDocument(first);
    Save(first);
    const std::vector<std::uint8_t> before = FileBytes(folder_ / "doc.tad");
    // A storage opened for reading refuses the first stream.
    ComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorage(Path("doc.tad").c_str(), nullptr, kOpenRoot, nullptr, 0, root.put()),
              S_OK);
    RecordingDocument second;
    EXPECT_THROW(WorkspaceStreams(second).SaveToStorage(root.get()), HResultError);
    // Released before the file is read, so the comparison also covers anything that closing the
    // root might write.
    root.reset();
    EXPECT_EQ(FileBytes(folder_ / "doc.tad"), before);
}

TEST(WorkspaceStreams, NameToIDTableLooksUpBothWays) {
    NameToIDTable table;
    table.Append("Standard", 0);
    // A name that is the beginning of another one, so that a lookup by prefix would find the wrong
    // entry.
    table.Append("Stand", 5);
    std::uint32_t id = 99;
    EXPECT_TRUE(table.Lookup("Stand", id));
    EXPECT_EQ(id, 5u);
    EXPECT_FALSE(table.Lookup("standard", id));
    EXPECT_FALSE(table.Lookup("Standard ", id));
    // 0 is an ordinary ID; a missing one is reported as nullopt and not as an empty name.
    EXPECT_EQ(table.LookupName(0), "Standard");
    EXPECT_EQ(table.LookupName(7), std::nullopt);
    EXPECT_TRUE(table.HasID(5));
    EXPECT_FALSE(table.HasID(6));
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
}

}  // namespace
