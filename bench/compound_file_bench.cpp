// Creating and reading a compound file with many streams, through the
// storage interfaces.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/storage.h"

namespace {

// STGM_CREATE replaces an existing file, which lets the create benchmark write to the same path in
// each pass.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Streams inside a storage have to be opened with STGM_SHARE_EXCLUSIVE, here and in kRead.
constexpr DWORD kElement = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

// The process id keeps concurrent runs apart. Characters are widened one by one, and the callers
// narrow them the same way to remove the file, so the path is expected to be ASCII.
std::u16string BenchPath() {
    std::string p = (std::filesystem::temp_directory_path() /
                     ("zt-compound-bench-" + std::to_string(getpid()) + ".stg"))
                        .string();
    return {p.begin(), p.end()};
}

std::u16string StreamName(int i) {
    std::string n = "stream" + std::to_string(i);
    return {n.begin(), n.end()};
}

// Streams of 1 KB (in the mini stream) and every tenth of 20 KB.
void CreateSampleFile(const std::u16string& path, int streams) {
    // The compound file format keeps streams under 4096 bytes in the mini stream, and the two
    // sizes lie on either side of that limit.
    std::vector<std::uint8_t> small(1024, 'a'), large(20 * 1024, 'b');
    IStorage* root = nullptr;
    if (FAILED(StgCreateDocfile(path.c_str(), kCreate, 0, &root))) std::abort();
    for (int i = 0; i < streams; ++i) {
        IStream* stream = nullptr;
        if (FAILED(root->CreateStream(StreamName(i).c_str(), kElement, 0, 0, &stream)))
            std::abort();
        // For 100 streams this makes 10 large and 90 small ones, 10 * 20 + 90 = 290 KB of data.
        const auto& data = i % 10 == 0 ? large : small;
        stream->Write(data.data(), static_cast<ULONG>(data.size()), nullptr);
        stream->Release();
    }
    // Released after its streams, which closes the file; the readers open it exclusively and need
    // it closed.
    root->Release();
}

void BM_CompoundFileCreate(benchmark::State& state) {
    const std::u16string path = BenchPath();
    for (auto _ : state) CreateSampleFile(path, static_cast<int>(state.range(0)));
    std::filesystem::remove(std::string(path.begin(), path.end()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompoundFileCreate)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CompoundFileOpenAndRead(benchmark::State& state) {
    const std::u16string path = BenchPath();
    const int streams = static_cast<int>(state.range(0));
    CreateSampleFile(path, streams);
    // Larger than the largest stream of 20 KB, so one Read takes in a whole stream.
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (auto _ : state) {
        IStorage* root = nullptr;
        if (FAILED(StgOpenStorage(path.c_str(), nullptr, kRead, nullptr, 0, &root))) std::abort();
        for (int i = 0; i < streams; ++i) {
            IStream* stream = nullptr;
            // The name is built again for each open, so that small cost is part of the time.
            if (FAILED(root->OpenStream(StreamName(i).c_str(), nullptr, kRead, 0, &stream))) {
                std::abort();
            }
            ULONG n = 0;
            stream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &n);
            benchmark::DoNotOptimize(n);
            stream->Release();
        }
        // The next pass opens the same file exclusively, so this one must let go of it first.
        root->Release();
    }
    std::filesystem::remove(std::string(path.begin(), path.end()));
    state.SetItemsProcessed(state.iterations() * streams);
}
BENCHMARK(BM_CompoundFileOpenAndRead)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// Opening a file padded (sparsely) to the argument's GiB, 0 for none: the
// reader reaches only the sectors the format refers to, so the time stays
// that of the unpadded file.
void BM_CompoundFileOpenPadded(benchmark::State& state) {
    const std::u16string path = BenchPath();
    const std::string file(path.begin(), path.end());
    CreateSampleFile(path, 100);
    // An argument of 0 must skip truncate, which would otherwise empty the file. For 8 the shift
    // gives 8,589,934,592 bytes, beyond 32 bits, so it is done in off_t.
    if (state.range(0) > 0 &&
        truncate(file.c_str(), static_cast<off_t>(state.range(0)) << 30) != 0) {
        // After this the timed loop runs no iterations, and control still reaches the removal of
        // the file below.
        state.SkipWithError("cannot pad the file");
    }
    for (auto _ : state) {
        IStorage* root = nullptr;
        if (FAILED(StgOpenStorage(path.c_str(), nullptr, kRead, nullptr, 0, &root))) std::abort();
        root->Release();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_CompoundFileOpenPadded)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
