// Prints the tokens of an English text, one per line: kind, TAB, text.
// Usage: zt_tokens [--sentences] [file]   (UTF-8 text; standard input without a file)

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine-server/pipeline/english_sentence_ender.h"
#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/measure_unit_splitter.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_text_store.h"
#include "engine-server/pipeline/utf16_flex_scanner.h"

namespace {

// Invalid bytes become U+FFFD.
std::u16string FromUtf8(const std::string& in) {
    std::u16string out;
    for (std::size_t i = 0; i < in.size();) {
        const unsigned char b = in[i];
        // The count of continuation bytes comes from the lead byte's high bits; a stray
        // continuation byte (10xxxxxx) or a lead of 0xF8 and above gives -1. For E3 81 82, 0xE3 >>
        // 4 is 14, so extra is 2 and c runs 0x3, 0xC1, 0x3042.
        const int extra = b < 0x80         ? 0
                          : (b >> 5) == 6  ? 1
                          : (b >> 4) == 14 ? 2
                          : (b >> 3) == 30 ? 3
                                           : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        // A sequence cut short by the end of the input fails here, before the loop could read past
        // it.
        bool ok = extra >= 0 && i + extra < in.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char t = in[i + k];
            ok = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3F);
        }
        // Only one byte is skipped after a failure, so decoding resumes at the next byte and a
        // valid character right behind a broken sequence is kept. A broken sequence can therefore
        // give several U+FFFD.
        if (!ok || c > 0x10FFFF) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += 1 + extra;
        // Above the 16-bit range the character becomes a surrogate pair: U+1F600 less 0x10000 is
        // 0xF600, giving 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Control characters are shown escaped so that every token stays on its line.
std::string Printable(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair into one character, with ++i stepping over the low half. An
        // unpaired surrogate stays as it is and takes the three-byte branch below.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x20 || c == 0x7F) {
            // c is at most 0x7F here, so the escape is four characters and a terminator. A tab
            // becomes \x09, which leaves the separator as the only real tab on the line.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
            out += buf;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool sentences = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sentences") == 0) {
            sentences = true;
        } else if (argv[i][0] == '-' && argv[i][1] != 0) {
            std::cerr << "usage: zt_tokens [--sentences] [file]\n";
            return 2;
        } else {
            // The last path given wins, and a lone "-" is taken as a file name.
            path = argv[i];
        }
    }
    std::string bytes;
    if (path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "zt_tokens: cannot open " << path << "\n";
            return 1;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    // One counter and one store serve every stage. They are declared first, and each stage before
    // the one that points to it, so that destruction in reverse order leaves no stage with a
    // dangling pointer.
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer characters(FromUtf8(bytes), &counter, &store);
    LexTokenizer tokenizer(&characters, &counter, &store);
    MeasureUnitSplitter units(&tokenizer, &store, &counter);
    EnglishSentenceEnder ender(&units, &counter, &store);
    // Tokens are pulled from the end of the chain; without --sentences the ender is built but
    // never asked for a token.
    Producer& last = sentences ? static_cast<Producer&>(ender) : units;
    try {
        // The kEOF token ends the loop and is not printed.
        for (Token t = last.GetNextToken(); KindOf(t) != kEOF; t = last.GetNextToken()) {
            std::u16string_view text;
            store.FindView(t, &text);
            std::cout << StandardTokenKindName(KindOf(t)) << '\t' << Printable(text) << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << "zt_tokens: " << e.what() << "\n";
        // Tokens printed before the failure stay in the output, so only the exit code tells a
        // partial listing from a whole one.
        return 1;
    }
    return 0;
}
