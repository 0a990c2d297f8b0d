// Compound files as the writer lays them out: empty, streams either side of
// the mini-stream cutoff, nested storages, and a directory of many siblings.
#include "fuzz/seeds/seed_writers.h"
#include "platform/com/compound_file.h"

namespace {

using namespace compound_file;

// The parent and the caller hold the same element, so what is set through the returned pointer
// after the call, such as the children of "Sub" below, still ends up in the tree that is written.
// Names key the children, so siblings need different ones.
ElementPtr Add(Element& parent, ElementPtr child) {
    parent.children.emplace(child->name, child);
    return child;
}

// Byte i is i * 13 cut to 8 bits: byte 19 is 247, byte 20 is 260 - 256 = 4. As 13 is odd, the
// pattern repeats after 256 bytes.
ElementPtr Stream(std::u16string name, std::size_t size) {
    ElementPtr stream = MakeStream(std::move(name));
    stream->data.resize(size);
    for (std::size_t i = 0; i < size; ++i) stream->data[i] = static_cast<std::uint8_t>(i * 13);
    return stream;
}

}  // namespace

void WriteCompoundFileSeeds(const SeedFolder& seeds) {
    seeds.Write("empty.stg", WriteCompoundFile(*MakeStorage(u"Root Entry")));

    ElementPtr mini = MakeStorage(u"Root Entry");
    Add(*mini, Stream(u"empty", 0));
    Add(*mini, Stream(u"small", 100));
    // Streams shorter than the cutoff go to the mini stream, so this is the longest that still
    // does; the one of exactly the cutoff below goes to regular sectors.
    Add(*mini, Stream(u"below cutoff", format::kMiniStreamCutoff - 1));
    seeds.Write("mini_streams.stg", WriteCompoundFile(*mini));

    ElementPtr regular = MakeStorage(u"Root Entry");
    Add(*regular, Stream(u"at cutoff", format::kMiniStreamCutoff));
    Add(*regular, Stream(u"mini", 64));
    seeds.Write("regular_stream.stg", WriteCompoundFile(*regular));

    ElementPtr nested = MakeStorage(u"Root Entry");
    nested->clsid = GUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    ElementPtr sub = Add(*nested, MakeStorage(u"Sub"));
    sub->stateBits = 0x55;
    sub->created = 0x01D0000000000001;
    sub->modified = 0x01D0000000000002;
    // The escape \x05 ends before the S, which is no hex digit, so the name starts with the single
    // character 5.
    Add(*sub, Stream(u"\x05SummaryInformation", 300));
    ElementPtr deeper = Add(*sub, MakeStorage(u"deeper"));
    Add(*deeper, Stream(u"leaf", 700));
    Add(*deeper, MakeStorage(u"empty storage"));
    seeds.Write("nested.stg", WriteCompoundFile(*nested));

    ElementPtr siblings = MakeStorage(u"Root Entry");
    for (int i = 0; i < 40; ++i) {
        // The modulus is prime and i stays below it, so the 40 names differ, and they come
        // unsorted: n0, n7919, n5831, n3743.
        const std::string name = "n" + std::to_string(i * 7919 % 10007);
        Add(*siblings, Stream(std::u16string(name.begin(), name.end()), i % 3 == 0 ? 10 : 0));
    }
    seeds.Write("many_siblings.stg", WriteCompoundFile(*siblings));
}
