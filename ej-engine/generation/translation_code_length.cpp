/*
 * Measures a translation's stem in the form the output gives it: a surface-form marker is replaced
 * by the token's own text, the letters and digits are put in the requested width, and the bytes of
 * the resulting code are counted. For the token "Windows" the marker becomes {Windows}, which
 * counts 9 with its braces.
 */
#include "ej-engine/generation/translation_code_length.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "ej-engine/generation/japanese_output.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "ej-engine/japanese-forms/japanese_inflection.h"
#include "ej-engine/lexical/reading_properties.h"
#include "ej-engine/transfer/tree_builder.h"

namespace ej {

namespace {

// Code through Shift-JIS in the width mode and back. Braced foreign text
// keeps its braces: the sentence's code word carries them too.
std::string WidthAdjustedCode(std::string_view code, int widthMode) {
    std::string out;
    // Each pass takes the plain text up to a brace, then the braced part. A '{' with no '}' after
    // it counts as plain text, and the loop ends there.
    while (!code.empty()) {
        const std::size_t open = code.find('{');
        const std::size_t close = open == std::string_view::npos ? open : code.find('}', open + 1);
        const std::string_view plain =
            code.substr(0, close == std::string_view::npos ? code.size() : open);
        if (!plain.empty()) {
            out += SjisToCode(ApplyAlphanumericWidth(CodeToSjis(plain, true), widthMode), true);
        }
        if (close == std::string_view::npos) break;
        out +=
            "{" + ApplyAlphanumericWidth(code.substr(open + 1, close - open - 1), widthMode) + "}";
        code.remove_prefix(close + 1);
    }
    return out;
}

}  // namespace

std::uint16_t TranslationCodeLength(const JapaneseTreeNode& node, const Paraphrase_EX& translation,
                                    const WordLookupResults& tokens, int widthMode) {
    if (translation.GetEntry().IsNull()) return kUnknownStemLength;
    std::string text = TranslationText(translation);
    if (text.starts_with(kSurfaceFormMarker)) {
        text = SurfaceFormText(text, node.spanEnd < tokens.size()
                                         ? std::string_view(tokens[node.spanEnd].text)
                                         : std::string_view());
    }
    const std::size_t length =
        WithWrittenLatinWidth(WidthAdjustedCode(text, widthMode), widthMode).size();
    // The cap stays one below kUnknownStemLength, so a very long stem can't be read as an unknown
    // one.
    return static_cast<std::uint16_t>(std::min<std::size_t>(length, kUnknownStemLength - 1));
}

}  // namespace ej
