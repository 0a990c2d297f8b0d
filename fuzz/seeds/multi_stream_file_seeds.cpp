// Multi-stream files: streams of 0 to 200 bytes, and one whose streams were
// deleted and rewritten, so that its free list holds blocks.
#include <string>

#include "ej-engine/dictionary/multi_stream_file.h"
#include "fuzz/seeds/seed_writers.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

constexpr std::uint32_t kMagic = 0x2FAD0807;

// The stream is closed before the call returns, so the next one can be opened on the same file.
// The ID is what DeleteStream and RewriteStream need later.
ej::MultiStreamFile::StreamID AddStream(ej::MultiStreamFile& file, std::size_t length, char fill) {
    const ej::MultiStreamFile::StreamID id = file.NewStream();
    const std::string text(length, fill);
    file.Write(text.data(), text.size());
    file.CloseStream();
    return id;
}

}  // namespace

void WriteMultiStreamFileSeeds(const SeedFolder& seeds) {
    win32::testing::TempDir scratch;
    const std::string lengths = (scratch / "lengths.bin").string();
    {
        // The inner block destroys the file object before ReadText opens the path, so the seed
        // holds what the destructor leaves on disk.
        ej::MultiStreamFile file(kMagic, lengths, ej::MultiStreamFile::CreateNew);
        for (std::size_t length : {0, 1, 61, 62, 200}) AddStream(file, length, 'a');
    }
    seeds.Write("lengths.bin", win32::testing::ReadText(lengths));

    const std::string freed = (scratch / "freed.bin").string();
    {
        ej::MultiStreamFile file(kMagic, freed, ej::MultiStreamFile::CreateNew);
        const auto first = AddStream(file, 130, 'a');
        // This stream is kept and its ID dropped: it stays between the first stream, which is
        // deleted, and the third, which shrinks from 130 bytes to 9.
        AddStream(file, 130, 'b');
        const auto third = AddStream(file, 130, 'c');
        AddStream(file, 20, 'd');
        file.DeleteStream(first);
        // Reopens the stream under its old ID; as after NewStream, Write fills it and CloseStream
        // must follow.
        file.RewriteStream(third);
        file.Write("rewritten", 9);
        file.CloseStream();
    }
    seeds.Write("freed.bin", win32::testing::ReadText(freed));
}
