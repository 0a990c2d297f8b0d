// Damages a small no-learn list made by the format's own additions at the
// offsets the input names, then tests, adds and removes words: the list has
// no signature, so every offset and text of a damaged file must be checked.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "je-engine/learning/learning_files.h"

namespace {

const char* const kWords[] = {"\xB5\xA1\xB3\xA3", "<\xA5\xC6\xA5\xB9>", "disk", "<", "<>", "ab"};

std::vector<unsigned char> Image() {
    const std::string header = je::nolearn_header_init();
    std::vector<unsigned char> image(header.size() + 1024);
    std::memcpy(image.data(), header.data(), header.size());
    je::NolearnImage list(image.data(), image.size());
    for (const char* word : kWords) list.Add(word);
    list.Remove("disk");
    image.resize(list.UsedSize() + 64);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<unsigned char> kImage = Image();
    std::vector<unsigned char> image = kImage;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::size_t offset =
            (data[i] | data[i + 1] << 8 | (data[i + 2] & 0x7F) << 16) % image.size();
        if (data[i + 2] & 0x80) {
            image.resize(offset);
            if (image.empty()) return 0;
            break;
        }
        image[offset] = data[i + 3];
    }
    je::NolearnImage list(image.data(), image.size());
    for (const char* word : kWords) list.Blocks(std::string(word) + "\xA5\xC6\xA5\xB9");
    list.WalkAll([](const je::NolearnRecordView& record) { return record.word.size() < 300; });
    list.Remove("ab");
    list.Add("new");
    list.Add("ab");
    return 0;
}
