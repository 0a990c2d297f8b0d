/*
 * Finds sentence ends and undefined words by running the detector chains over a client's text.
 * SentenceEndSearch picks the finder for the markup style and passes it to the free functions,
 * which do the reading and counting. One end is sought straight from the source, while a list of
 * ends first reads the whole converted text and searches it in windows.
 */
#include "engine-server/server/text_questions.h"

#include <algorithm>

#include "engine-server/markup/markup_detector_chains.h"
#include "engine-server/pipeline/detector_chains.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/translation_source_adapter.h"
#include "engine-server/server/engine_request.h"
#include "framework/document-model/native_newlines.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace {

// The text length as the client counts it: every line end two characters.
std::uint32_t ClientLength(std::u16string_view text) {
    return static_cast<std::uint32_t>(ExpandLineFeeds(text, nullptr).size());
}

ComPtr<ITranslationSource> SourceOf(IUnknown* source) {
    ComPtr<ITranslationSource> characters;
    // A null source and one without the interface fail alike, with E_FAIL.
    if (!source || FAILED(source->QueryInterface(IID_ITranslationSource, characters.put_void())))
        throw HResultError(E_FAIL);
    return characters;
}

// How much converted text one search looks at first; a longer sentence widens the window.
constexpr std::size_t kSearchWindow = 4000;

}  // namespace

SentenceEndSearch::SentenceEndSearch(const CachedTarnicPrefsGetter& getter, IUnknown* errors)
    : settings_(EngineRequestSettings(getter)),
      html_(getter.IsHTML()),
      sgml_(getter.IsSGML()),
      schemeLocation_(EngineSGMLSchemeLocation(getter)),
      errors_(errors) {}

std::u16string SentenceEndSearch::NextSentenceText(Producer* characters, std::uint64_t skip) const {
    // HTML wins should both flags be set. Plain text is the fallback, and its finder takes no
    // error callback.
    if (html_) return FindNextSentenceTextHTML(characters, skip, settings_, errors_);
    if (sgml_)
        return FindNextSentenceTextSGML(characters, schemeLocation_, skip, settings_, errors_);
    return FindNextSentenceText(characters, skip, settings_);
}

std::uint32_t SentenceEndSearch::FindNextEnd(IUnknown* source, std::uint32_t startFrom) const {
    return FindNextSentenceEnd(source, startFrom, [this](Producer* characters, std::uint64_t skip) {
        return NextSentenceText(characters, skip);
    });
}

std::vector<std::uint32_t> SentenceEndSearch::FindNextEnds(IUnknown* source,
                                                           std::uint32_t startFrom,
                                                           std::chrono::milliseconds budget) const {
    return FindNextSentenceEnds(source, startFrom, budget,
                                [this](Producer* characters, std::uint64_t skip) {
                                    return NextSentenceText(characters, skip);
                                });
}

std::uint32_t FindNextSentenceEnd(IUnknown* source, std::uint32_t startFrom,
                                  const SentenceTextFinder& next) {
    ProducerFromITranslationSource characters(SourceOf(source).get());
    // Only the sentence's own line ends count double: startFrom 10 and the sentence "ab\n" give
    // 14.
    return startFrom + ClientLength(next(&characters, startFrom));
}

std::vector<std::uint32_t> FindNextSentenceEnds(IUnknown* source, std::uint32_t startFrom,
                                                std::chrono::milliseconds budget,
                                                const SentenceTextFinder& next) {
    // Taken before the text is read, so the reading counts against the budget too.
    const auto deadline = std::chrono::steady_clock::now() + budget;
    const std::u16string text = ReadConvertedText(source);
    std::vector<std::uint32_t> ends;
    std::uint32_t end = startFrom;
    // Each search starts where the last sentence ended, so the skipped start counts once.
    std::size_t position = std::min<std::size_t>(startFrom, text.size());
    // A startFrom at or past the end was clamped to the text's size, so the loop does not run and
    // the list stays empty.
    while (position < text.size()) {
        const std::size_t remaining = text.size() - position;
        std::size_t window = std::min(kSearchWindow, remaining);
        std::u16string sentence;
        for (;;) {
            // Each try needs a fresh producer, since the last one was consumed. The substring
            // already begins at position, hence the skip of 0.
            StringProducer characters(text.substr(position, window));
            sentence = next(&characters, 0);
            // A sentence that fills its window may go on past it.
            if (sentence.size() < window || window == remaining) break;
            // With 10000 characters left, a long sentence is tried at 4000, 8000 and 10000; the
            // last try is accepted as there is nothing more to add.
            window = std::min(window * 2, remaining);
        }
        // A detector that read characters without giving a sentence moves on by one.
        const std::size_t taken = std::max<std::size_t>(sentence.size(), 1);
        // The two counters differ: for "ab\n" end moves by 4, the client's count, and position by
        // 3.
        end += sentence.empty() ? 1 : ClientLength(sentence);
        position += taken;
        ends.push_back(end);
        // Tested after the push, so a budget already spent still yields one end.
        if (std::chrono::steady_clock::now() > deadline) break;
    }
    return ends;
}

std::u16string ReadConvertedText(IUnknown* source) {
    const ComPtr<ITranslationSource> characters = SourceOf(source);
    std::u16string text;
    bool pendingCR = false;
    for (;;) {
        BStr chunk;
        HRESULT hr = characters->ReadCharacters(chunk.put());
        if (FAILED(hr)) throw HResultError(hr);
        // A zero character reads as a space, one for one: it ends nothing, hides nothing after
        // it, and every offset keeps.
        std::u16string piece(bstr_view(chunk.get()));
        if (piece.empty()) break;
        std::replace(piece.begin(), piece.end(), u'\0', u' ');
        // pendingCR carries a carriage return at the end of one chunk into the next, so a CR LF
        // pair split between two reads becomes one line feed.
        text += ConvertNativeNewlines(piece, nullptr, &pendingCR);
    }
    // No chunk follows to settle a last carriage return, so it is a line end by itself.
    if (pendingCR) text += u'\n';
    return text;
}

bool FindFirstUndefinedWord(IUnknown* source, const TranslationSettings& settings,
                            std::uint64_t* offset, std::uint64_t* length) {
    ProducerFromITranslationSource characters(SourceOf(source).get());
    // Both count converted characters. The word's start and end are mapped separately below and
    // subtracted, as one converted character may stand for two of the client's.
    std::uint64_t at = 0, size = 0;
    // The outputs stay untouched when no word is found.
    if (!FindUndefinedWord(&characters, settings, &at, &size)) return false;
    // The chain counts converted characters; the client counts its own.
    *offset = characters.ClientOffset(at);
    *length = characters.ClientOffset(at + size) - *offset;
    return true;
}
