// Random condition files through the readers of the user's sentence-end conditions and of the
// pre- and post-edit rules, and the conditions read through their matchers: no crash, no hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"
#include "engine-server/pipeline/user_sentence_end_finder.h"
#include "framework/pre_post_translate_editor.h"
#include "fuzz/fuzz_file_support.h"

// The same bytes serve as both kinds of condition file, one reader after the other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInputFile file(data, size);
    if (!file.Ok()) return 0;

    UserSentenceEndFinder conditions;
    conditions.USEF_LoadEntries(file.Name());
    // The producer and the tokenizer hold pointers to this counter and store, so both are declared
    // first and outlive them.
    TokenIdCounter counter;
    TokenTextStore store;
    // Periods after abbreviations, inside quotes and at real ends give the conditions several
    // places to match.
    StringProducer characters(u"Mr. Smith said: \"It is 5 p.m.\" Then he left.\n", &counter,
                              &store);
    LexTokenizer tokenizer(&characters, &counter, &store);
    std::vector<Token> tokens;
    // The end token stops the loop and is not put in the list.
    for (Token t = tokenizer.GetNextToken(); KindOf(t) != kEOF; t = tokenizer.GetNextToken())
        tokens.push_back(t);
    std::vector<std::uint32_t> positions;
    bool noEnd = false;
    conditions.FindConditionEnds(store, tokens, &positions, &noEnd);

    PrePostTranslateEditor rules;
    // Opening by name again starts at the first byte, whatever the reader before consumed.
    rules.PPED_LoadEntries(file.Name());
    std::u16string edited;
    const std::u16string source = u"The quick brown fox jumps over the lazy dog.";
    rules.ApplyEntriesToSource(source, &edited);
    // The translation mixes Japanese with English words, so rules in either script can match.
    rules.ApplyEntriesToTranslation(source, u"\u72ac\u304c\u8d70\u308b\u3002 dog fox", &edited);
    return 0;
}
