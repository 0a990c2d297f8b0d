// The workspace file (".tad", also the older ".wsp"): a compound file whose
// root storage holds twelve streams, one per aspect of a document, and
// nothing else. One codec writes and reads them; the document hands in what
// it holds through WorkspaceDocument.
//
// Integers are u32 little-endian, strings UTF-16LE ending with one zero unit
// (narrow strings of the document go through the ANSI code page), texts
// UTF-16LE without terminator. Offsets inside a sentence are relative to that
// sentence's text on its side; sentence ends count the separator that follows
// every sentence but the last.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/log_font.h"
#include "platform/com/objidl.h"

class NameToIDTable;
class SentenceDatabase;

// In the order in which they are written.
inline constexpr std::array<std::u16string_view, 12> kWorkspaceStreamNames{
    u"SrcText",
    u"TrgText",
    u"TranslationEngineInfo3",
    u"TranslationEngineInfo",
    u"SentenceBoundaries",
    u"POSSettingsInfo",
    u"DictionarySourceInfo",
    u"SentenceInfoState",
    u"SentenceInfoState2",
    u"LayoutInfo",
    u"DictionaryNames",
    u"TranslationStyleName"};

// A stream names at most this many windows on reading; each would open one.
inline constexpr std::size_t kMaxWorkspaceViews = 64;

// "LayoutInfo": the two fonts (all zero: no font of the document's own) and
// the presentation of each of the document's windows, in view order
// ("RawSource", "RawTranslation", "SideBySide", "Interlinear").
struct WorkspaceLayout {
    LOGFONTA sourceFont{};
    LOGFONTA translationFont{};
    std::vector<std::string> viewKinds;

    friend bool operator==(const WorkspaceLayout&, const WorkspaceLayout&) = default;
};

// The engine record of the older "TranslationEngineInfo" stream: which pair
// its engine name stands for, and the name the located engine must have for
// the preference bytes to be loaded. Both empty for a name of neither pair.
struct OlderEngineRecord {
    std::string languagePair;
    std::u16string expectedEngineName;
    std::u16string storedEngineName;
};
OlderEngineRecord ClassifyOlderEngineName(std::u16string_view storedName);

// What a document hands the codec. The load runs on a freshly emptied
// document (one empty sentence); what it does not find stays as it was.
class WorkspaceDocument {
  public:
    virtual ~WorkspaceDocument() = default;

    virtual SentenceDatabase& GetSentenceDatabase() = 0;
    virtual NameToIDTable& GetDictionaryNames() = 0;

    // The engine records, written through the suite owner's record operations
    // (WriteEngineInfoStream, WriteTranslationEngineInfo). Failures throw.
    virtual void WriteEngineInfo3(IStream* stream) = 0;
    virtual void WriteEngineInfo(IStream* stream) = 0;
    // True when the record was read completely; false or a throw has the older
    // record read instead.
    virtual bool ReadEngineInfo3(IStream* stream) = 0;
    // The older record's name is read; the stream stands at the preference
    // bytes that follow it.
    virtual void ReadEngineInfo(const OlderEngineRecord& record, IStream* preferences) = 0;

    virtual WorkspaceLayout GetLayout() = 0;
    // Called with what "LayoutInfo" held, when it could be read: the fonts,
    // and one presentation per window (windows beyond the list close, names
    // beyond the windows open new ones). An empty list keeps the windows.
    virtual void RestoreLayout(const WorkspaceLayout& layout) = 0;

    // Narrow; empty for the standard style.
    virtual std::string GetTranslationStyleName() = 0;
    virtual void SetTranslationStyleName(const std::string& name) = 0;

    // A line for the error log window, in both user-interface languages.
    virtual void AddErrorLine(std::u16string_view english, std::u16string_view japanese) = 0;
};

// One transfer routine per stream; store = true writes the document into the
// stream, false reads the stream into the document. Reading a damaged stream
// throws (HResultError with CONVERT10_E_STG_FMT, E_INVALIDARG for sentence
// ends that do not rise); what was applied before stays.
class WorkspaceStreams {
  public:
    explicit WorkspaceStreams(WorkspaceDocument& document) : document_(document) {}

    // Writes the twelve streams into the root storage and commits it
    // (STGC_ONLYIFCURRENT). The first failure ends the save, uncommitted, with
    // an HResultError.
    void SaveToStorage(IStorage* root);
    // Reads the streams. A missing "SrcText", "TrgText" or
    // "SentenceBoundaries" throws WorkspaceFileCorrupted_NoSubStreamFound;
    // other failures of the two texts throw HResultError. A missing optional
    // stream is skipped; a damaged one (or damaged sentence ends) is logged
    // and the load goes on.
    void LoadFromStorage(IStorage* root);

    void TransferSrcText(bool store, IStream* stream);
    void TransferTrgText(bool store, IStream* stream);
    bool TransferEngineInfo3(bool store, IStream* stream);
    void TransferEngineInfo(bool store, IStream* stream);
    void TransferSentenceBoundaries(bool store, IStream* stream);
    void TransferPOSSettingsInfo(bool store, IStream* stream);
    void TransferDictionarySourceInfo(bool store, IStream* stream);
    void TransferSentenceInfoState(bool store, IStream* stream);
    void TransferSentenceInfoState2(bool store, IStream* stream);
    void TransferLayoutInfo(bool store, IStream* stream);
    void TransferDictionaryNames(bool store, IStream* stream);
    void TransferTranslationStyleName(bool store, IStream* stream);

  private:
    void TransferText(bool store, IStream* stream, bool sourceSide);
    void LoadOptional(IStorage* root, std::u16string_view name,
                      void (WorkspaceStreams::*transfer)(bool, IStream*),
                      std::u16string_view english, std::u16string_view japanese);
    void Log(std::u16string_view english, std::u16string_view japanese);

    WorkspaceDocument& document_;
};

// The whole content of a stream, from its start; a failing call throws
// HResultError, a short read CONVERT10_E_STG_FMT.
std::vector<std::uint8_t> ReadWholeStream(IStream* stream);
