// Translation styles as the style writer stores them: empty, typical
// preferences, and a long value.
#include "engine-server/frame/memory_stream_test_support.h"
#include "engine-server/frame/translation_style_format.h"
#include "fuzz/seeds/seed_writers.h"

namespace {

// Each call starts from a new memory stream, so the seeds share nothing. Success codes other than
// S_OK also count as failure.
std::vector<BYTE> Written(const PreferenceMap& preferences) {
    ComPtr<IStream> stream = MemoryStreamWith();
    if (WriteTranslationStyle(stream.get(), preferences) != S_OK)
        throw std::runtime_error("the style writer failed");
    return StreamBytes(stream.get());
}

}  // namespace

void WriteTranslationStyleSeeds(const SeedFolder& seeds) {
    seeds.Write("empty.sty", Written({}));
    // The second preference has an empty value; the typical set below has an empty name instead.
    seeds.Write("two.sty", Written({{u"A", u"1"}, {u"B", u""}}));
    seeds.Write("typical.sty", Written({{u"", u"empty name"},
                                        {u"Dictionary", u"general"},
                                        {u"Politeness", u"\u4E01\u5BE7"},
                                        {u"UseLearning", u"1"}}));
    // 300 UTF-16 units are 600 bytes, so neither count fits in one byte.
    seeds.Write("long_value.sty", Written({{u"Long", std::u16string(300, u'\u65E5')}}));
}
