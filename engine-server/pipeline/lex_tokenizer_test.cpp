/*
 * Feeds LexTokenizer from scripted producers and compares the tokens it cuts with expected ones,
 * mostly as one string built by Describe. The table tests go through Tokenize, which runs each
 * text twice, character by character and as one token. The other tests build their source tokens
 * by hand to check what joined text alone cannot show: where tokens without scanned text come out,
 * which parts a compound token records, and how long inputs are read. Within a test, the source
 * tokens and the tokenizer share one counter and one store, since the texts of both are looked up
 * there.
 */
#include "engine-server/pipeline/lex_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// Tokenizes the text delivered one character per source token, as the source adapter does,
// and delivered as one source token; both must cut the same tokens.
std::string Tokenize(const std::u16string& text) {
    // Both runs draw on this counter and store, so the second tokenizer's tokens do not reuse the
    // ids of the first.
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer chars(text, &counter, &store);
    LexTokenizer byChar(&chars, &counter, &store);
    const std::string result = Describe(byChar, store);

    // For an empty input this is a word whose stored text is empty, and both runs must then yield
    // no tokens.
    const Token whole = counter.NewToken(kWord);
    store.Store(whole, text);
    ListProducer one({whole});
    LexTokenizer byText(&one, &counter, &store);
    // A mismatch between the two deliveries is reported without ending the call, so the caller
    // still compares the character-by-character result with its expected string.
    EXPECT_EQ(Describe(byText, store), result) << Printable(text);
    return result;
}

// The expected string lists the tokens in order, separated by blanks, each as its kind followed by
// its text between ‹ and ›. U+0000 and characters outside ASCII are spelled as code points, while
// tabs and line ends stand as they are.
struct Case {
    std::u16string in;
    std::string out;
};

// Many cases pair a match with a near miss. 555-1234 is one NumberSequence, but in 1-2x the letter
// makes the second half a word, so the text falls apart into Number 1, Dash and Word 2x. In
// 1-2-3-4 the sequence takes three groups and leaves Dash and Number 4 as tokens of their own.
TEST(LexTokenizer, CutsTheTokensOfTheRules) {
    // The U+0000 case passes the length 3 to the string constructor, because a plain literal would
    // end at the zero character. Blanks are told apart by the length of the run: one or two make a
    // Space, three a Tab.
    const Case cases[] = {
        {u"Hello world.", "Word‹Hello› Space‹ › Word‹world› Period‹.›"},
        {u"U.S.A. is", "Word‹U.S.A› Period‹.› Space‹ › Word‹is›"},
        {u"e.g.", "Word‹e.g› Period‹.›"},
        {u"a..b", "Word‹a› Period‹.› Period‹.› Word‹b›"},
        {u"It's", "Word‹It› SingleOpenQuote‹'› Word‹s›"},
        {u"don\u2019t", "Word‹don› SingleCloseQuote‹<U+2019>› Word‹t›"},
        {u"\"x\"", "OpenQuote‹\"› Word‹x› OpenQuote‹\"›"},
        {u"well-known", "Word‹well› Dash‹-› Word‹known›"},
        {u"a -- b", "Word‹a› Space‹ › Dash‹--› Space‹ › Word‹b›"},
        {u"----", "Separator‹----›"},
        {u"=====", "Separator‹=====›"},
        {u"3.14", "Number‹3.14›"},
        {u"1,000", "Number‹1,000›"},
        {u".5", "Number‹.5›"},
        {u"3.14a", "Word‹3.14a›"},
        {u"1st", "Word‹1st›"},
        {u"1,000th", "Word‹1,000th›"},
        {u"$100", "Word‹$› Number‹100›"},
        {u"$US5", "Word‹$US› Number‹5›"},
        {u"$a1", "Word‹$a› Number‹1›"},
        {u"555-1234", "NumberSequence‹555-1234›"},
        {u"555-1234 x", "NumberSequence‹555-1234› Space‹ › Word‹x›"},
        {u"555-1234.", "NumberSequence‹555-1234› Period‹.›"},
        {u"1-2-3-4", "NumberSequence‹1-2-3› Dash‹-› Number‹4›"},
        {u"1-2x", "Number‹1› Dash‹-› Word‹2x›"},
        {u"1-2, 3", "NumberSequence‹1-2› Word‹,› Space‹ › Number‹3›"},
        {u"12/25-1/2", "NumberSequence‹12/25-1/2›"},
        {u"(555) 123-4567.", "PhoneNumber‹(555) 123-4567› Period‹.›"},
        {u"(555)123-4567x",
         "OpenParen‹(› Number‹555› CloseParen‹)› Number‹123› Dash‹-› Word‹4567x›"},
        {u"see http://www.example.com/a/b.html now",
         "Word‹see› Space‹ › InternetName‹http://www.example.com/a/b.html› Space‹ › Word‹now›"},
        {u"mail john.doe@example.com", "Word‹mail› Space‹ › InternetName‹john.doe@example.com›"},
        {u"mailto:john@example.com.", "InternetName‹mailto:john@example.com› Period‹.›"},
        {u"example.com", "Word‹example.com›"},
        {u"www.example.com/index.", "InternetName‹www.example.com/index› Period‹.›"},
        {u"dir/file.txt", "InternetName‹dir/file.txt›"},
        {u"<a href=\"x.html\">", "InternetName‹<a href=\"x.html\">›"},
        {u"* item", "Bullet‹*› Space‹ › Word‹item›"},
        {u"**", "Word‹*› Word‹*›"},
        {u"\u2022", "Dash‹<U+2022>›"},
        {u"a b  c   d\te",
         "Word‹a› Space‹ › Word‹b› Space‹  › Word‹c› Tab‹   › Word‹d› Tab‹\t› Word‹e›"},
        {u"a\r\nb\rc\nd", "Word‹a› Newline‹\r\n› Word‹b› Newline‹\r› Word‹c› Newline‹\n› Word‹d›"},
        {u"%end% %Cont%", "EndOfSentence‹%end%› Space‹ › ContinueSentence‹%Cont%›"},
        {u"\u3053\u308C\u306F\u672C\u3002",
         "Word‹<U+3053><U+308C><U+306F><U+672C>› Word‹<U+3002>›"},
        {u"\u03B1\u03B2\u03B3 \u0430\u0431",
         "Word‹<U+03B1><U+03B2><U+03B3>› Space‹ › Word‹<U+0430><U+0431>›"},
        {u"\u00E9t\u00E9 na\u00EFve", "Word‹<U+00E9>t<U+00E9>› Space‹ › Word‹na<U+00EF>ve›"},
        {u"\uFF08\uFF01\uFF1F\uFF09",
         "OpenParen‹<U+FF08>› ExclamationMark‹<U+FF01>› "
         "QuestionMark‹<U+FF1F>› CloseParen‹<U+FF09>›"},
        {std::u16string(u"x\u0000y", 3), "Word‹x› Word‹<U+0000>› Word‹y›"},
        {u"a++ b+c", "Word‹a› Word‹++› Space‹ › Word‹b› Plus‹+› Word‹c›"},
        // A colon between cell references is part of the range; elsewhere it is a colon.
        {u"range C1:C6.", "Word‹range› Space‹ › Word‹C1:C6› Period‹.›"},
        {u"(AB12:XFD3)", "OpenParen‹(› Word‹AB12:XFD3› CloseParen‹)›"},
        {u"x0:y0:x1:y1", "Word‹x0:y0:x1:y1›"},
        {u"A1: B5", "Word‹A1› Colon‹:› Space‹ › Word‹B5›"},
        {u"10:30", "Number‹10› Colon‹:› Number‹30›"},
        {u"Sheet1:Sheet2", "Word‹Sheet1› Colon‹:› Word‹Sheet2›"},
        {u"key:value", "Word‹key› Colon‹:› Word‹value›"},
        // Capitalised keywords joined by an ellipsis are one word; other ellipses stay periods.
        {u"If...Then...Else", "Word‹If...Then...Else›"},
        {u"a For...Next loop", "Word‹a› Space‹ › Word‹For...Next› Space‹ › Word‹loop›"},
        {u"Wait... Then", "Word‹Wait› Period‹.› Period‹.› Period‹.› Space‹ › Word‹Then›"},
        {u"sub...end", "Word‹sub› Period‹.› Period‹.› Period‹.› Word‹end›"},
        {u"", ""},
    };
    // EXPECT_EQ lets the remaining cases run after a failure, and the printed input tells which
    // one failed.
    for (const Case& c : cases) EXPECT_EQ(Tokenize(c.in), c.out) << Printable(c.in);
}

// Tokens without text must neither vanish nor split a word: they come out after the scanned token
// they stood in, or at once if no text is before them.
TEST(LexTokenizer, SourceTokensWithoutTextKeepTheirPlace) {
    TokenIdCounter counter;
    TokenTextStore store;
    // Gives the token a stored text to scan; the tokens made directly from the counter below have
    // none and so are passed through.
    auto word = [&](std::u16string_view text) {
        const Token t = counter.NewToken(kWord);
        store.Store(t, text);
        return t;
    };
    const Token noTranslate = counter.NewToken(kNoTranslate);
    const Token end = counter.NewToken(kEndOfSentence);
    const Token brk = counter.NewToken(kTokenBreak);
    // The texts ab and c join across noTranslate, which then follows abc. The break keeps d and ef
    // from joining and leaves no token of its own in the result. U+0001 comes out as the Space
    // between efg and h.
    ListProducer source({end, word(u"ab"), noTranslate, word(u"c d"), brk, word(u"ef"),
                         word(u"g\u0001h"), counter.NewToken(kSkippedSent)});
    LexTokenizer tokenizer(&source, &counter, &store);
    EXPECT_EQ(Describe(tokenizer, store),
              "EndOfSentence Word‹abc› NoTranslate Space‹ › Word‹d› Word‹efg› Space‹ › Word‹h› "
              "SkippedSent");
    // Describe has already read to the end, so this checks that a further call still answers kEOF.
    EXPECT_EQ(KindOf(tokenizer.GetNextToken()), kEOF);
}

// The joined text is 555-12345x. Its final x rules out a NumberSequence, so it is cut into 555,
// the dash and 12345x. The EndOfSentence stands at position 8, inside the word that covers
// positions 4 to 10, and therefore has to wait until that word is out.
TEST(LexTokenizer, ASourceTokenInsideAScannedTextComesAfterIt) {
    TokenIdCounter counter;
    TokenTextStore store;
    const Token number = counter.NewToken(kWord);
    store.Store(number, u"555-1234");
    const Token more = counter.NewToken(kWord);
    store.Store(more, u"5x");
    ListProducer source({number, counter.NewToken(kEndOfSentence), more});
    LexTokenizer tokenizer(&source, &counter, &store);
    EXPECT_EQ(Describe(tokenizer, store), "Number‹555› Dash‹-› Word‹12345x› EndOfSentence");
}

// The source texts ca, f and e! are cut as cafe and an exclamation mark, so the word ends in the
// middle of the third source token. Its part list must hold only the share of each source token
// that lies in the word.
TEST(LexTokenizer, ACompoundSourceTokenMakesTheScannedTokenCompound) {
    TokenIdCounter counter;
    TokenTextStore store;
    CompoundTokenDatabase compounds;
    const Token before = counter.NewToken(kWord), ref = counter.NewToken(kWord),
                after = counter.NewToken(kWord), part = counter.NewToken(kCharRef);
    store.Store(before, u"ca");
    store.Store(ref, u"f");
    store.Store(after, u"e!");
    // Having parts is what makes ref compound. The scanned word must list this part in place of
    // ref itself.
    compounds.SetParts(ref, {part});
    ListProducer source({before, ref, after});
    LexTokenizer tokenizer(&source, &counter, &store, &compounds);
    const Token cafe = tokenizer.GetNextToken();
    std::u16string_view text;
    ASSERT_TRUE(store.FindView(cafe, &text));
    EXPECT_EQ(text, u"cafe");
    std::vector<Token> parts;
    ASSERT_TRUE(compounds.GetParts(cafe, &parts));
    ASSERT_EQ(parts.size(), 3u);
    ASSERT_TRUE(store.FindView(parts[0], &text));
    EXPECT_EQ(text, u"ca");
    // Compared as a token, not by text: the recorded part is carried over as it is, while its
    // neighbours are checked only by their texts.
    EXPECT_EQ(parts[1], part);
    ASSERT_TRUE(store.FindView(parts[2], &text));
    EXPECT_EQ(text, u"e");
    EXPECT_EQ(KindOf(tokenizer.GetNextToken()), kExclamationMark);
    // The plain source token must not become compound itself; having no entry, or an entry with a
    // single part, both pass.
    EXPECT_FALSE(compounds.GetParts(after, &parts) && parts.size() != 1);
}

// Two databases receive different part lists for the same word. The compound list leaves the
// comment out, so j and wb merge into one part, while the written form keeps the comment and must
// therefore split them.
TEST(LexTokenizer, MarkupInsideAScannedTokenIsKeptInItsWrittenForm) {
    TokenIdCounter counter;
    TokenTextStore store;
    CompoundTokenDatabase compounds, inner;
    auto make = [&](unsigned kind, std::u16string_view text) {
        const Token t = counter.NewToken(kind);
        store.Store(t, text);
        return t;
    };
    // "j<!--a-->wb&eacute;cs": a comment and a substituted reference inside one word.
    const Token j = make(kWord, u"j"), comment = make(kStartTag, u"<!--a-->"),
                wb = make(kWord, u"wb"), eacute = make(kWord, u"\u00E9"),
                ref = make(kCharRef, u"&eacute;"), cs = make(kWord, u"cs ");
    // The scanned text holds the single character é, but both lists must show the reference it was
    // written as.
    compounds.SetParts(eacute, {ref});
    ListProducer source({j, comment, wb, eacute, cs});
    // The inner database is set before the first token is requested, because the written form is
    // recorded while the word is being cut.
    LexTokenizer tokenizer(&source, &counter, &store, &compounds);
    tokenizer.SetInnerMarkupDatabase(&inner);
    const Token word = tokenizer.GetNextToken();
    // The markup still follows the word.
    EXPECT_EQ(tokenizer.GetNextToken(), comment);
    // Writes the parts of the word with a bar after each one, so that the borders between parts
    // are compared too. A database without an entry for the word gives (none), which cannot be
    // mistaken for an empty list.
    auto written = [&](const CompoundTokenDatabase& database) {
        std::vector<Token> parts;
        std::u16string out;
        if (!database.GetParts(word, &parts)) return std::u16string(u"(none)");
        for (Token p : parts) {
            std::u16string_view text;
            if (store.FindView(p, &text)) out += text;
            out += u'|';
        }
        return out;
    };
    EXPECT_EQ(written(compounds), u"jwb|&eacute;|cs|");
    EXPECT_EQ(written(inner), u"j|<!--a-->|wb|&eacute;|cs|");

    // Without markup inside, a word gets no written form.
    const Token next = tokenizer.GetNextToken();
    // The token looked at here is the Space from the blank at the end of the last source text.
    std::vector<Token> parts;
    EXPECT_FALSE(inner.GetParts(next, &parts));
}

TEST(LexTokenizer, LongTextsAndTheBufferLimit) {
    // Many tokens through one source text longer than a read.
    std::u16string text;
    // This makes 90,000 characters in a single source token: 30,000 words, each followed by a
    // blank.
    for (int i = 0; i < 30000; ++i) text += u"ab ";
    TokenIdCounter counter;
    TokenTextStore store;
    const Token whole = counter.NewToken(kWord);
    store.Store(whole, text);
    ListProducer source({whole});
    LexTokenizer tokenizer(&source, &counter, &store);
    int words = 0;
    // Spaces are read but not counted, as the comparison adds 1 only for a word.
    for (Token t = tokenizer.GetNextToken(); KindOf(t) != kEOF; t = tokenizer.GetNextToken())
        words += KindOf(t) == kWord;
    EXPECT_EQ(words, 30000);

    // One match longer than the scanner's buffer is cut where the buffer ends: its texts, one
    // after the other, are the text as written, and the tokens after it are cut as ever, also
    // when the source delivers it one character at a time.
    const std::u16string longWord(70000, u'a');
    // The expected rest begins with a blank as if it followed another token; the comparison below
    // drops that blank with substr(1).
    const std::string after =
        " Space\u2039 \u203A Word\u2039The\u203A Space\u2039 \u203A "
        "Word\u2039dog\u203A Period\u2039.\u203A";
    const Token huge = counter.NewToken(kWord);
    store.Store(huge, longWord + u" The dog.");
    ListProducer hugeSource({huge});
    StringProducer hugeCharacters(longWord + u" The dog.", &counter, &store);
    // Both producers deliver the same text, the first in one token and the second character by
    // character, and both must meet the same expectations.
    for (Producer* from :
         {static_cast<Producer*>(&hugeSource), static_cast<Producer*>(&hugeCharacters)}) {
        LexTokenizer hugeTokenizer(from, &counter, &store);
        std::u16string joined;
        Token t = hugeTokenizer.GetNextToken();
        // Collects the pieces of the long word without fixing how many there are. Each pass
        // fetches the next token after adding a text, so once all 70,000 characters are joined, t
        // already holds the first token behind the word.
        for (; KindOf(t) == kWord && joined.size() < longWord.size();
             t = hugeTokenizer.GetNextToken()) {
            std::u16string_view text;
            store.FindView(t, &text);
            joined += text;
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of 70,000
        // characters.
        EXPECT_TRUE(joined == longWord);
        std::u16string_view text;
        store.FindView(t, &text);
        // The Space was already taken from the tokenizer by the loop, so it is written out here by
        // hand, and Describe adds only the tokens after it.
        EXPECT_EQ("Space\u2039" + Printable(text) + "\u203A" +
                      Describe(hugeTokenizer, store).insert(0, " "),
                  after.substr(1));
    }
}

// Long matches read on past one source character at a time; long runs without an address mark
// skip the address rules. Neither may change the tokens.
TEST(LexTokenizer, LongMatchesAndRuns) {
    const std::u16string openers(300, u'<');
    std::string words;
    // Each entry ends in a blank, so the next expected token can be appended directly.
    for (int i = 0; i < 300; ++i) words += "Word\u2039<\u203A ";
    const std::u16string letters(5000, u'x');
    const std::string word = "Word\u2039" + std::string(5000, 'x') + "\u203A";
    const Case cases[] = {
        {openers + u" a@b.c", words + "Space\u2039 \u203A InternetName\u2039a@b.c\u203A"},
        {openers + u"a@b.c x", "InternetName\u2039" + std::string(300, '<') +
                                   "a@b.c\u203A Space\u2039 \u203A Word\u2039x\u203A"},
        {letters + u" " + letters, word + " Space\u2039 \u203A " + word},
        {letters + u"/b.c", "InternetName\u2039" + std::string(5000, 'x') + "/b.c\u203A"},
        // Runs that hold address marks but never finish an address are cut as ever.
        {Repeat(u"a/", 3000), Repeat("Word\u2039a\u203A Word\u2039/\u203A", 3000, " ")},
        {Repeat(u"a:", 3000), Repeat("Word\u2039a\u203A Colon\u2039:\u203A", 3000, " ")},
        {Repeat(u"~/", 3000), Repeat("Word\u2039~\u203A Word\u2039/\u203A", 3000, " ")},
        {u"C:" + Repeat(u"\\a", 3000),
         "Word\u2039C\u203A Colon\u2039:\u203A " +
             Repeat("Word\u2039\\\u203A Word\u2039a\u203A", 3000, " ")},
        // ...and one finished at the end of the run makes the whole run an address.
        {Repeat(u"a/", 3000) + u"b.c", "InternetName\u2039" + Repeat("a/", 3000, "") + "b.c\u203A"},
        {Repeat(u"a:", 3000) + u"/b", "InternetName\u2039" + Repeat("a:", 3000, "") + "/b\u203A"},
    };
    // The inputs run to thousands of characters, so only the first 40 characters of the printed
    // form label a failure.
    for (const Case& c : cases) EXPECT_EQ(Tokenize(c.in), c.out) << Printable(c.in).substr(0, 40);

    // Reading on stops at a token break; a source token inside the long word comes after it.
    TokenIdCounter counter;
    TokenTextStore store;
    std::vector<Token> source;
    // The selection token is placed after the 51st of 100 letters. All 100 must still form one
    // word, and the token comes out behind it.
    for (int i = 0; i < 100; ++i) {
        source.push_back(counter.NewToken(kWord));
        store.Store(source.back(), u"a", 1);
        if (i == 50) source.push_back(counter.NewToken(kStartSelectionRegion));
    }
    // Without this break the three letters b below would continue the word of a's instead of
    // forming bbb.
    source.push_back(counter.NewToken(kTokenBreak));
    for (int i = 0; i < 3; ++i) {
        source.push_back(counter.NewToken(kWord));
        store.Store(source.back(), u"b", 1);
    }
    ListProducer characters(source);
    LexTokenizer tokenizer(&characters, &counter, &store);
    EXPECT_EQ(Describe(tokenizer, store), "Word\u2039" + std::string(100, 'a') +
                                              "\u203A StartSelectionRegion Word\u2039bbb\u203A");
}

}  // namespace
