/*
 * Runs whole translation chains over in-memory sources and sinks with a gloss core in place of the
 * real translator, then checks what the client receives: text, word alignment, consumed lengths,
 * progress and cancellation. Most tests build a Request, adjust its options, call Run and read the
 * sink it filled. The last tests drive pre-edit rules, first through a chain and then on the rule
 * editor alone.
 */
#include "engine-server/pipeline/translation_chains.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/pipeline/gloss_test_core.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "platform/com/hresult_error.h"

namespace {

// Everything one run needs, with sinks of both kinds ready. The default frequency of -1 makes the
// sink adapter drop the progress object, so tests that don't ask for notes get none.
struct Request {
    explicit Request(std::vector<std::u16string> pieces, float frequency = -1)
        : source(make_com<PieceSource>(std::move(pieces))),
          progress(make_com<Progress>(frequency)) {
        options.dictionaries = {TestWordTable()};
        // The options point into this same object, so a Request has to stay where it was built; a
        // copy would still use the first one's core.
        options.core = &core;
    }
    GlossCore core;
    EJTranslationOptions options;
    ChainPreferences preferences;
    ComPtr<PieceSource> source;
    ComPtr<FancySink> fancy = make_com<FancySink>();
    ComPtr<TextSink> plain = make_com<TextSink>();
    ComPtr<Progress> progress;

    // Runs a plain-text chain into the fancy sink (or the plain one).
    void Run(bool toFancySink = true) {
        // Both branches must have the one type IUnknown*, and the fancy sink is cast by way of
        // ITranslationSink to name which of its bases supplies it.
        ZTEJBTranslator chain(
            preferences, source.get(),
            toFancySink ? static_cast<IUnknown*>(static_cast<ITranslationSink*>(fancy.get()))
                        : static_cast<IUnknown*>(plain.get()),
            progress.get(), options);
        chain.RunChain();
    }
};

// Only LF is replaced, so the input has to be written with plain LF: "a\nb" with CR LF gives four
// characters.
std::u16string WithLineEnds(std::u16string_view text, std::u16string_view lineEnd) {
    std::u16string out;
    for (char16_t c : text) c == u'\n' ? out += lineEnd : out += c;
    return out;
}

// The blank after the last word turns into the full stop, so "word" twice gives "word word." and n
// must be at least 1 for back() to have a character.
std::u16string Repeat(std::u16string_view word, int n) {
    std::u16string text;
    for (int i = 0; i < n; ++i) text += std::u16string(word) + u" ";
    text.back() = u'.';
    return text;
}

TEST(TranslationChain, GlossesEachSentenceWithItsWordAlignment) {
    Request r({u"The cat sleeps. The dog runs."});
    r.Run();
    // The blank between the sentences is counted with the second one: 15 characters, then 14,
    // together the 29 that were sent. The full stop has no entry of its own, which leaves three
    // words.
    ASSERT_EQ(r.fancy->sentences.size(), 2u);
    const WrittenSentence& first = r.fancy->sentences[0];
    EXPECT_EQ(first.output, u"\u305d\u306e\u732b\u5bdd\u308b\u3002");
    EXPECT_EQ(first.consumed, 15);
    ASSERT_EQ(first.source.size(), 3u);
    EXPECT_EQ(first.source[1].start, 4);  // "cat"
    EXPECT_EQ(first.source[1].length, 3);
    // The gloss of "The" takes two characters, so that of "cat" starts at 2.
    EXPECT_EQ(first.target[1].start, 2);  // its gloss
    EXPECT_EQ(first.target[1].length, 1);
    EXPECT_EQ(first.source[1].partOfSpeech, 3);
    EXPECT_EQ(first.dictionaryIds, (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_EQ(r.fancy->sentences[1].consumed, 14);  // " The dog runs."
}

// The composite asks the request's dictionaries in their order.
TEST(TranslationChain, TheFirstListedDictionaryGlossesAWord) {
    Request r({u"The cat sleeps."});
    // Both dictionaries know "cat". The new one is listed first and wins that word, while "The"
    // and "sleeps" fall through to the word table with number 1.
    r.options.dictionaries = {MakeTestDictionary(10001, {{u"cat", 3, {u"\u5b50\u732b"}}}),
                              TestWordTable()};
    r.Run();
    ASSERT_EQ(r.fancy->sentences.size(), 1u);
    EXPECT_EQ(r.fancy->sentences[0].output, u"\u305d\u306e\u5b50\u732b\u5bdd\u308b\u3002");
    EXPECT_EQ(r.fancy->sentences[0].dictionaryIds, (std::vector<std::int32_t>{1, 10001, 1}));
}

// Offsets reported to the client count the characters it sent, whatever its line ends.
TEST(TranslationChain, OffsetsCountTheClientsCharactersForEveryLineEnd) {
    for (std::u16string_view lineEnd : {u"\n", u"\r\n", u"\r"}) {
        // Character 15 is the first line end, so a cut after 16 characters leaves CR in one piece
        // and LF in the next when the line end is CR LF.
        const std::u16string text = WithLineEnds(u"The cat sleeps.\n\nThe dog\nruns.\n", lineEnd);
        // Pieces cut inside a CR LF pair count it once.
        Request r({text.substr(0, 16), text.substr(16)});
        r.Run();
        ASSERT_EQ(r.fancy->sentences.size(), 2u) << Printable(lineEnd);
        // Word offsets are relative to their sentence; the running sum of consumed lengths turns
        // them into places in the whole text. With CR LF the text has 35 characters and the sum
        // ends at 33.
        std::size_t at = 0;
        for (const WrittenSentence& s : r.fancy->sentences) {
            for (const WordArrayRecord& w : s.source) {
                const std::u16string word = text.substr(at + w.start, w.length);
                EXPECT_TRUE(word == u"The" || word == u"cat" || word == u"sleeps" ||
                            word == u"dog" || word == u"runs")
                    << Printable(word) << " line end " << Printable(lineEnd);
            }
            at += s.consumed;
        }
        // The line end after the last sentence belongs to no sentence.
        EXPECT_EQ(at, text.size() - lineEnd.size()) << Printable(lineEnd);
        // The output's line ends are the client's.
        const std::u16string& second = r.fancy->sentences[1].output;
        // The second sentence holds the break between "dog" and "runs", so its output must show
        // the client's own line end.
        EXPECT_NE(second.find(lineEnd), std::u16string::npos) << Printable(second);
    }
}

TEST(TranslationChain, NotificationFrequency) {
    Request silent({u"The cat sleeps. The dog runs."}, -1);
    silent.Run();
    EXPECT_TRUE(silent.progress->notes.empty());

    // A frequency of 0 sets no minimum interval, so each sentence is noted, even two within the
    // same clock tick.
    Request every({u"The cat sleeps. The dog runs."}, 0);
    every.Run();
    ASSERT_EQ(every.progress->notes.size(), 2u);
    // 15 and 14 characters make the 29 of the whole text.
    EXPECT_EQ(every.progress->notes.back(), 29);
}

// Without word arrays the blank before the second sentence shows up in the text itself, as the
// first character of that sentence.
TEST(TranslationChain, PlainSinkGetsEachSentenceAsText) {
    Request r({u"The cat sleeps. The dog runs."});
    r.Run(false);
    EXPECT_EQ(r.plain->sentences,
              (std::vector<std::u16string>{u"\u305d\u306e\u732b\u5bdd\u308b\u3002",
                                           u" \u305d\u306e\u72ac\u8d70\u308b\u3002"}));
}

TEST(TranslationChain, EmptySourceWritesNothing) {
    Request r({u""});
    r.Run();
    EXPECT_TRUE(r.fancy->sentences.empty());
    // One empty read is taken as the end of the text; the source is not asked again.
    EXPECT_EQ(r.source->reads, 1);
}

TEST(TranslationChain, TerminateBeforeRunThrowsAndWritesNothing) {
    Request r({u"The cat sleeps."});
    ZTEJBTranslator chain(r.preferences, r.source.get(),
                          static_cast<ITranslationSink*>(r.fancy.get()), nullptr, r.options);
    // The cancel is remembered by the chain, so a run that starts later still stops before its
    // first sentence. The null progress object is allowed.
    chain.Terminate();
    EXPECT_THROW(chain.RunChain(), UserCanceledException);
    EXPECT_TRUE(r.fancy->sentences.empty());
}

// Sentences the translator must pass through unchanged, and their limits; one over the word
// limit is translated in pieces.
TEST(TranslationChain, SentenceLimits) {
    struct Case {
        std::u16string text;
        bool translated;
    };
    // The first pair straddles the limit of 120 words, the second that of 80 letters in one word.
    // One word too long leaves the whole sentence as it was, "The" and "cat" included.
    const Case cases[] = {
        {Repeat(u"word", 120), true},
        {Repeat(u"word", 121), true},
        {u"The " + std::u16string(80, u'x') + u" cat.", true},
        {u"The " + std::u16string(81, u'x') + u" cat.", false},
        {u"The unparsable cat.", false},
    };
    for (const Case& c : cases) {
        Request r({c.text});
        r.Run(false);
        ASSERT_EQ(r.plain->sentences.size(), 1u);
        // The plain sink shows a sentence that was passed through as its source text, so any
        // difference means it was translated.
        EXPECT_EQ(r.plain->sentences[0] != c.text, c.translated) << c.text.size();
    }
}

TEST(TranslationChain, BestSpeedRetriesAtSpeed25WhenTheCoreHitsItsLimit) {
    // Speed 0 is the one that is tried again. Speed 50 reaches the core as 49, fails there once,
    // and the client gets its English sentence back.
    for (int speed : {0, 50}) {
        Request r({u"The cat sleeps."});
        // This core only succeeds at speed 25.
        GlossCore limited(/*onlySpeed=*/25);
        r.options.core = &limited;
        r.options.speed = speed;
        r.Run(false);
        ASSERT_EQ(r.plain->sentences.size(), 1u);
        if (speed == 0) {
            EXPECT_EQ(limited.log.speeds, (std::vector<int>{0, 25}));
            EXPECT_EQ(r.plain->sentences[0], u"\u305d\u306e\u732b\u5bdd\u308b\u3002");
        } else {
            EXPECT_EQ(limited.log.speeds, (std::vector<int>{49}));
            EXPECT_EQ(r.plain->sentences[0], u"The cat sleeps.");
        }
    }
}

// The source answers the part-of-speech interface, which makes the chain end sentences at reads
// instead of at full stops.
TEST(TranslationChain, EachReadOfAPartOfSpeechSourceIsOneSentence) {
    GlossCore core;
    EJTranslationOptions options;
    options.dictionaries = {TestWordTable()};
    options.core = &core;
    auto source = make_com<SentenceSource>(std::vector<SentenceSource::Read>{
        {u"The cat sleeps. The dog", {4}, {3}, {u"Noun"}},
        // Three names for two lengths: the read goes on without settings.
        {u"The dog runs.", {0, 4, 8}, {3, 3}, {u"Noun", u"Noun", u"Verb"}},
    });
    auto sink = make_com<FancySink>();
    ZTEJBTranslator chain(ChainPreferences{}, static_cast<ITranslationSource*>(source.get()),
                          static_cast<ITranslationSink*>(sink.get()), nullptr, options);
    chain.RunChain();
    ASSERT_EQ(sink->sentences.size(), 2u);
    // The full stop inside the first read doesn't split it: 15 characters and the 8 of " The dog"
    // make one sentence of 23.
    EXPECT_EQ(sink->sentences[0].consumed, 23);
    ASSERT_EQ(core.log.settings.size(), 2u);
    // The setting that starts at 4 with length 3 reaches the core as the range from 4 to 7.
    EXPECT_EQ(core.log.settings[0], (std::vector<POSSettingRecord>{{1, 4, 7}}));
    EXPECT_TRUE(core.log.settings[1].empty());
}

}  // namespace

namespace {

// Builds a rule that matches whole words only; the other fields keep their defaults.
PrePostEditEntry Rule(std::u16string pattern, std::int32_t action,
                      std::u16string replacement = {}) {
    PrePostEditEntry e;
    e.pattern = std::move(pattern);
    e.patternWholeWord = true;
    e.action = action;
    e.replacement = std::move(replacement);
    return e;
}

// A rule table applied through the chain: edited sentences still consume the client's characters.
TEST(TranslationChain, PreEditRulesRewriteSentencesAndKeepTheClientsLength) {
    const std::u16string text = u"The kitty sleeps.\r\nThe very dog runs.\r\nThe cat runs.";
    Request r({text});
    ZTEJBTranslator chain(r.preferences, r.source.get(),
                          static_cast<ITranslationSink*>(r.fancy.get()), nullptr, r.options);
    // The rules go in by hand before RunChain, as the preferences name no rule file here.
    PreEditProducer& preEdit = chain.PreEdit();
    preEdit.Rules().InsertEntry(Rule(u"kitty", PrePostEditEntry::kReplace, u"cat"));
    preEdit.Rules().InsertEntry(Rule(u"very", PrePostEditEntry::kDelete));
    preEdit.Rules().InsertEntry(Rule(u"dog", PrePostEditEntry::kMark));
    preEdit.Enable(true);
    chain.RunChain();

    const auto& s = r.fancy->sentences;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].output, u"\u305d\u306e\u732b\u5bdd\u308b\u3002");
    EXPECT_EQ(s[0].consumed, 17);
    // An edited sentence is one word pair over the whole sentence.
    ASSERT_EQ(s[0].source.size(), 1u);
    EXPECT_EQ(s[0].source[0].start, 0);
    // "The kitty sleeps." has 17 characters, though the sentence that was translated, with "cat",
    // has 15.
    EXPECT_EQ(s[0].source[0].length, 17);
    EXPECT_EQ(s[0].source[0].partOfSpeech, 0);
    // 65000 for a sentence reduced to one entry, plus 1 because pre-edit changed it.
    EXPECT_EQ(s[0].target[0].partOfSpeech, 65001);
    EXPECT_EQ(s[0].target[0].length, 6);
    EXPECT_EQ(s[0].dictionaryIds, (std::vector<std::int32_t>{99999}));

    EXPECT_EQ(s[1].consumed, 20);  // CR LF, "The very dog runs." as the client sent it
    EXPECT_NE(s[1].output.find(u"\u30FB\u3010\u72ac\u30FB\u3011"), std::u16string::npos);
    EXPECT_EQ(s[1].output.find(u"very"), std::u16string::npos);

    EXPECT_EQ(s[2].source.size(), 3u);  // untouched: aligned word by word
    // 17, 20 and 15 make 52, the whole text with both CR LF pairs.
    EXPECT_EQ(s[0].consumed + s[1].consumed + s[2].consumed,
              static_cast<std::int32_t>(text.size()));
}

// The cases show that matching ignores case but respects word bounds: "Cat" is replaced, "cats"
// and "hotdogs" are not. Marking text that already has its marks counts as applied yet adds no
// second pair.
TEST(PrePostTranslateEditor, AppliesRulesInOrderOnTheEditedText) {
    const struct {
        PrePostEditEntry rule;
        std::u16string in;
        std::u16string out;  // empty: no rule applied
    } cases[] = {
        {Rule(u"cat", PrePostEditEntry::kReplace, u"cats"), u"cat, Cat, cats.",
         u"cats, cats, cats."},
        {Rule(u"b c", PrePostEditEntry::kDelete), u"a b c", u"a "},
        {Rule(u"dog", PrePostEditEntry::kMark), u"a dog", u"a \u30FB\u3010dog\u30FB\u3011"},
        {Rule(u"dog", PrePostEditEntry::kMark), u"a \u30FB\u3010dog\u30FB\u3011",
         u"a \u30FB\u3010dog\u30FB\u3011"},
        {Rule(u"dog", PrePostEditEntry::kReplaceAndMark, u"cat"), u"dog",
         u"\u30FB\u3010cat\u30FB\u3011"},
        {Rule(u"dog", PrePostEditEntry::kReplace, u"cat"), u"hotdogs", u""},
    };
    for (const auto& c : cases) {
        PrePostTranslateEditor editor;
        editor.InsertEntry(c.rule);
        std::u16string edited;
        const bool applied = editor.Apply(c.in, &edited);
        EXPECT_EQ(applied, !c.out.empty()) << Printable(c.in);
        if (applied) {
            EXPECT_EQ(edited, c.out) << Printable(c.in);
        }
    }
}

TEST(PrePostTranslateEditor, ReadsARuleFileAndSkipsBrokenLines) {
    const std::string path = ::testing::TempDir() + "rules_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".PREEJ";
    // One comment, two good rules and between them a line whose second field is no number. Loading
    // therefore reports 2.
    const std::u16string lines =
        u"\uFEFF# "
        u"comment\n1\t1\tkitty\t0\t1\t\t0\t0\t0\tcat\n2\tx\tbroken\n3\t1\tvery\\_"
        u"\t0\t0\t\t0\t0\t1\n";
    {
        // Binary mode, since a text stream may turn each LF byte into two and break the two-byte
        // characters, which are written low byte first.
        std::ofstream file(path, std::ios::binary);
        for (char16_t c : lines)
            file.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
    }
    PrePostTranslateEditor editor;
    EXPECT_EQ(editor.PPED_LoadEntries(path), 2);
    std::u16string edited;
    EXPECT_TRUE(editor.Apply(u"a very kitty", &edited));
    // Only one blank is left, so the pattern "very\_" took the blank after the word along with it.
    EXPECT_EQ(edited, u"a cat");
    EXPECT_EQ(editor.PPED_LoadEntries(path + ".missing"), -1);
    std::remove(path.c_str());
}

}  // namespace
