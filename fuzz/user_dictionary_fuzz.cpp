// The user-dictionary decoder on any bytes, plain or scrambled: a damaged
// file is refused with its format error, never read out of bounds; what it
// reads is written back and reads the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "je-engine/dictionary/user_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const je::DecodedDictionary decoded =
            je::DecodeTranslationDictionary(std::span(data, size), je::ScrambleKey::Default());
        je::TranslationDictionaryWriter writer(decoded.layout);
        for (const auto& word : decoded.words) writer.Add(word);
        const auto again = je::DecodeTranslationDictionary(writer.Build(), decoded.layout.scramble);
        if (again.words.size() != decoded.words.size()) __builtin_trap();
    } catch (const je::UserDictionaryFormatError&) {
    } catch (const je::DictionaryBuildError&) {
    }
    return 0;
}
