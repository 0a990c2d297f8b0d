// Damages a small corpus database made by the format's own insertion at the
// offsets the input names, then looks keys up, walks every chain and adds
// records: a damaged .cdb must give absent keys or a refusal, never a read
// or write outside its bytes or a walk that does not end.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "je-engine/learning/learning_files.h"

namespace {

const char* const kKeys[] = {"printer",       "disk",        "disk drive",
                             "printer--disk", "disk==drive", "\xA5\xC6\xA5\xB9\xA5\xC8"};

std::vector<unsigned char> Image() {
    const std::string header = je::corpus_header_init("fuzz");
    std::vector<unsigned char> image(header.size() + 4096);
    std::memcpy(image.data(), header.data(), header.size());
    je::CorpusImage corpus(image.data(), image.size());
    for (int round = 0; round < 3; ++round)
        for (const char* key : kKeys)
            corpus.Insert(std::string(key) + std::to_string(round), round, 1.5f,
                          je::BucketLayout::split);
    image.resize(corpus.UsedSize());
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<unsigned char> kImage = Image();
    std::vector<unsigned char> image = kImage;
    // Four bytes a change: a 24-bit offset and the new byte; a cut or a
    // growth when the offset's top bit says so.
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::size_t offset =
            (data[i] | data[i + 1] << 8 | (data[i + 2] & 0x7F) << 16) % image.size();
        if (data[i + 2] & 0x80) {
            image.resize(data[i + 3] & 1 ? offset : image.size() + offset % 512);
            if (image.empty()) return 0;
            continue;
        }
        image[offset] = data[i + 3];
    }
    je::CorpusImage corpus(image.data(), image.size());
    corpus.SignatureMatches();
    corpus.Name();
    for (const auto layout : {je::BucketLayout::plain, je::BucketLayout::split}) {
        for (const char* key : kKeys) {
            const std::uint32_t offset = corpus.Find(std::string(key) + "1", layout);
            je::CorpusRecordView record;
            if (offset != 0 && corpus.RecordAt(offset, record)) {
                corpus.SetCount(offset, record.count + 1);
                corpus.SetWeight(offset, record.weight + 1);
            }
        }
    }
    for (std::uint32_t bucket = 0; bucket < je::kCorpusBuckets; ++bucket)
        corpus.WalkBucket(bucket,
                          [](const je::CorpusRecordView& record) { return !record.key.empty(); });
    corpus.Insert("new key", 1, 1, je::BucketLayout::split);
    return 0;
}
