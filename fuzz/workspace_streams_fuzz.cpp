// Any twelve streams through the workspace reader: no crash or hang, every
// failure is an exception the load knows, the sentence database keeps its
// invariants, no more windows than the cap are asked for, and what loaded
// saves and loads again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "fuzz/workspace_fuzz_support.h"
#include "translation-editor/sentences/sentence_exceptions.h"

namespace {

std::u16string ScratchPath(const char* name) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("workspace_streams_fuzz_" + std::to_string(getpid()) + name))
                                 .string();
    return {path.begin(), path.end()};
}

// Loads the file; false when the load refused it.
bool Load(const std::u16string& path, PlainWorkspaceDocument& document) {
    ComPtr<IStorage> root;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                              root.put())))
        std::abort();
    try {
        WorkspaceStreams(document).LoadFromStorage(root.get());
    } catch (const WorkspaceFileCorrupted&) {
        return false;
    } catch (const HResultError&) {
        return false;
    }
    if (!CheckSentenceDatabaseInvariants(document.database).empty()) std::abort();
    if (document.layout.viewKinds.size() > kMaxWorkspaceViews) std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::u16string input = ScratchPath(".tad");
    static const std::u16string again = ScratchPath("-again.tad");
    WriteWorkspaceStreamFile(input, UnframeWorkspaceStreams({data, size}));
    PlainWorkspaceDocument document;
    if (!Load(input, document)) return 0;

    ComPtr<IStorage> root;
    if (FAILED(StgCreateDocfile(again.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                0, root.put())))
        std::abort();
    WorkspaceStreams(document).SaveToStorage(root.get());
    root.reset();
    PlainWorkspaceDocument reloaded;
    if (!Load(again, reloaded)) std::abort();
    if (reloaded.database.GetSentenceCount() != document.database.GetSentenceCount()) std::abort();
    return 0;
}
