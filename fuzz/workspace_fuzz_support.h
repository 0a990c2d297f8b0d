// The workspace stream fuzz target and its seed writer. Its input: the twelve
// streams of a workspace in their writing order, each as a u32 little-endian
// length (all ones: the stream is missing) and its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/document-model/name_to_id_table.h"
#include "framework/document-model/stream_write.h"
#include "platform/com/comptr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/storage.h"
#include "translation-editor/exchange/workspace_streams.h"
#include "translation-editor/sentences/sentence_database.h"

using WorkspaceStreamFrames = std::vector<std::optional<std::vector<std::uint8_t>>>;

// Differs from a length of 0, which gives a stream that is present but empty.
inline constexpr std::uint32_t kMissingStream = 0xFFFFFFFF;

// A short input leaves the later streams missing; a length past the input
// takes what is left.
inline WorkspaceStreamFrames UnframeWorkspaceStreams(std::span<const std::uint8_t> input) {
    WorkspaceStreamFrames streams;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kWorkspaceStreamNames.size(); ++i) {
        // `at` never passes the input's size, so the subtraction cannot wrap. With fewer than four
        // bytes left `at` stays put, so every later turn ends here too and the result still has
        // one entry for each name.
        if (input.size() - at < 4) {
            streams.emplace_back();
            continue;
        }
        // Low byte first: 2C 01 00 00 gives 300. The top byte is widened to unsigned before its
        // shift, as a promoted int would have its sign bit reached from 0x80 up.
        const std::uint32_t length = input[at] | (input[at + 1] << 8) | (input[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(input[at + 3]) << 24);
        at += 4;
        if (length == kMissingStream) {
            streams.emplace_back();
            continue;
        }
        // With 10 bytes of input and a first length of 100, `at` is 4 and 6 bytes are taken; `at`
        // then stands at 10 and the other streams are missing.
        const std::size_t taken = std::min<std::size_t>(length, input.size() - at);
        streams.emplace_back(
            std::vector<std::uint8_t>(input.begin() + at, input.begin() + at + taken));
        at += taken;
    }
    return streams;
}

// The inverse of UnframeWorkspaceStreams. No count is written, so the frames must hold one entry
// for each of kWorkspaceStreamNames, in that order, to be read back the same.
inline std::string FrameWorkspaceStreams(const WorkspaceStreamFrames& streams) {
    std::string out;
    auto u32 = [&out](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift);
    };
    for (const auto& stream : streams) {
        if (!stream) {
            u32(kMissingStream);
            continue;
        }
        u32(static_cast<std::uint32_t>(stream->size()));
        out.append(stream->begin(), stream->end());
    }
    return out;
}

// A document without engine or windows: the engine records are opaque bytes.
class PlainWorkspaceDocument : public WorkspaceDocument {
  public:
    SentenceDatabase& GetSentenceDatabase() override { return database; }
    NameToIDTable& GetDictionaryNames() override { return names; }
    bool HasEngineRecords() override { return true; }
    // Begins with the 'r' that ReadEngineInfo3 asks for, so a record written here is accepted when
    // it is loaded again.
    void WriteEngineInfo3(IStream* stream) override { WriteStreamExact(stream, "record", 6); }
    // The length is given outright because the text holds NULs: a strlen would stop after the
    // first byte.
    void WriteEngineInfo(IStream* stream) override { WriteStreamExact(stream, "Z\0\0\0old", 7); }
    bool ReadEngineInfo3(IStream* stream) override {
        const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
        // The first byte alone decides, so inputs can reach both the accepted and the refused
        // outcome; an empty stream is refused.
        return !bytes.empty() && bytes[0] == 'r';
    }
    void ReadEngineInfo(const OlderEngineRecord&, IStream* stream) override {
        std::uint8_t byte;
        ULONG read = 0;
        // Reads to the end and drops the bytes. The count is tested too, since a stream may answer
        // S_OK with nothing read at its end, and the loop would not stop.
        while (stream->Read(&byte, 1, &read) == S_OK && read == 1) {
        }
    }
    WorkspaceLayout GetLayout() override { return layout; }
    // Kept as given, so that the fuzz target can hold the number of views against the cap after a
    // load.
    void RestoreLayout(const WorkspaceLayout& restored) override { layout = restored; }
    std::string GetTranslationStyleName() override { return styleName; }
    void SetTranslationStyleName(const std::string& name) override { styleName = name; }
    void AddErrorLine(std::u16string_view, std::u16string_view) override { ++loggedLines; }

    SentenceDatabase database;
    NameToIDTable names;
    WorkspaceLayout layout;
    std::string styleName;
    std::size_t loggedLines = 0;
};

// A compound file holding the given streams.
inline void WriteWorkspaceStreamFile(const std::u16string& path,
                                     const WorkspaceStreamFrames& streams) {
    // STGM_CREATE replaces a file already at the path, so one path can serve input after input.
    ComPtr<IStorage> root;
    check_hr(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                              root.put()));
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // A missing stream is not created at all, while an empty one is created without bytes; `i`
        // must go on counting, as it also picks the name.
        if (!streams[i]) continue;
        ComPtr<IStream> stream;
        check_hr(root->CreateStream(std::u16string(kWorkspaceStreamNames[i]).c_str(),
                                    STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, 0,
                                    stream.put()));
        WriteStreamExact(stream.get(), streams[i]->data(), static_cast<ULONG>(streams[i]->size()));
    }
    check_hr(root->Commit(STGC_DEFAULT));
}

inline WorkspaceStreamFrames ReadWorkspaceStreamFile(const std::u16string& path) {
    ComPtr<IStorage> root;
    check_hr(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                            root.put()));
    WorkspaceStreamFrames streams;
    for (std::u16string_view name : kWorkspaceStreamNames) {
        ComPtr<IStream> stream;
        // Any failure to open counts as missing, so the result keeps one entry for each name, as
        // FrameWorkspaceStreams needs.
        if (FAILED(root->OpenStream(std::u16string(name).c_str(), nullptr,
                                    STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put())))
            streams.emplace_back();
        else
            streams.emplace_back(ReadWholeStream(stream.get()));
    }
    return streams;
}
