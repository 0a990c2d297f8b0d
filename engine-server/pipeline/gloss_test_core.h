// An analysis core for tests: every word is glossed from the dictionary the translator gives it
// (a word no dictionary knows stays as it is and gets a note), and the sentence is aligned word
// by word. A word with several translations offers them as alternatives.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine-server/pipeline/ej_analysis.h"
#include "engine-server/pipeline/sjis_offsets.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"

// The headword has to be in lower case, because GlossSession::LookUp lowers the letters A to Z of
// the sentence's word before it searches.
struct TestWord {
    std::u16string headword;
    std::uint16_t partOfSpeech;
    std::vector<std::u16string> translations;
};

// A temporary dictionary of that number holding the words, one fine part of speech each.
inline ej::Dictionary_EX MakeTestDictionary(std::uint16_t number,
                                            std::initializer_list<TestWord> words) {
    // Headwords and translations are stored in the code page; LookUp converts in the same way when
    // it searches and back when it reads.
    ej::Dictionary_EX dictionary;
    dictionary.CreateTemporary();
    dictionary.rep()->SetNumber(number);
    for (const TestWord& w : words) {
        const ej::Entry_EX entry = dictionary.rep()->AddEntry(ToSjis(w.headword));
        const ej::FinePOS_EX finePOS = entry.AddFinePOS();
        entry.rep()->SetPOSCode(finePOS.key(), w.partOfSpeech);
        // A new paraphrase goes first: added last to first, they come back in the given order.
        for (auto t = w.translations.rbegin(); t != w.translations.rend(); ++t) {
            const ej::Paraphrase_EX paraphrase = finePOS.AddParaphrase();
            entry.rep()->SetParaphraseText(paraphrase.key(), ToSjis(*t));
        }
    }
    return dictionary;
}

// The number must not be 0, since GlossSession takes a dictionary id of 0 for an unknown word.
// Each word here has a single translation, so a test that needs alternatives has to bring its own
// dictionary.
inline ej::Dictionary_EX TestWordTable() {
    return MakeTestDictionary(1, {{u"the", 1, {u"\u305d\u306e"}},
                                  {u"cat", 3, {u"\u732b"}},
                                  {u"dog", 3, {u"\u72ac"}},
                                  {u"sleeps", 4, {u"\u5bdd\u308b"}},
                                  {u"runs", 4, {u"\u8d70\u308b"}},
                                  {u"word", 3, {u"\u8a9e"}},
                                  {u"degrees", 3, {u"\u5ea6"}},
                                  {u"five", 3, {u"\u4e94"}}});
}

// What the core saw, for the tests to check.
struct GlossCoreLog {
    std::vector<int> speeds;                              // per session
    std::vector<int> modes;                               // per session
    // Requests are written to the last list, the one of the newest session, and they are kept even
    // when the setting is refused.
    std::vector<std::vector<POSSettingRecord>> settings;  // per session, as requested
    std::vector<std::pair<int, int>> askedSpans;          // of the alternatives generators
    std::vector<std::u16string> loadedTexts;              // per sentence loaded
};

// Stands in for a real analysis. LoadSentence cuts the sentence into words_ with their readings,
// Parse decides the outcome from the speed and the words, and GenerateJapanese joins the chosen
// reading of each word in source order. A Generator changes that choice between two calls of
// GenerateJapanese. The session writes to a log it does not own, which has to outlive it.
class GlossSession : public EJAnalysisSession {
  public:
    GlossSession(const EJAnalysisSettings& settings, ej::Dictionary_EX dictionary,
                 GlossCoreLog* log, int onlySpeed)
        : settings_(settings),
          dictionary_(std::move(dictionary)),
          log_(log),
          onlySpeed_(onlySpeed) {
        log_->speeds.push_back(settings.speed);
        log_->modes.push_back(settings.mode);
        // Opens this session's list, without which settings.back() in ApplyPOSSetting would have
        // no element to refer to.
        log_->settings.emplace_back();
    }

    void SetFlags(bool, bool, bool) override {}
    void SetLearningContext(const LearningContext&) override {}
    LearningContext GetLearningContext() const override { return {}; }

    void LoadSentence(const TokenTextStore& store, const std::vector<Token>& sentence, bool,
                      const std::set<std::uint32_t>*) override {
        words_.clear();
        posSettings_.clear();
        std::u16string source;
        for (Token t : sentence) {
            std::u16string_view text;
            // Tokens without text are left out before the offset is taken, so they do not shift
            // the words after them.
            if (!IsTextTokenKind(KindOf(t)) || !store.FindView(t, &text)) continue;
            // The offset counts UTF-16 units of the joined text: in "The cat sleeps." the words
            // stand at 0, 4 and 8 and the period at 14.
            const auto at = static_cast<std::uint32_t>(source.size());
            source += text;
            const unsigned kind = KindOf(t);
            if (kind == kPeriod) {
                words_.push_back({at, std::u16string(text), {u"\u3002"}, 0, 0, true});
            } else if ((kind == kWord || kind == kNumber) && !IsWhiteSpaceText(text) &&
                       std::any_of(text.begin(), text.end(), [](char16_t c) { return c > u'/'; })) {
                // Reached only by words and numbers with some character above '/' in code order,
                // such as a digit or a letter. A lone "-" or "," gets no entry in words_, but it
                // is already part of source, so later offsets stay right.
                words_.push_back(LookUp(at, std::u16string(text)));
            }
        }
        source_ = source;
        log_->loadedTexts.push_back(source);
    }
    int State() const override { return words_.empty() ? 2 : 0; }
    // The period counts as well: "The cat sleeps." gives 4.
    int LexicalTokenCount() const override { return static_cast<int>(words_.size()); }
    int CollectWordNotes(
        const std::function<void(std::string_view, std::uint32_t)>& callback) override {
        // A mark also has dictionary id 0 and must be excluded, or each period would be noted as
        // an unknown word. The text is handed over in the code page, but the position stays in
        // UTF-16 units.
        for (const Word& w : words_)
            if (!w.mark && w.dictionaryId == 0) callback(ToSjis(w.text), w.at);
        return 0;
    }
    // Same span: the code changes (130 removes the setting); a crossing span is refused with
    // 132, a span nested with a single-word setting with 131.
    int ApplyPOSSetting(const POSSettingRecord& record, POSSettingRecord* conflicting) override {
        log_->settings.back().push_back(record);
        for (auto it = posSettings_.begin(); it != posSettings_.end(); ++it) {
            const bool same = it->start == record.start && it->end == record.end;
            const bool covers = record.start <= it->start && it->end <= record.end;
            const bool inside = it->start <= record.start && record.end <= it->end;
            // Ends are exclusive: spans 0 to 4 and 4 to 8 are disjoint, while 0 to 4 and 2 to 6
            // cross and lead to 132.
            const bool disjoint = record.end <= it->start || it->end <= record.start;
            if (same) {
                if ((record.code & 0xFF) == 130)
                    posSettings_.erase(it);
                else
                    it->code = record.code;
                // Returning at once matters after an erase, which leaves the iterator invalid.
                return 0;
            }
            if (disjoint) continue;
            if (!covers && !inside) {
                *conflicting = *it;
                // The conflicting setting is filled in only together with a refusal, 131 or 132;
                // after a 0 it is untouched.
                return 132;
            }
            // Only the code of the outer span counts. A word class on 0 to 8 is refused when 4 to
            // 8 is already set, but a word class on 4 to 8 inside a wider setting of another kind
            // is accepted.
            if ((covers && IsWordClass(record.code)) || (inside && IsWordClass(it->code))) {
                *conflicting = *it;
                return 131;
            }
        }
        // Removing a setting that does not exist changes nothing and still succeeds.
        if ((record.code & 0xFF) != 130) posSettings_.push_back(record);
        return 0;
    }
    std::vector<POSSettingRecord> GetPOSSettings() const override { return posSettings_; }
    bool HasWords() const override { return !words_.empty(); }
    int Parse() override {
        // A negative onlySpeed_ lets every speed through. With onlySpeed_ 2, a session at speed 1
        // throws here, before its words are looked at.
        if (onlySpeed_ >= 0 && settings_.speed != onlySpeed_)
            throw ej::HitLimitException("speed not tried");
        // The word is compared as typed, not in lower case, so "Unparsable" does not trigger the
        // failure.
        return std::any_of(words_.begin(), words_.end(),
                           [](const Word& w) { return w.text == u"unparsable"; })
                   ? kParseNoParse
                   : kParseUsable;
    }
    // A reading picked through a Generator survives this call; it lasts until LoadSentence builds
    // words_ again.
    void ResetTransferState() override {}
    // Positions and lengths in the records are code page bytes on both sides, except
    // dictionaryWordLength, which counts UTF-16 units. For "The cat sleeps." the targets are 0+4,
    // 4+2 and 6+4 and the sources 0+3, 4+3 and 8+6. The period adds its 2 bytes to the text but no
    // record, and source blanks are not carried over.
    void GenerateJapanese(std::string* japanese, std::vector<GenerationRecord>* records) override {
        japanese->clear();
        records->clear();
        for (const Word& w : words_) {
            const std::string gloss = ToSjis(w.readings[w.choice]);
            if (!w.mark) {
                GenerationRecord r;
                r.targetStart = static_cast<std::uint16_t>(japanese->size());
                r.targetLength = static_cast<std::uint16_t>(gloss.size());
                // The prefix is converted to find the byte offset, because a double-byte character
                // before the word moves it further than w.at says.
                r.sourceStart = static_cast<std::uint16_t>(ToSjis(source_.substr(0, w.at)).size());
                r.sourceLength = static_cast<std::uint16_t>(ToSjis(w.text).size());
                r.dictionaryId = w.dictionaryId;
                r.sourcePartOfSpeech = w.partOfSpeech;
                r.targetPartOfSpeech = w.partOfSpeech;
                r.dictionaryWordLength = static_cast<std::uint32_t>(w.text.size());
                records->push_back(r);
            }
            *japanese += gloss;
        }
    }
    std::unique_ptr<AlternativesGenerator> NewAlternativesGenerator() override {
        return std::make_unique<Generator>(this);
    }

  private:
    struct Word {
        std::uint32_t at;
        std::u16string text;
        std::vector<std::u16string> readings;  // the first is the word itself when unknown
        std::uint16_t dictionaryId;
        std::uint16_t partOfSpeech;
        bool mark;
        std::size_t choice = 0;
    };

    // The alternatives of a span are the readings of its first word that has several.
    class Generator : public AlternativesGenerator {
      public:
        explicit Generator(GlossSession* session) : session_(session) {}
        // Returns false when a word with several readings lies wholly inside the span, and true
        // when there is none, in which case count is not set.
        bool AskSpan(std::uint16_t start, std::uint16_t end, std::uint16_t* count) override {
            session_->log_->askedSpans.emplace_back(start, end);
            for (Word& w : session_->words_)
                if (w.at >= start && w.at + w.text.size() <= end && w.readings.size() > 1) {
                    // This points into words_, so a choice has to be made before LoadSentence
                    // clears that list.
                    word_ = &w;
                    *count = static_cast<std::uint16_t>(w.readings.size());
                    return false;
                }
            return true;
        }
        void SelectAlternative(std::uint16_t n) override {
            // Numbers past the last reading wrap around: with 2 readings, 3 selects the second
            // one. 0 is the first translation of the dictionary.
            if (word_) word_->choice = n % word_->readings.size();
        }

      private:
        GlossSession* session_;
        Word* word_ = nullptr;
    };

    // Only the low byte decides, so 0x0103 is a word class like 3, while 130 is not.
    static bool IsWordClass(std::uint16_t code) {
        const unsigned low = code & 0xFF;
        return low >= 1 && low <= 6;
    }

    // Starts from an unknown word whose only reading is its own text, and returns it like that
    // when there is no entry or no paraphrase. Otherwise the first entry found supplies all
    // readings, across its fine parts of speech.
    Word LookUp(std::uint32_t at, std::u16string text) const {
        Word w{at, text, {text}, 0, 0, false};
        std::u16string lower = text;
        for (char16_t& c : lower)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
        auto entries = dictionary_.LookupString(ToSjis(lower));
        if (entries.AtEnd()) return w;
        const ej::Entry_EX entry = entries.Current();
        std::vector<std::u16string> readings;
        for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Next()) {
            const ej::FinePOS_EX finePOS = f.Current();
            // Follows the fine parts of speech until one has supplied a reading, so the code
            // belongs to the first reading.
            if (readings.empty()) w.partOfSpeech = entry.rep()->GetPOSCode(finePOS.key());
            for (auto p = finePOS.GetParaphrases(); !p.AtEnd(); p.Next())
                readings.push_back(FromSjis(entry.rep()->GetParaphraseText(p.Current().key())));
        }
        if (readings.empty()) return w;
        w.readings = std::move(readings);
        w.dictionaryId = entry.GetDictionary().GetNumber();
        return w;
    }

    EJAnalysisSettings settings_;
    ej::Dictionary_EX dictionary_;
    GlossCoreLog* log_;
    int onlySpeed_;
    std::u16string source_;
    std::vector<Word> words_;
    std::vector<POSSettingRecord> posSettings_;
};

class GlossCore : public EJAnalysisCore {
  public:
    // With onlySpeed set, sessions at any other speed give up with ej::HitLimitException.
    explicit GlossCore(int onlySpeed = -1) : onlySpeed_(onlySpeed) {}
    std::unique_ptr<EJAnalysisSession> NewSession(const EJAnalysisSettings& settings,
                                                  const ej::Dictionary_EX& dictionary) override {
        return std::make_unique<GlossSession>(settings, dictionary, &log, onlySpeed_);
    }
    // Sessions keep the address of this member, so a test may assign an empty log to it, but only
    // between sessions: ApplyPOSSetting needs the list that the session's constructor added.
    GlossCoreLog log;

  private:
    int onlySpeed_;
};
