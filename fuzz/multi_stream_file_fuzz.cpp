// Walks, reads, deletes, rewrites and adds streams of any input: every failure must be
// a file exception, never a crash or hang.
#include <cstdint>
#include <vector>

#include "ej-engine/dictionary/multi_stream_file.h"
#include "fuzz/fuzz_file_support.h"

// Opens the input as an existing stream file, collects the stream ids in walking order, then
// changes the file using those ids. The walk comes first because the delete and the rewrite take
// their targets from its list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInputFile input(data, size);
    if (!input.Ok()) return 0;
    try {
        ej::MultiStreamFile file(0x2FAD0807, input.Name(), ej::MultiStreamFile::OpenExisting);
        std::vector<ej::MultiStreamFile::StreamID> streams;
        std::vector<std::uint8_t> buffer(4096);
        for (int guard = 0; guard < 10000; ++guard) {
            file.OpenNextStream();
            const auto id = file.GetCurrentStreamID();
            // Id 1 ends the walk and is not collected, so it is never deleted or rewritten below.
            if (id == 1) break;
            streams.push_back(id);
            std::size_t got = 0;
            // A failed read is caught here so that the walk goes on to later streams.
            try {
                file.Read(buffer.data(), buffer.size(), &got);
            } catch (const FileException&) {
            }
            file.OpenStream(id);
        }
        if (!streams.empty()) file.DeleteStream(streams.front());
        // With a single id, front and back are the stream just deleted.
        if (streams.size() > 1) {
            file.RewriteStream(streams.back());
            file.Write(buffer.data(), 100);
            file.CloseStream();
        }
        file.NewStream();
        file.Write(buffer.data(), 200);
        file.CloseStream();
    } catch (const FileException&) {
    }
    return 0;
}
