/*
 * Saves a workspace document into the streams of an OLE structured storage and loads it back. Each
 * stream has a transfer method whose store flag sets the direction. Loading has a fixed order: the
 * two texts go into a single sentence, the boundaries split it, and the records keyed by sentence
 * index follow. Apart from the engine streams, which the document writes itself, a writer collects
 * its bytes and writes them in one call, and a reader walks them with a cursor that throws when
 * they run short. Texts and boundaries must exist; other streams may be missing.
 */
#include "translation-editor/exchange/workspace_streams.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "framework/ansi_text.h"
#include "framework/document-model/name_to_id_table.h"
#include "framework/document-model/stream_write.h"
#include "platform/com/comptr.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/sentences/sentence_database.h"
#include "translation-editor/sentences/sentence_exceptions.h"

namespace {

// STGM_CREATE replaces a stream of the same name. Streams inside a storage have to be opened with
// exclusive sharing, for reading as well.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD kOpenMode = STGM_SHARE_EXCLUSIVE | STGM_READ;
// Stands where a sentence index would and closes a list of records. It is also the largest text
// end that TransferSentenceBoundaries accepts.
constexpr std::uint32_t kEndOfRecords = 0xFFFFFFFF;
// Four 32-bit fields: dictionary ID, word length, source POS and target POS.
constexpr std::uint32_t kAttributeBlockSize = 16;

// The log lines of the load, English and Japanese.
struct LogLine {
    std::u16string_view english;
    std::u16string_view japanese;
};
constexpr LogLine kEngineInfoError{u"Ignoring error reading Translation Engine Info from workspace",
                                   u"無効なエンジン情報を無視しました。"};
constexpr LogLine kBoundariesError{u"Ignoring error reading Sentence Boundaries from workspace",
                                   u"文末判定で生じたエラーを無視しました。"};
constexpr LogLine kPOSError{u"Ignoring error reading POS Setting Info from workspace",
                            u"品詞設定データ読み取り時のエラーを無視しました。"};
constexpr LogLine kDictSourceError{u"Ignoring error reading Dictionary Source Info from workspace",
                                   u"辞書ソースデータ読み取り時のエラーを無視しました。"};
constexpr LogLine kStateError{u"Ignoring error reading SentenceInfoState from workspace",
                              u"文設定データ読み取り時のエラーを無視しました。"};
constexpr LogLine kState2Error{u"Ignoring error reading SentenceInfoState2 from workspace",
                               u"文設定データ２読み取り時のエラーを無視しました。"};
constexpr LogLine kLayoutError{u"Ignoring error reading Layout Info from workspace",
                               u"表示形式データ読み取り時のエラーを無視しました。"};
constexpr LogLine kTooManyViews{
    u"Ignoring windows beyond the first 64 named in Layout Info of the workspace",
    u"表示形式データのウィンドウが多すぎます。最初の64個だけを開きました。"};
constexpr LogLine kDuplicateName{u"Ignoring duplicate name in DictionaryNames from workspace",
                                 u"辞書名の重複がありました。重複した辞書を無視しました。"};
constexpr LogLine kDuplicateID{u"Ignoring duplicate ID in DictionaryNames from workspace",
                               u"辞書ＩＤの重複がありました。重複した辞書ＩＤを無視しました。"};
constexpr LogLine kNamesError{u"Ignoring error reading DictionaryNames from workspace",
                              u"辞書名読み取り時のエラーを無視しました。"};
// Both languages spell the number out, so a new cap needs new texts.
static_assert(kMaxWorkspaceViews == 64, "the log line names the cap");

// Raised for contents that do not fit a stream's layout. Being noreturn, it lets a caller go on
// using a value right after the check.
[[noreturn]] void Damaged() { throw HResultError(CONVERT10_E_STG_FMT); }

// A stream's bytes as they are built, written in one call.
class StreamBytes {
  public:
    void U32(std::uint32_t value) {
        // Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    // Two bytes a unit, the low one first, with no length and no terminator; the reader needs to
    // know the extent from elsewhere.
    void Text(std::u16string_view text) {
        for (char16_t unit : text) {
            bytes_.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            bytes_.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
    }
    // The reader stops at the first zero unit, so the text must not contain one itself.
    void ZString(std::u16string_view text) {
        Text(text);
        bytes_.insert(bytes_.end(), {0, 0});
    }
    // Narrow strings are widened before they are stored, so the streams hold a single kind of
    // string.
    void NarrowZString(std::string_view text) {
        std::u16string wide;
        ZString(AnsiStringToWString(wide, text));
    }
    void Bytes(std::span<const std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    void WriteTo(IStream* stream) const {
        // A stream write takes a 32-bit count; a larger size is refused here instead of being cut
        // by the cast below.
        if (bytes_.size() > std::numeric_limits<ULONG>::max()) throw HResultError(STG_E_MEDIUMFULL);
        WriteStreamExact(stream, bytes_.data(), static_cast<ULONG>(bytes_.size()));
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Reads a stream's bytes; every read past the end is a format error, and a
// count is refused before anything is reserved for it when its records
// cannot fit in the rest of the stream.
class StreamCursor {
  public:
    // Keeps a view, not a copy: the vector with the bytes must outlive the cursor.
    explicit StreamCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }

    std::span<const std::uint8_t> Bytes(std::size_t count) {
        // Compared with what is left rather than by adding to the position, so a huge count cannot
        // wrap round and pass.
        if (count > Remaining()) Damaged();
        const auto out = bytes_.subspan(position_, count);
        position_ += count;
        return out;
    }
    // Goes through Bytes, so skipping past the end is an error as well.
    void Skip(std::size_t count) { Bytes(count); }
    std::uint32_t U32() {
        const auto b = Bytes(4);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::uint32_t Count(std::size_t minimumRecordBytes) {
        const std::uint32_t count = U32();
        // The product is taken in 64 bits: 0x20000000 records of 8 bytes would wrap to 0 in 32
        // bits and pass. The minimum is the size of the smallest possible record, so a sound count
        // is never refused.
        if (static_cast<std::uint64_t>(count) * minimumRecordBytes > Remaining()) Damaged();
        return count;
    }
    std::u16string ZString() {
        std::u16string text;
        for (;;) {
            // A text without a terminator runs into the end of the stream and throws here, so the
            // loop always ends.
            const auto b = Bytes(2);
            const auto unit = static_cast<char16_t>(b[0] | (b[1] << 8));
            if (unit == 0) return text;
            text += unit;
        }
    }
    std::string NarrowZString() {
        std::string narrow;
        return WStringToAnsiString(narrow, ZString());
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Returns the new position from the start of the stream; a move of 0 from the end therefore yields
// its size.
std::uint64_t Seek(IStream* stream, std::int64_t move, DWORD origin) {
    LARGE_INTEGER distance{};
    distance.QuadPart = move;
    ULARGE_INTEGER position{};
    check_hr(stream->Seek(distance, origin, &position));
    return position.QuadPart;
}

// Edits made by the load are not the user's: they set no state bits.
class ProgrammaticEdit {
  public:
    // The former value is kept and put back, so that one such edit inside another does not end the
    // outer one early. The destructor also covers an exception in between.
    explicit ProgrammaticEdit(SentenceDatabase& database)
        : database_(database), saved_(database.programmaticUpdate) {
        database.programmaticUpdate = true;
    }
    ~ProgrammaticEdit() { database_.programmaticUpdate = saved_; }
    // A copy would put the saved value back a second time.
    ProgrammaticEdit(const ProgrammaticEdit&) = delete;
    ProgrammaticEdit& operator=(const ProgrammaticEdit&) = delete;

  private:
    SentenceDatabase& database_;
    bool saved_;
};

ComPtr<IStream> CreateStream(IStorage* root, std::u16string_view name) {
    ComPtr<IStream> stream;
    // The view need not end in a zero, which the call requires, so the name is copied into a
    // string first.
    check_hr(root->CreateStream(std::u16string(name).c_str(), kCreateMode, 0, 0, stream.put()));
    return stream;
}

// Null when the stream cannot be opened.
ComPtr<IStream> OpenStream(IStorage* root, std::u16string_view name, HRESULT& hr) {
    ComPtr<IStream> stream;
    // The result is handed back through hr, so the caller can tell a missing stream from another
    // failure.
    hr = root->OpenStream(std::u16string(name).c_str(), nullptr, kOpenMode, 0, stream.put());
    if (FAILED(hr)) return {};
    return stream;
}

ComPtr<IStream> OpenRequiredStream(IStorage* root, std::u16string_view name) {
    HRESULT hr = S_OK;
    ComPtr<IStream> stream = OpenStream(root, name, hr);
    // A missing stream means the file is no complete workspace and has an exception of its own;
    // other failures keep their HRESULT.
    if (hr == STG_E_FILENOTFOUND) throw WorkspaceFileCorrupted_NoSubStreamFound();
    check_hr(hr);
    return stream;
}

// Records of sentences in rising order, each index below the sentence count,
// closed by kEndOfRecords; readRecord reads the rest of one record.
template <class ReadRecord>
void ReadSentenceRecords(StreamCursor& cursor, std::size_t sentenceCount, ReadRecord readRecord) {
    // Starts below zero so that index 0 is accepted, and is 64 bits wide so that every 32-bit
    // index compares correctly.
    std::int64_t previous = -1;
    for (;;) {
        const std::uint32_t index = cursor.U32();
        // Tested before the range check, which the end marker would fail.
        if (index == kEndOfRecords) return;
        // Rising order also rules out a second record for the same sentence.
        if (static_cast<std::int64_t>(index) <= previous || index >= sentenceCount) Damaged();
        readRecord(static_cast<std::size_t>(index));
        previous = index;
    }
}

// One state byte per sentence after their count: `get` gives a sentence's
// byte to store, `put` takes a loaded byte back into its sentence.
template <typename Get, typename Put>
void TransferStateBytes(SentenceDatabase& database, bool store, IStream* stream, Get get, Put put) {
    if (store) {
        StreamBytes out;
        out.U32(static_cast<std::uint32_t>(database.GetSentenceCount()));
        for (std::size_t i = 0; i < database.GetSentenceCount(); ++i) {
            const std::uint8_t state = get(database.GetSentence(i));
            out.Bytes({&state, 1});
        }
        out.WriteTo(stream);
        return;
    }
    // From here on the bytes are loaded.
    const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
    StreamCursor cursor(bytes);
    const std::uint32_t count = cursor.Count(1);
    // More states than sentences: the stream belongs to other sentence ends.
    if (count > database.GetSentenceCount()) Damaged();
    // With fewer states than sentences, the sentences at the end keep the state they have.
    const auto states = cursor.Bytes(count);
    for (std::size_t i = 0; i < states.size(); ++i) put(database.GetSentence(i), states[i]);
}

void WriteLogFont(StreamBytes& out, const LOGFONTA& font) {
    const auto bytes = LogFontToBytes(font);
    out.Bytes(bytes);
}

LOGFONTA ReadLogFont(StreamCursor& cursor) {
    // A font takes a fixed kLogFontSize bytes; bytes that yield no font count as damage to the
    // whole stream.
    const std::optional<LOGFONTA> font = LogFontFromBytes(cursor.Bytes(kLogFontSize));
    if (!font) Damaged();
    return *font;
}

}  // namespace

OlderEngineRecord ClassifyOlderEngineName(std::u16string_view storedName) {
    OlderEngineRecord record;
    record.storedEngineName = std::u16string(storedName);
    // Both known prefixes are 16 units long, so whatever follows them in the stored name does not
    // matter. A name that matches neither leaves the language pair and the expected name at their
    // defaults.
    const std::u16string_view prefix =
        storedName.substr(0, std::min<std::size_t>(16, storedName.size()));
    if (prefix == u"Zentrovia E to J") {
        record.languagePair = "English to Japanese";
        record.expectedEngineName = u"Zentrovia E to J Translation Engine";
    } else if (prefix == u"Zentrovia J to E") {
        record.languagePair = "Japanese to English";
        record.expectedEngineName = u"Zentrovia J to E Translation Engine";
    }
    return record;
}

std::vector<std::uint8_t> ReadWholeStream(IStream* stream) {
    // The size is found by seeking to the end and back to the start, so the position on entry does
    // not matter. After the read the stream stands at its end.
    const std::uint64_t size = Seek(stream, 0, STREAM_SEEK_END);
    Seek(stream, 0, STREAM_SEEK_SET);
    // A single read takes a 32-bit count.
    if (size > std::numeric_limits<ULONG>::max()) throw HResultError(E_OUTOFMEMORY);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty stream is valid here; whether its reader can do with no bytes shows up later in the
    // cursor.
    if (bytes.empty()) return bytes;
    ULONG read = 0;
    check_hr(stream->Read(bytes.data(), static_cast<ULONG>(size), &read));
    // A stream read may succeed with fewer bytes than asked for, so the count is checked as well
    // as the result.
    if (read != size) Damaged();
    return bytes;
}

void WorkspaceStreams::Log(std::u16string_view english, std::u16string_view japanese) {
    document_.AddErrorLine(english, japanese);
}

// ---- saving and loading

void WorkspaceStreams::SaveToStorage(IStorage* root) {
    using Transfer = void (WorkspaceStreams::*)(bool, IStream*);
    // The position in this table is the index into kWorkspaceStreamNames, so the two must keep the
    // same order. The empty third slot stands for TransferEngineInfo3, whose bool result does not
    // fit the pointer type.
    const std::array<Transfer, 12> transfers{&WorkspaceStreams::TransferSrcText,
                                             &WorkspaceStreams::TransferTrgText,
                                             nullptr,
                                             &WorkspaceStreams::TransferEngineInfo,
                                             &WorkspaceStreams::TransferSentenceBoundaries,
                                             &WorkspaceStreams::TransferPOSSettingsInfo,
                                             &WorkspaceStreams::TransferDictionarySourceInfo,
                                             &WorkspaceStreams::TransferSentenceInfoState,
                                             &WorkspaceStreams::TransferSentenceInfoState2,
                                             &WorkspaceStreams::TransferLayoutInfo,
                                             &WorkspaceStreams::TransferDictionaryNames,
                                             &WorkspaceStreams::TransferTranslationStyleName};
    const bool engineRecords = document_.HasEngineRecords();
    for (std::size_t i = 0; i < transfers.size(); ++i) {
        const bool engineStream = i == 2 || i == 3;
        // Without engine records neither engine stream is created. Loading such a file finds both
        // missing and carries on without a log line.
        if (engineStream && !engineRecords) continue;
        const ComPtr<IStream> stream = CreateStream(root, kWorkspaceStreamNames[i]);
        if (transfers[i])
            (this->*transfers[i])(true, stream.get());
        else
            TransferEngineInfo3(true, stream.get());
    }
    // In a transacted storage the new streams become lasting here, after all of them have been
    // written. With ONLYIFCURRENT the commit fails if someone else has committed changes since the
    // storage was opened.
    check_hr(root->Commit(STGC_ONLYIFCURRENT));
}

void WorkspaceStreams::LoadOptional(IStorage* root, std::u16string_view name,
                                    void (WorkspaceStreams::*transfer)(bool, IStream*),
                                    std::u16string_view english, std::u16string_view japanese) {
    HRESULT hr = S_OK;
    const ComPtr<IStream> stream = OpenStream(root, name, hr);
    // A stream that cannot be opened is passed over without a log line, as it may simply never
    // have been written.
    if (!stream) return;
    try {
        (this->*transfer)(false, stream.get());
    } catch (const std::exception&) {
        // Nothing is rolled back: whatever the transfer had applied before it failed stays in the
        // document.
        Log(english, japanese);
    }
}

void WorkspaceStreams::LoadFromStorage(IStorage* root) {
    // The texts are loaded into sentence 0 and the boundaries split that one, so exactly one
    // sentence must be there at the start.
    if (document_.GetSentenceDatabase().GetSentenceCount() != 1)
        throw std::logic_error("a workspace loads into an emptied document");
    // Both texts must be complete before the boundaries are read, because the ends are checked
    // against their lengths.
    TransferSrcText(false, OpenRequiredStream(root, u"SrcText").get());
    TransferTrgText(false, OpenRequiredStream(root, u"TrgText").get());

    HRESULT hr = S_OK;
    bool engineRead = false;
    if (const ComPtr<IStream> info3 = OpenStream(root, u"TranslationEngineInfo3", hr)) {
        try {
            // There are two ways to fail, a false result and an exception. Either one logs the
            // error and falls back to the older record below.
            engineRead = TransferEngineInfo3(false, info3.get());
        } catch (const std::exception&) {
        }
        if (!engineRead) Log(kEngineInfoError.english, kEngineInfoError.japanese);
    }
    // Also reached when the newer stream is missing. If both records are unreadable, the same line
    // is logged twice.
    if (!engineRead)
        LoadOptional(root, u"TranslationEngineInfo", &WorkspaceStreams::TransferEngineInfo,
                     kEngineInfoError.english, kEngineInfoError.japanese);

    {
        // Opened outside the try block: a missing stream ends the load, while unreadable contents
        // are logged and leave the sentences split as far as the reading got.
        const ComPtr<IStream> boundaries = OpenRequiredStream(root, u"SentenceBoundaries");
        try {
            TransferSentenceBoundaries(false, boundaries.get());
        } catch (const std::exception&) {
            Log(kBoundariesError.english, kBoundariesError.japanese);
        }
    }

    // These streams come after the boundaries because their records name sentences by index and
    // are checked against the sentence count.
    LoadOptional(root, u"POSSettingsInfo", &WorkspaceStreams::TransferPOSSettingsInfo,
                 kPOSError.english, kPOSError.japanese);
    LoadOptional(root, u"DictionarySourceInfo", &WorkspaceStreams::TransferDictionarySourceInfo,
                 kDictSourceError.english, kDictSourceError.japanese);
    LoadOptional(root, u"SentenceInfoState", &WorkspaceStreams::TransferSentenceInfoState,
                 kStateError.english, kStateError.japanese);
    LoadOptional(root, u"SentenceInfoState2", &WorkspaceStreams::TransferSentenceInfoState2,
                 kState2Error.english, kState2Error.japanese);
    LoadOptional(root, u"LayoutInfo", &WorkspaceStreams::TransferLayoutInfo, kLayoutError.english,
                 kLayoutError.japanese);
    LoadOptional(root, u"DictionaryNames", &WorkspaceStreams::TransferDictionaryNames,
                 kNamesError.english, kNamesError.japanese);

    // Cleared first, so a missing or unreadable stream cannot leave the name of an earlier
    // document behind.
    document_.SetTranslationStyleName({});
    if (const ComPtr<IStream> style = OpenStream(root, u"TranslationStyleName", hr)) {
        try {
            TransferTranslationStyleName(false, style.get());
        } catch (const std::exception&) {
            // An unreadable name leaves the standard style.
        }
    }
}

// ---- the streams

void WorkspaceStreams::TransferText(bool store, IStream* stream, bool sourceSide) {
    // Sentences are stored one after another with nothing in between; the ends in
    // SentenceBoundaries tell them apart. Loading puts the whole run of text into sentence 0.
    SentenceDatabase& database = document_.GetSentenceDatabase();
    if (store) {
        StreamBytes out;
        for (std::size_t i = 0; i < database.GetSentenceCount(); ++i) {
            const SentenceInfo& sentence = database.GetSentence(i);
            out.Text(sourceSide ? sentence.GetSourceText() : sentence.GetTranslationText());
        }
        out.WriteTo(stream);
        return;
    }
    const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
    // A unit takes two bytes, so an odd size cannot be UTF-16 text.
    if (bytes.size() % 2 != 0) Damaged();
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    // Must be in place before the text is set, or the load would count as the user's own change.
    const ProgrammaticEdit programmatic(database);
    SentenceInfo& only = database.GetSentence(0);
    if (sourceSide)
        only.SetSourceText(text);
    else
        only.SetTranslation(text, {});
}

void WorkspaceStreams::TransferSrcText(bool store, IStream* stream) {
    TransferText(store, stream, true);
}

void WorkspaceStreams::TransferTrgText(bool store, IStream* stream) {
    TransferText(store, stream, false);
}

bool WorkspaceStreams::TransferEngineInfo3(bool store, IStream* stream) {
    if (store) {
        document_.WriteEngineInfo3(stream);
        return true;
    }
    // False tells LoadFromStorage to try the older record.
    return document_.ReadEngineInfo3(stream);
}

void WorkspaceStreams::TransferEngineInfo(bool store, IStream* stream) {
    if (store) {
        document_.WriteEngineInfo(stream);
        return;
    }
    const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
    StreamCursor cursor(bytes);
    // The record begins with the engine's name, which decides how the document is to read the
    // rest.
    const OlderEngineRecord record = ClassifyOlderEngineName(cursor.ZString());
    // ReadWholeStream left the stream at its end, so it is moved back to just behind the name: a
    // name of 20 units and its terminator take 42 bytes.
    Seek(stream, static_cast<std::int64_t>(cursor.Position()), STREAM_SEEK_SET);
    document_.ReadEngineInfo(record, stream);
}

void WorkspaceStreams::TransferSentenceBoundaries(bool store, IStream* stream) {
    SentenceDatabase& database = document_.GetSentenceDatabase();
    if (store) {
        // Ends from the texts as the text streams hold them, so that they always fit.
        const std::size_t count = database.GetSentenceCount();
        std::vector<std::uint32_t> sourceEnds, translationEnds;
        std::uint64_t source = 0, translation = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const SentenceInfo& sentence = database.GetSentence(i);
            // Every sentence after the first adds one unit for the separator that splitting puts
            // in on loading. The sources "ab" and "cde" give the ends 2 and 6, although the stream
            // holds 5 units.
            source += sentence.GetSourceText().size() + (i > 0 ? 1 : 0);
            translation += sentence.GetTranslationText().size() + (i > 0 ? 1 : 0);
            // The sums run in 64 bits, so a text too long for the format is noticed before the
            // casts would cut its ends.
            if (source > kEndOfRecords || translation > kEndOfRecords)
                throw HResultError(STG_E_MEDIUMFULL);
            sourceEnds.push_back(static_cast<std::uint32_t>(source));
            translationEnds.push_back(static_cast<std::uint32_t>(translation));
        }
        StreamBytes out;
        out.U32(static_cast<std::uint32_t>(count));
        // All source ends come first and then all translation ends; the reader relies on this
        // order.
        for (std::uint32_t end : sourceEnds) out.U32(end);
        for (std::uint32_t end : translationEnds) out.U32(end);
        out.WriteTo(stream);
        return;
    }
    const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
    StreamCursor cursor(bytes);
    // Each sentence has two ends of 4 bytes.
    const std::uint32_t count = cursor.Count(8);
    std::vector<std::uint32_t> sourceEnds(count), translationEnds(count);
    for (std::uint32_t& end : sourceEnds) end = cursor.U32();
    for (std::uint32_t& end : translationEnds) end = cursor.U32();

    // Measured before the first split, since each split lengthens both stores. The check in the
    // loop adds the splits back as i.
    const std::uint64_t sourceLength = database.SourceStore().GetLength();
    const std::uint64_t translationLength = database.TranslationStore().GetLength();
    // The ends come from the file, so this sentence and each one split off below is marked as not
    // needing a scan.
    database.GetSentence(0).Set(SentenceInfo::NeedsScanning, false);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Both sides must rise strictly. Even an empty sentence moves the end by its separator:
        // "ab" followed by an empty text gives 2 and 3.
        if (i > 0 &&
            (sourceEnds[i] <= sourceEnds[i - 1] || translationEnds[i] <= translationEnds[i - 1]))
            throw HResultError(E_INVALIDARG);
        // Each split so far added one separator a side.
        if (sourceEnds[i] > sourceLength + i || translationEnds[i] > translationLength + i)
            Damaged();
        // The last end is the end of the text itself. It is checked like the others but needs no
        // split, so three sentences take two splits.
        if (i + 1 == count) break;
        const std::size_t added = database.InsertSentenceEnd(sourceEnds[i], translationEnds[i]);
        database.GetSentence(added).Set(SentenceInfo::NeedsScanning, false);
    }
}

void WorkspaceStreams::TransferPOSSettingsInfo(bool store, IStream* stream) {
    SentenceDatabase& database = document_.GetSentenceDatabase();
    if (store) {
        StreamBytes out;
        for (std::size_t i = 0; i < database.GetSentenceCount(); ++i) {
            const std::vector<POSSettingEntry> settings = database.GetSentence(i).GetPOSSettings();
            // Sentences without settings get no record; the index in front of each record lets the
            // reader skip them.
            if (settings.empty()) continue;
            out.U32(static_cast<std::uint32_t>(i));
            out.U32(static_cast<std::uint32_t>(settings.size()));
            for (const POSSettingEntry& setting : settings) {
                out.U32(static_cast<std::uint32_t>(setting.start));
                out.U32(static_cast<std::uint32_t>(setting.length));
                out.ZString(setting.posName);
            }
        }
        out.U32(kEndOfRecords);
        out.WriteTo(stream);
        return;
    }
    const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
    StreamCursor cursor(bytes);
    ReadSentenceRecords(cursor, database.GetSentenceCount(), [&](std::size_t index) {
        // The smallest setting takes 10 bytes: start, length and the terminator of an empty name.
        std::vector<POSSettingEntry> settings(cursor.Count(10));
        for (POSSettingEntry& setting : settings) {
            // Offsets beyond the sentence's text, large ones too, are dropped by the sentence.
            setting.start = static_cast<std::int32_t>(cursor.U32());
            setting.length = static_cast<std::int32_t>(cursor.U32());
            setting.posName = cursor.ZString();
        }
        database.GetSentence(index).SetPOSSettings(settings);
    });
}

void WorkspaceStreams::TransferDictionarySourceInfo(bool store, IStream* stream) {
    SentenceDatabase& database = document_.GetSentenceDatabase();
    auto writeRanges = [](StreamBytes& out, const std::vector<WordRange>& ranges) {
        out.U32(static_cast<std::uint32_t>(ranges.size()));
        for (const WordRange& range : ranges) {
            out.U32(static_cast<std::uint32_t>(range.start));
            out.U32(static_cast<std::uint32_t>(range.length));
        }
    };
    if (store) {
        StreamBytes out;
        for (std::size_t i = 0; i < database.GetSentenceCount(); ++i) {
            const SharedWordEntries entries = database.GetSentence(i).GetSharedWordEntries();
            if (entries.empty()) continue;
            out.U32(static_cast<std::uint32_t>(i));
            out.U32(static_cast<std::uint32_t>(entries.size()));
            for (const SharedWordEntry& entry : entries) {
                writeRanges(out, entry.sourceRanges);
                writeRanges(out, entry.targetRanges);
                // The size goes in front of the attributes, so a reader can step over a block
                // longer than the one it knows.
                out.U32(kAttributeBlockSize);
                const bool has = entry.HasAttributes();
                // An entry without attributes still gets a full block, with dictionary ID 0.
                out.U32(has ? static_cast<std::uint32_t>(entry.GetDictID()) : 0);
                out.U32(static_cast<std::uint32_t>(entry.GetDictWordLen()));
                out.U32(static_cast<std::uint32_t>(entry.GetSourcePOS()));
                out.U32(static_cast<std::uint32_t>(entry.GetTargetPOS()));
            }
        }
        out.U32(kEndOfRecords);
        out.WriteTo(stream);
        return;
    }
    const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
    StreamCursor cursor(bytes);
    auto readRanges = [&cursor]() {
        // A range is a start and a length of 4 bytes each.
        std::vector<WordRange> ranges(cursor.Count(8));
        for (WordRange& range : ranges) {
            range.start = static_cast<std::int32_t>(cursor.U32());
            range.length = static_cast<std::int32_t>(cursor.U32());
        }
        return ranges;
    };
    ReadSentenceRecords(cursor, database.GetSentenceCount(), [&](std::size_t index) {
        // The smallest entry takes 12 bytes: two range counts of 0 and a block size of 0.
        SharedWordEntries entries(cursor.Count(12));
        for (SharedWordEntry& entry : entries) {
            entry.sourceRanges = readRanges();
            entry.targetRanges = readRanges();
            const std::uint32_t size = cursor.U32();
            // Checked before the fields are read, so that a size reaching past the stream is
            // refused whichever branch follows.
            if (size > cursor.Remaining()) Damaged();
            if (size < kAttributeBlockSize) {
                cursor.Skip(size);  // no attributes: the dictionary reads as none
                continue;
            }
            entry.SetDictID(static_cast<std::int32_t>(cursor.U32()));
            entry.SetDictWordLen(static_cast<std::int32_t>(cursor.U32()));
            entry.SetSourcePOS(static_cast<std::int32_t>(cursor.U32()));
            entry.SetTargetPOS(static_cast<std::int32_t>(cursor.U32()));
            // Of a block of 24 bytes, say, 16 are read above and the other 8 are skipped, which
            // leaves the cursor at the next entry.
            cursor.Skip(size - kAttributeBlockSize);
        }
        // Entries whose ranges leave the sentence's texts are dropped by the sentence.
        database.GetSentence(index).SetSharedWordEntries(entries);
    });
}

// The byte is stored and replaced as a whole, so a loaded state also overrides the NeedsScanning
// bit that the boundaries cleared. For that reason it has to be loaded after them.
void WorkspaceStreams::TransferSentenceInfoState(bool store, IStream* stream) {
    TransferStateBytes(
        document_.GetSentenceDatabase(), store, stream,
        [](const SentenceInfo& sentence) { return sentence.state; },
        [](SentenceInfo& sentence, std::uint8_t state) { sentence.state = state; });
}

void WorkspaceStreams::TransferSentenceInfoState2(bool store, IStream* stream) {
    // The undefined-word scan is redone after loading: only the manual end is kept.
    TransferStateBytes(
        document_.GetSentenceDatabase(), store, stream,
        [](const SentenceInfo& sentence) {
            return static_cast<std::uint8_t>(sentence.state2 & SentenceInfo::ManualEndOfSentence);
        },
        [](SentenceInfo& sentence, std::uint8_t state) {
            // Sets or clears this one bit and leaves the others of the second byte alone, even if
            // the file has them set.
            sentence.Set(SentenceInfo::ManualEndOfSentence,
                         (state & SentenceInfo::ManualEndOfSentence) != 0);
        });
}

void WorkspaceStreams::TransferLayoutInfo(bool store, IStream* stream) {
    if (store) {
        const WorkspaceLayout layout = document_.GetLayout();
        StreamBytes out;
        WriteLogFont(out, layout.sourceFont);
        WriteLogFont(out, layout.translationFont);
        out.U32(static_cast<std::uint32_t>(layout.viewKinds.size()));
        for (const std::string& kind : layout.viewKinds) out.NarrowZString(kind);
        out.WriteTo(stream);
        return;
    }
    const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
    StreamCursor cursor(bytes);
    WorkspaceLayout layout;
    layout.sourceFont = ReadLogFont(cursor);
    layout.translationFont = ReadLogFont(cursor);
    // The shortest view kind is an empty string, which is its two terminator bytes.
    const std::uint32_t count = cursor.Count(2);
    // Names beyond the cap are not read at all, which does no harm as nothing follows them in the
    // stream. Of 70 views the first 64 are opened.
    const std::size_t kept = std::min<std::size_t>(count, kMaxWorkspaceViews);
    for (std::size_t i = 0; i < kept; ++i) layout.viewKinds.push_back(cursor.NarrowZString());
    if (count > kept) Log(kTooManyViews.english, kTooManyViews.japanese);
    // Called once everything has been read, so a damaged stream leaves the document's layout as it
    // was.
    document_.RestoreLayout(layout);
}

void WorkspaceStreams::TransferDictionaryNames(bool store, IStream* stream) {
    NameToIDTable& table = document_.GetDictionaryNames();
    if (store) {
        const std::vector<std::string> names = table.GetNames();
        StreamBytes out;
        // The count is written twice, first for the IDs and then for the names, though the names
        // themselves come first. The reader insists that both are equal.
        out.U32(static_cast<std::uint32_t>(names.size()));
        out.U32(static_cast<std::uint32_t>(names.size()));
        for (const std::string& name : names) out.NarrowZString(name);
        // Name and ID belong together by position alone, so the table must give both lists in the
        // same order.
        for (std::uint32_t id : table.GetIDs()) out.U32(id);
        out.WriteTo(stream);
        return;
    }
    // Emptied before anything is read: a damaged stream leaves an empty table, not the previous
    // one.
    table.Clear();
    const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
    StreamCursor cursor(bytes);
    // An ID takes 4 bytes, and a name at least the 2 of its terminator.
    const std::uint32_t idCount = cursor.Count(4);
    const std::uint32_t nameCount = cursor.Count(2);
    if (nameCount != idCount) Damaged();
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < nameCount; ++i) names.push_back(cursor.NarrowZString());
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < idCount; ++i) ids.push_back(cursor.U32());
    // Both lists are complete by now, so a stream that breaks off adds no dictionary at all.
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::uint32_t existing = 0;
        // The first entry wins. With the names A, B, A and the IDs 1, 1, 2, A keeps 1, B is
        // dropped for its ID and the second A for its name.
        if (table.Lookup(names[i], existing)) {
            Log(kDuplicateName.english, kDuplicateName.japanese);
        } else if (table.HasID(ids[i])) {
            Log(kDuplicateID.english, kDuplicateID.japanese);
        } else {
            table.Append(names[i], ids[i]);
        }
    }
}

void WorkspaceStreams::TransferTranslationStyleName(bool store, IStream* stream) {
    if (store) {
        StreamBytes out;
        // An empty name is stored as a bare terminator. A stream of no bytes at all makes the
        // reader throw, and LoadFromStorage then keeps the cleared name.
        out.NarrowZString(document_.GetTranslationStyleName());
        out.WriteTo(stream);
        return;
    }
    const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
    StreamCursor cursor(bytes);
    document_.SetTranslationStyleName(cursor.NarrowZString());
}
