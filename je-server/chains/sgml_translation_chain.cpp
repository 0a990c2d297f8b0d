/*
 * Translates a marked-up document by pulling tokens through a chain of stages, from the client's
 * source to its sink. The markup stages and the sentence ender come first, then the recorder keeps
 * the source markup while the translation filter sends only text to the engine. The annotator puts
 * the markup back, guided by the links between source and target tokens, and the later stages
 * finish the tags and expand compounds. All stages share one counter, one text store and one link
 * map. The helpers own these objects, build the chain at the first Run and choose its stages,
 * either for a single translation or for a list of alternatives.
 */
#include "je-server/chains/sgml_translation_chain.h"

#include <algorithm>
#include <optional>

#include "engine-server/markup/markup_scheme_reader.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"
#include "framework/sgml_catalog_prefs.h"
#include "framework/style_templates.h"
#include "je-server/chains/sentence_lexer.h"
#include "je-server/chains/simple_piggy_translate_helper.h"
#include "je-server/chains/src_helper_string.h"

namespace je {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
           c == u'\u3000';
}

// Holds half-width and full-width forms together because it is asked about both the English
// translation and the Japanese source.
bool IsEndMark(char16_t c) {
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u3002' || c == u'\uFF0E' ||
           c == u'\uFF01' || c == u'\uFF1F';
}

// An empty text counts as blank, so a sentence made of markup alone does not go to the engine.
bool IsBlankText(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), IsBlank);
}

bool IsSentenceEnd(Token token) {
    const unsigned kind = KindOf(token);
    return kind == kEOF || kind == kEndOfSentence;
}

bool AnswersPOSSettings(IUnknown* source) {
    return source && ComPtr<IUnknown>(source).As<IPOSSettingTranslationSource>();
}

// A translation made for a chain; the text is handed to the engine as one sentence.
class ChainTranslator final : public SimplePiggyTranslateHelperWithProgress {
  public:
    ChainTranslator(const std::u16string& text, IUnknown* preferences, IUnknown* errors)
        : SimplePiggyTranslateHelperWithProgress(Source(text).get(), nullptr, preferences, errors) {
    }

  private:
    static ComPtr<IUnknown> Source(const std::u16string& text) {
        auto source = make_com<SrcHelper_String>(text);
        return ComPtr<IUnknown>(static_cast<ITranslationSource*>(source.get()));
    }
};

}  // namespace

// HTML wins when both flags are set. SGML needs a public document type and a catalog entry for it;
// failing either, the location is empty and the chain runs without a scheme.
std::string DocumentMarkupSchemeLocation(const DocumentInputSettings& settings) {
    if (settings.html) return kHTMLMarkupSchemeLocation;
    std::string path;
    if (!settings.sgml || settings.sgmlPublicDocTypeID.empty() ||
        !SGMLCatalogPrefFile().GetCatalogPathForDocType(settings.sgmlPublicDocTypeID, path))
        return {};
    return PathToFileURL(path);
}

// ---- SGMLSentenceEnder

SGMLSentenceEnder::SGMLSentenceEnder(IUnknown* preferences, IUnknown* errors)
    : preferences_(preferences), errors_(errors) {}

// Inactive, it passes tokens through, because the source has already closed its sentences. Active,
// it depends on each Fill adding at least one token; a Fill that added none for good would keep
// this loop running.
Token SGMLSentenceEnder::GetNextToken() {
    if (!active_) return source_->GetNextToken();
    while (queue_.empty()) Fill();
    const Token token = queue_.front();
    queue_.pop_front();
    return token;
}

// Queues one sentence with its end. The lexer can be made anew each time because the tokens read
// ahead live in pending_, which lasts from call to call.
void HalvornSentenceEnder::Fill() {
    SentenceLexer lexer(preferences_.get(), errors_.get());
    std::vector<Token> tokens;
    try {
        tokens = lexer.CollectSentenceTokens(source_, pending_);
    } catch (const SentenceLexer::EOFException&) {
        // Queued again on each further call, so reading beyond the end keeps giving kEOF.
        queue_.push_back(counter_->NewToken(kEOF));
        return;
    }
    // The end of the text is taken off here and added again as the last token, so that an end of
    // sentence can still go before it.
    const bool atEnd = !tokens.empty() && KindOf(tokens.back()) == kEOF;
    if (atEnd) tokens.pop_back();
    auto hasText = [this](Token token) {
        std::u16string_view text;
        return store_->FindView(token, &text) && !text.empty();
    };
    if (!tokens.empty() && KindOf(tokens.back()) != kEndOfSentence && !atEnd) {
        // The end the markup stages put after the sentence closes it, when only tokens
        // without text stand between.
        std::size_t i = 0;
        // Stops at the first token with text: an end behind that belongs to a later sentence and
        // must stay in pending_.
        while (i < pending_.size() && !hasText(pending_[i]) &&
               KindOf(pending_[i]) != kEndOfSentence && KindOf(pending_[i]) != kEOF)
            ++i;
        if (i < pending_.size() && KindOf(pending_[i]) == kEndOfSentence) {
            // Everything up to and including the end moves over in its old order, so the tokens
            // between keep their place.
            tokens.insert(tokens.end(), pending_.begin(), pending_.begin() + i + 1);
            pending_.erase(pending_.begin(), pending_.begin() + i + 1);
        }
    }
    queue_.insert(queue_.end(), tokens.begin(), tokens.end());
    // What stands after the last sentence (closing tags, a line end) is a sentence of its own, so
    // that the sink writes it and counts its characters.
    if (std::any_of(tokens.begin(), tokens.end(), hasText) &&
        KindOf(tokens.back()) != kEndOfSentence)
        queue_.push_back(counter_->NewToken(kEndOfSentence));
    if (atEnd) queue_.push_back(counter_->NewToken(kEOF));
    // A sentence that came out empty still yields a token, as the loop in GetNextToken requires.
    if (queue_.empty()) queue_.push_back(counter_->NewToken(kEndOfSentence));
}

// ---- SGMLTranslationFilter

SGMLTranslationFilter::SGMLTranslationFilter(SGMLMarkupTags* tags, SentenceWordLinks* links,
                                             IUnknown* preferences, IUnknown* errors)
    : tags_(tags), links_(links), preferences_(preferences), errors_(errors) {}

// Each piece of a translation gets a token of its own, even when the same word occurs twice,
// because links name tokens and not texts.
Token SGMLTranslationFilter::NewWord(std::u16string_view text) {
    const Token token = counter_->NewToken(kWord);
    store_->Store(token, text);
    return token;
}

// Keeps one rule that Emit relies on: the sentence text is the texts of its tokens joined in
// order, with no-translate tokens adding nothing. The engine's source ranges are offsets into this
// text. Tokens that have no text and are no such region are left out of the sentence.
void SGMLTranslationFilter::ReadSentence(CollectedSentence& sentence) {
    sentence = {};
    for (;;) {
        const Token token = source_->GetNextToken();
        if (IsSentenceEnd(token)) {
            sentence.endToken = token;
            return;
        }
        std::u16string_view text;
        // The annotator writes the markup again from the record of the source.
        if (tags_->IsMarkupToken(token) && store_->FindView(token, &text)) {
            std::u16string_view name;
            int kind = 0;
            // Only what parses as a tag is dropped. A markup token that does not parse falls
            // through and is translated as text.
            if (tags_->ParseTag(text, &name, &kind)) continue;
        }
        // A no-translate region has no text of its own and passes as it is.
        if (KindOf(token) == kNoTranslate || store_->FindView(token, &text)) {
            if (KindOf(token) != kNoTranslate) sentence.text += text;
            sentence.tokens.push_back(token);
        }
    }
}

// The plain filter reads on in the source; the filter for alternatives replaces this step to give
// the same sentence several times.
void SGMLTranslationFilter::CollectSentence(CollectedSentence& sentence) { ReadSentence(sentence); }

// Works a sentence at a time: collect, translate, queue, then hand out token by token. Each way
// through the loop queues at least an end token, so the loop body runs once for each sentence.
Token SGMLTranslationFilter::GetNextToken() {
    while (queue_.empty()) {
        CollectedSentence sentence;
        CollectSentence(sentence);
        // The bare lookup below creates an empty entry, so the link map knows this sentence's end
        // token even though nothing is linked.
        if (IsBlankText(sentence.text)) {
            // Nothing for the engine: blanks and no-translate regions keep their place.
            (*links_)[SerialOf(sentence.endToken)];
            // The blanks just passed on already separate the sentences, so the next translation
            // gets no extra one.
            afterTranslation_ = false;
            queue_.insert(queue_.end(), sentence.tokens.begin(), sentence.tokens.end());
            queue_.push_back(sentence.endToken);
            break;
        }
        // Must run before Translate: the filter for alternatives makes or picks its alternative
        // here.
        BeforeTranslate(sentence);
        std::u16string translated;
        SharedWordEntries entries;
        // A refusal ends the output: kEOF goes out in place of the sentence, whose own end token
        // is not sent.
        if (!Translate(sentence, translated, entries)) {
            queue_.push_back(counter_->NewToken(kEOF));
            break;
        }
        // Japanese sentences stand side by side; English ones of the same text need a blank
        // between them (the one the engine's text ends with goes with the markup after it).
        if (joinsSentences_ && afterTranslation_ && !translated.empty() &&
            !IsBlank(translated.front()) && !IsEndMark(translated.front()))
            queue_.push_back(NewWord(u" "));
        // Set after the test above, which asks about the sentence before this one.
        afterTranslation_ = true;
        Emit(sentence, translated, entries);
    }
    const Token token = queue_.front();
    queue_.pop_front();
    return token;
}

// Looks from the back for the last token with visible text and returns it only if it consists of
// end marks and no link names it. For the tokens "猫" and "。" that is "。" while it is unlinked; a
// single token "猫。" gives nothing, because it holds more than a mark.
std::optional<Token> SGMLTranslationFilter::UnlinkedEndMark(
    const CollectedSentence& sentence, const std::vector<AlignmentRecord>& links) const {
    for (auto it = sentence.tokens.rbegin(); it != sentence.tokens.rend(); ++it) {
        std::u16string_view text;
        if (KindOf(*it) == kNoTranslate || !store_->FindView(*it, &text) || IsBlankText(text))
            continue;
        if (!std::all_of(text.begin(), text.end(), IsEndMark)) return std::nullopt;
        for (const AlignmentRecord& link : links)
            if (std::find(link.sourceTokens.begin(), link.sourceTokens.end(), *it) !=
                link.sourceTokens.end())
                return std::nullopt;
        return *it;
    }
    return std::nullopt;
}

// Turns one translation into tokens and links. The engine's word ranges are first made into pieces
// and links, then the pieces are sorted and written with the text between them, so the output is
// the whole translation and not just its linked words. No-translate regions and the end token
// follow last.
void SGMLTranslationFilter::Emit(const CollectedSentence& sentence,
                                 const std::u16string& translated,
                                 const SharedWordEntries& wordEntries) {
    // Start and length are offsets into the translation, not into the source sentence.
    struct Piece {
        std::size_t start;
        std::size_t length;
        Token token;
    };
    // Where each source token starts in the sentence text.
    std::vector<std::size_t> starts;
    // Repeats the counting of ReadSentence. A no-translate token gets the offset of the text after
    // it without moving on, which is why the linking below must skip it by its kind.
    std::size_t offset = 0;
    for (Token token : sentence.tokens) {
        starts.push_back(offset);
        std::u16string_view text;
        if (KindOf(token) != kNoTranslate && store_->FindView(token, &text)) offset += text.size();
    }
    // A range is cut to the text it stands on; what lies outside it names nothing.
    auto clamp = [](const WordRange& range, std::size_t size) {
        // Start and length are added in 64 bits, so large values cannot overflow. A range from -2
        // with length 5 becomes 0 to 3, and one that lies wholly outside gets length 0.
        const std::int64_t begin = std::max<std::int64_t>(range.start, 0);
        const std::int64_t end = std::min<std::int64_t>(
            static_cast<std::int64_t>(range.start) + range.length, static_cast<std::int64_t>(size));
        if (end <= begin) return std::pair<std::size_t, std::size_t>{0, 0};
        return std::pair{static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)};
    };

    std::vector<Piece> pieces;
    std::vector<AlignmentRecord> links;
    for (const SharedWordEntry& entry : wordEntries) {
        AlignmentRecord link;
        for (const WordRange& range : entry.targetRanges) {
            const auto [start, length] = clamp(range, translated.size());
            if (length == 0) continue;
            // The same token goes into the piece and the link, so a link names exactly what is
            // written to the output.
            const Token token = NewWord(std::u16string_view(translated).substr(start, length));
            pieces.push_back({start, length, token});
            link.targetTokens.push_back(token);
        }
        for (const WordRange& range : entry.sourceRanges) {
            const auto [start, length] = clamp(range, sentence.text.size());
            // A source token belongs to a range if it starts inside it: start 2 and length 3 takes
            // the tokens that start at 2, 3 or 4. One that starts earlier and merely reaches in is
            // not linked.
            for (std::size_t i = 0; i < sentence.tokens.size(); ++i)
                if (KindOf(sentence.tokens[i]) != kNoTranslate && starts[i] >= start &&
                    starts[i] < start + length)
                    link.sourceTokens.push_back(sentence.tokens[i]);
        }
        // Without source tokens there is nothing to link, but the entry's pieces are still
        // written.
        if (!link.sourceTokens.empty()) links.push_back(std::move(link));
    }
    // Each handing out of a sentence adds its links: an alternative's earlier ones stay for a
    // chain end that writes it later, and name tokens that never come again.
    std::vector<AlignmentRecord>& recorded = (*links_)[SerialOf(sentence.endToken)];
    recorded.insert(recorded.end(), links.begin(), links.end());

    // Stable, so that of two pieces with the same start the one the engine named first is written
    // and the other left out.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.start < b.start; });
    // A piece that starts inside one already written is left out, and the cursor never moves
    // back: every character of the translation is written once.
    std::size_t cursor = 0;
    // With "The cat sleeps." and pieces at 4 (length 3) and 8 (length 6), this writes "The ",
    // "cat", " " and "sleeps"; the cursor stops at 14 and "." is left for the step after the loop.
    for (const Piece& piece : pieces) {
        if (piece.start < cursor) continue;
        if (piece.start > cursor)
            queue_.push_back(
                NewWord(std::u16string_view(translated).substr(cursor, piece.start - cursor)));
        queue_.push_back(piece.token);
        cursor = piece.start + piece.length;
    }
    if (cursor < translated.size()) {
        // The English end mark no word took is linked to the Japanese one, so that it stands
        // where that stood in the markup.
        const std::u16string_view rest = std::u16string_view(translated).substr(cursor);
        // Trailing blanks are not part of the mark: a rest of ". " gives length 1. A rest of
        // blanks alone gives 0 and is written as an ordinary word.
        std::size_t markLength = rest.size();
        while (markLength > 0 && IsBlank(rest[markLength - 1])) --markLength;
        const std::optional<Token> mark = UnlinkedEndMark(sentence, recorded);
        if (mark && markLength > 0 &&
            std::all_of(rest.begin(), rest.begin() + markLength, IsEndMark)) {
            AlignmentRecord link;
            link.sourceTokens.push_back(*mark);
            // Mark and trailing blank become two tokens, so only the mark moves to the place of
            // the Japanese one.
            link.targetTokens.push_back(NewWord(rest.substr(0, markLength)));
            queue_.push_back(link.targetTokens.back());
            recorded.push_back(std::move(link));
            if (markLength < rest.size()) queue_.push_back(NewWord(rest.substr(markLength)));
        } else {
            queue_.push_back(NewWord(rest));
        }
    }
    // These were not in the text the engine saw, so no position in the translation is known for
    // them; they go after its last word.
    for (Token token : sentence.tokens)
        if (KindOf(token) == kNoTranslate) queue_.push_back(token);
    queue_.push_back(sentence.endToken);
}

// A new translator for each sentence. It returns true even for an empty translation, so this
// filter does not end the chain early.
bool HalvornTranslationFilter::Translate(const CollectedSentence& sentence,
                                         std::u16string& translated,
                                         SharedWordEntries& wordEntries) {
    ChainTranslator translator(sentence.text, preferences_.get(), errors_.get());
    translator.TranslateForChain(sentence.text, translated, wordEntries);
    return true;
}

// ---- SGMLAltTranslationFilter

SGMLAltTranslationFilter::SGMLAltTranslationFilter(SGMLMarkupTags* tags, SentenceWordLinks* links,
                                                   IUnknown* preferences, IUnknown* errors,
                                                   std::int32_t selStart, std::int32_t selEnd,
                                                   std::int32_t maxAlternates)
    : SGMLTranslationFilter(tags, links, preferences, errors),
      selStart_(selStart),
      selEnd_(selEnd),
      maxAlternates_(maxAlternates) {
    // Each alternative is a sentence of its own, not one after the other.
    joinsSentences_ = false;
}

// Finds the first sentence with text, then gives that same sentence once for each alternative.
// With 3 alternatives the calls after the first find current_ at 0, 1 and 2: two hand the sentence
// out again, the third ends the chain. The source is not read further once a sentence is held.
void SGMLAltTranslationFilter::CollectSentence(CollectedSentence& sentence) {
    if (!holding_) {
        // Markup and blanks before the first sentence with text pass on as they are.
        ReadSentence(sentence);
        if (!IsBlankText(sentence.text)) {
            held_ = sentence;
            holding_ = true;
        }
        return;
    }
    // INT_MAX means that no alternatives have been made yet. It is tested first, since adding 1
    // after the cast must start from a real index.
    if (current_ != INT_MAX && static_cast<std::size_t>(current_) + 1 < alternatives_.size()) {
        sentence = held_;
        return;
    }
    // An empty text with kEOF as its end takes the blank branch in GetNextToken, which passes the
    // end on without translating.
    sentence = {};
    sentence.endToken = counter_->NewToken(kEOF);
}

// Generates the whole list at the first sentence with text, then moves on by one for each later
// call. Translate reads the entry current_ points to, so the two must be called in pairs.
void SGMLAltTranslationFilter::BeforeTranslate(const CollectedSentence& sentence) {
    if (current_ == INT_MAX) {
        GenerateAlternatives(sentence, alternatives_);
        current_ = 0;
    } else {
        ++current_;
    }
}

bool SGMLAltTranslationFilter::Translate(const CollectedSentence&, std::u16string& translated,
                                         SharedWordEntries& wordEntries) {
    // No alternative to hand out (none asked, none made): the chain ends.
    if (static_cast<std::size_t>(current_) >= alternatives_.size()) return false;
    // Copied, not moved, so the list stays complete.
    translated = alternatives_[current_].text;
    wordEntries = alternatives_[current_].wordEntries;
    return true;
}

namespace {

// The sentence's translation, then the engine's others, at most maxAlternates in all.
class MyXlator final : public SimplePiggyTranslateHelper {
  public:
    // Writes into the caller's list, which must outlive this object; it holds no results itself.
    MyXlator(IUnknown* source, IUnknown* preferences, IUnknown* errors, std::int32_t maxAlternates,
             std::vector<SGMLAltTranslationFilter::Alternative>* alternatives)
        : SimplePiggyTranslateHelper(source, preferences, errors),
          maxAlternates_(maxAlternates),
          alternatives_(alternatives) {}

  protected:
    // The further alternatives are requested only when more than one result is wanted; the first
    // comes from the ordinary translation.
    void AfterSentence(std::u16string_view sentence) override {
        if (maxAlternates_ > 1) EmitAlternatives(sentence, static_cast<unsigned>(maxAlternates_));
    }
    void EmitSentence(const SharedWordEntries& wordEntries, std::size_t,
                      const std::u16string& translation) override {
        // The limit counts the list as it stands, the first translation included, and drops
        // whatever the engine gives beyond it.
        if (static_cast<std::int64_t>(alternatives_->size()) < maxAlternates_)
            alternatives_->push_back({translation, wordEntries});
    }

  private:
    std::int32_t maxAlternates_;
    std::vector<SGMLAltTranslationFilter::Alternative>* alternatives_;
};

}  // namespace

// A limit of 0 or less leaves the list empty. Translate then finds no entry at 0 and returns
// false, and the chain ends without output for the sentence.
void HalvornAltTranslationFilter::GenerateAlternatives(const CollectedSentence& sentence,
                                                       std::vector<Alternative>& target) {
    if (maxAlternates_ <= 0) return;
    auto source = make_com<SrcHelper_String>(sentence.text);
    MyXlator translator(static_cast<ITranslationSource*>(source.get()), preferences_.get(),
                        errors_.get(), maxAlternates_, &target);
    // The chain has cut the sentence already: it goes to the engine whole.
    translator.TranslateAndEmit(sentence.text);
}

// ---- HalvornTagTranslator

HalvornTagTranslator::HalvornTagTranslator(SGMLMarkupTags* tags, TokenIdCounter* counter,
                                           TokenTextStore* store, IUnknown* preferences,
                                           IUnknown* errors)
    : HTMLTagTranslator(nullptr, tags, counter, store),
      preferences_(preferences),
      errors_(errors) {}

// A blank value comes back unchanged without an engine call. That return also covers the empty
// value, so value.back() further down has a character to look at. A value "猫" translated as "Cat "
// is stored as "Cat"; if the value itself ended in a blank, the translation would keep its own.
std::u16string HalvornTagTranslator::TranslateAttributeValue(const std::u16string& value) {
    if (IsBlankText(value)) return value;
    ChainTranslator translator(value, preferences_.get(), errors_.get());
    std::u16string translated;
    SharedWordEntries entries;
    translator.TranslateForChain(value, translated, entries);
    // The blank the engine's text ends with belongs between sentences, not inside a value.
    while (!translated.empty() && IsBlank(translated.back()) && !IsBlank(value.back()))
        translated.pop_back();
    return translated;
}

// ---- SGMLTranslationChain

SGMLTranslationChain::SGMLTranslationChain(const SGMLChainObjects& objects)
    : objects_(objects),
      markup_(objects.schemeLocation, objects.errors, objects.counter, objects.store, true),
      retriever_(nullptr, objects.counter, objects.sentences),
      state_(&markup_.Tags(), objects.store, objects.counter),
      recorder_(&retriever_, &state_, objects.counter, objects.store),
      charSetFilter_(nullptr, &markup_.Tags(), objects.counter, objects.store),
      annotator_(&charSetFilter_, &state_, objects.links, objects.counter, objects.store),
      startOfBody_(nullptr, &markup_.Tags(), objects.counter, objects.store),
      expander_(&startOfBody_, objects.counter, &markup_.NoTranslate()) {
    // Stages made with a null source get theirs in WireStages, once the exchangeable stages are
    // known.
    startOfBody_.SetBaseURL(objects.baseURL);
    charSetFilter_.SetSourceRecord(&state_);
    expander_.SetCompoundDatabases(markup_.References(), nullptr);
    // The initial state's tags are read with the scheme's knowledge (empty elements, containers).
    markup_.LoadScheme();
    state_.LoadContext(objects.initialState);
}

// As with the other setters, a changed stage clears built_, so the next Run connects the chain
// again instead of reading through the old stage.
void SGMLTranslationChain::SetSentenceEnder(SGMLSentenceEnder* stage) {
    sentenceEnder_ = stage;
    built_ = false;
}
void SGMLTranslationChain::SetTranslationFilter(SGMLTranslationFilter* stage) {
    translationFilter_ = stage;
    built_ = false;
}
void SGMLTranslationChain::SetTagTranslator(HTMLTagTranslator* stage) {
    tagTranslator_ = stage;
    built_ = false;
}
void SGMLTranslationChain::SetTerminalConsumer(TerminalConsumerFromITranslationSink* stage) {
    terminal_ = stage;
    built_ = false;
}

void SGMLTranslationChain::LoadMarkup() { markup_.LoadScheme(); }

// Connects the stages from source to sink; each one pulls from the stage set as its source.
// Sentence ender, translation filter, tag translator and terminal must have been set before, since
// they are used here without a check.
void SGMLTranslationChain::WireStages() {
    ProducerFromITranslationSource* source = objects_.source;
    source->SetTokenIdCounter(objects_.counter);
    source->SetTokenTextStore(objects_.store);
    Producer* marked = markup_.AfterTokenizer(markup_.Wrap(source), objects_.sourceLacksSentences);
    // The sentence reader reads the texts of the tokens it is given.
    marked->SetTokenTextStore(objects_.store);

    sentenceEnder_->SetSource(marked);
    sentenceEnder_->SetTokenIdCounter(objects_.counter);
    sentenceEnder_->SetTokenTextStore(objects_.store);
    // The ender cuts only if the source has no sentences of its own; otherwise a second cut could
    // split what the client gave as one sentence.
    sentenceEnder_->SetActive(objects_.sourceLacksSentences);
    retriever_.SetSource(sentenceEnder_);

    translationFilter_->SetSource(&recorder_);
    translationFilter_->SetContinuation(!objects_.initialState.empty());
    translationFilter_->SetTokenIdCounter(objects_.counter);
    translationFilter_->SetTokenTextStore(objects_.store);
    charSetFilter_.SetSource(translationFilter_);

    // Asked for through GetAnnotator because the chain for alternatives has an annotator of its
    // own. Source and databases are therefore set on whichever one is in use.
    HTMLAnnotator& annotator = GetAnnotator();
    annotator.SetSource(&charSetFilter_);
    annotator.SetCompoundDatabases(markup_.References(), nullptr);
    tagTranslator_->SetSource(&annotator);
    startOfBody_.SetSource(tagTranslator_);

    terminal_->SetSource(&expander_);
    terminal_->SetTokenTextStore(objects_.store);
    terminal_->SetAlignmentMap(objects_.links);
    terminal_->SetSentenceTokensDatabase(objects_.sentences);
    terminal_->SetCharacterReferenceDatabase(markup_.References());
    terminal_->SetNoTranslateDatabase(&markup_.NoTranslate());

    // Tags already open where the text begins come from the initial state, which the constructor
    // has loaded by now.
    annotator.SetOpenMarkup(state_.CurrentContext());
    built_ = true;
}

// Each ProcessNext pulls through all stages, so no stage needs a loop of its own. A second Run
// keeps the connections unless a stage was exchanged.
void SGMLTranslationChain::Run() {
    if (!built_) WireStages();
    LoadMarkup();
    while (terminal_->ProcessNext()) {
    }
}

SGMLAltTranslationChain::SGMLAltTranslationChain(const SGMLChainObjects& objects)
    : SGMLTranslationChain(objects),
      altAnnotator_(&charSetFilter_, &state_, objects.links, objects.counter, objects.store) {}

// ---- SGMLTranslationChainHelper

SGMLTranslationChainHelper::SGMLTranslationChainHelper(IUnknown* source, IUnknown* preferences,
                                                       IUnknown* sink, IUnknown* progress,
                                                       std::vector<std::u16string> initialState,
                                                       IUnknown* errors)
    : source_(source),
      preferences_(preferences),
      progress_(progress),
      errors_(errors),
      initialState_(std::move(initialState)),
      producer_(source, &counter_),
      terminal_(sink, &producer_, progress, nullptr) {
    producer_.SetTokenTextStore(&store_);
}

// The chain points to the counter, store, links, producer and terminal held here, so it goes
// before them.
SGMLTranslationChainHelper::~SGMLTranslationChainHelper() { chain_.reset(); }

// Cancels both ends of the chain, the reading and the writing one; the stages between are not
// told.
void SGMLTranslationChainHelper::Terminate() {
    producer_.Cancel();
    terminal_.Cancel();
}

std::uint64_t SGMLTranslationChainHelper::CharactersRead() const {
    // What the sink has reported: read from another thread, unlike the producer's own counts.
    return terminal_.GetCharactersReported();
}

std::unique_ptr<SGMLTranslationChain> SGMLTranslationChainHelper::BuildChain(
    const SGMLChainObjects& objects) {
    return std::make_unique<SGMLTranslationChain>(objects);
}

// The chain is built at the first call and kept, so later calls go on with the same tokens, links
// and markup state. Settings such as scheme and base URL are therefore read once. Building here
// and not in the constructor lets the derived helpers' own versions of BuildChain and
// ConfigureChain be used.
void SGMLTranslationChainHelper::Run() {
    const bool sentencePerRead = AnswersPOSSettings(source_.get());
    // A source that gives whole sentences has each read closed as a sentence.
    producer_.SetSentencePerRead(sentencePerRead);
    if (!chain_) {
        SGMLChainObjects objects;
        objects.source = &producer_;
        objects.preferences = preferences_.get();
        objects.errors = errors_.get();
        objects.initialState = initialState_;
        objects.schemeLocation = GetMarkupSchemeLocation();
        objects.baseURL = GetBaseURL();
        objects.counter = &counter_;
        objects.store = &store_;
        objects.links = &links_;
        objects.sentences = &sentences_;
        // The opposite of sentencePerRead: either the producer closes a sentence after each read
        // or the ender looks for the ends, not both.
        objects.sourceLacksSentences = !sentencePerRead;
        chain_ = BuildChain(objects);
        // Comes after BuildChain because the stages need the chain's tag table, and before Run
        // because the wiring uses the stages.
        ConfigureChain(*chain_);
        chain_->SetTerminalConsumer(&terminal_);
    }
    chain_->Run();
}

// ---- HalvornSGMLTranslationChainHelper

HalvornSGMLTranslationChainHelper::HalvornSGMLTranslationChainHelper(
    IUnknown* source, IUnknown* preferences, IUnknown* sink, IUnknown* progress,
    std::vector<std::u16string> initialState, IUnknown* errors)
    : SGMLTranslationChainHelper(source, preferences, sink, progress, std::move(initialState),
                                 errors),
      sentenceEnder_(preferences, errors),
      translationFilter_(nullptr, &links_, preferences, errors) {}

// The tag translator is made here because it takes the chain's tag table, which does not exist
// when the helper is constructed. The helper keeps ownership of all three stages; the chain gets
// plain pointers, so they must outlive its use.
void HalvornSGMLTranslationChainHelper::PutStages(SGMLTranslationChain& chain,
                                                  SGMLTranslationFilter& filter) {
    tagTranslator_ = std::make_unique<HalvornTagTranslator>(&chain.Tags(), &counter_, &store_,
                                                            preferences_.get(), errors_.get());
    chain.SetSentenceEnder(&sentenceEnder_);
    chain.SetTranslationFilter(&filter);
    chain.SetTagTranslator(tagTranslator_.get());
}

// The filter was constructed with a null tag table and must get the real one before it reads a
// sentence.
void HalvornSGMLTranslationChainHelper::ConfigureChain(SGMLTranslationChain& chain) {
    translationFilter_.SetTags(&chain.Tags());
    PutStages(chain, translationFilter_);
}

// A base URL is passed on for HTML alone; for other documents it is empty even if the settings
// hold one.
std::u16string HalvornSGMLTranslationChainHelper::GetBaseURL() {
    const DocumentInputSettings settings = ReadDocumentInputSettings(preferences_.get());
    return settings.html ? settings.htmlBaseURL : std::u16string();
}

std::string HalvornSGMLTranslationChainHelper::GetMarkupSchemeLocation() {
    return DocumentMarkupSchemeLocation(ReadDocumentInputSettings(preferences_.get()));
}

// ---- HalvornSGMLAltTranslationChainHelper

HalvornSGMLAltTranslationChainHelper::HalvornSGMLAltTranslationChainHelper(
    IUnknown* source, IUnknown* preferences, IUnknown* sink, IUnknown* progress,
    std::vector<std::u16string> initialState, IUnknown* errors, std::int32_t selStart,
    std::int32_t selEnd, std::int32_t maxAlternates)
    : HalvornSGMLTranslationChainHelper(source, preferences, sink, progress,
                                        std::move(initialState), errors),
      altFilter_(nullptr, &links_, preferences, errors, selStart, selEnd, maxAlternates) {}

std::unique_ptr<SGMLTranslationChain> HalvornSGMLAltTranslationChainHelper::BuildChain(
    const SGMLChainObjects& objects) {
    return std::make_unique<SGMLAltTranslationChain>(objects);
}

// Puts altFilter_ where the base class would put translationFilter_. The latter stays without tags
// here and must not be used in this helper.
void HalvornSGMLAltTranslationChainHelper::ConfigureChain(SGMLTranslationChain& chain) {
    altFilter_.SetTags(&chain.Tags());
    PutStages(chain, altFilter_);
}

}  // namespace je
