// An analysis core for tests: every word is glossed from the request's dictionaries (a word no
// dictionary knows stays as it is and gets a note), and the sentence is aligned word by word.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine-server/ej_analysis.h"
#include "engine-server/sjis_offsets.h"
#include "engine-server/token_classes.h"
#include "engine-server/token_text_store.h"

// A dictionary held in memory. Its keys must be lower case, because Lookup folds only the word it
// is asked for.
class WordTableDictionary : public ChainDictionary {
  public:
    WordTableDictionary(std::uint16_t id, std::map<std::u16string, DictionaryGloss> words)
        : id_(id), words_(std::move(words)) {}
    std::uint16_t GetId() const override { return id_; }
    // Only ASCII letters are folded, so Cat finds cat, while accented capitals must match as
    // written. The gloss is left alone when the word is not found.
    bool Lookup(std::u16string_view word, DictionaryGloss* gloss) const override {
        std::u16string lower(word);
        for (char16_t& c : lower)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
        const auto it = words_.find(lower);
        if (it == words_.end()) return false;
        *gloss = it->second;
        return true;
    }

  private:
    std::uint16_t id_;
    std::map<std::u16string, DictionaryGloss> words_;
};

// What the core saw, for the tests to check.
struct GlossCoreLog {
    std::vector<int> speeds;                              // per session
    std::vector<std::vector<POSSettingRecord>> settings;  // per session, as applied
};

// Keeps one sentence as a list of words. LoadSentence fills the list and settles each gloss, and
// the later calls only read it: Parse decides the outcome, CollectWordNotes names the unknown
// words, and GenerateJapanese joins the glosses and records where they came from.
class GlossSession : public EJAnalysisSession {
  public:
    GlossSession(const EJAnalysisSettings& settings, DictionaryList dictionaries, GlossCoreLog* log,
                 int onlySpeed)
        : settings_(settings),
          dictionaries_(std::move(dictionaries)),
          log_(log),
          onlySpeed_(onlySpeed) {
        log_->speeds.push_back(settings.speed);
        // Opens this session's own row of settings. Later calls write to the last row, so sessions
        // that share a log have to be used one after another.
        log_->settings.emplace_back();
    }

    void SetFlags(bool, bool, bool) override {}
    void SetLearningContext(const LearningContext&) override {}
    LearningContext GetLearningContext() const override { return {}; }

    void LoadSentence(const TokenTextStore& store, const std::vector<Token>& sentence, bool,
                      const std::set<std::uint32_t>*) override {
        std::u16string source;
        for (Token t : sentence) {
            std::u16string_view text;
            if (!IsTextTokenKind(KindOf(t)) || !store.FindView(t, &text)) continue;
            // Offsets count UTF-16 units of the text tokens alone, so skipped tokens do not shift
            // them. With The, a space and cat as tokens, cat is at 4.
            const auto at = static_cast<std::uint32_t>(source.size());
            source += text;
            const unsigned kind = KindOf(t);
            if (kind == kPeriod) {
                words_.push_back({at, std::u16string(text), u"\u3002", 0, 0, true});
            } else if ((kind == kWord || kind == kNumber) && !IsWhiteSpaceText(text) &&
                       std::any_of(text.begin(), text.end(), [](char16_t c) { return c > u'/'; })) {
                // Text made up only of characters up to the slash, such as a hyphen, does not get
                // here: it stays in the source but has no gloss and no note. The word starts as
                // its own gloss, which remains when no dictionary knows it.
                Word w{at, std::u16string(text), std::u16string(text), 0, 0, false};
                DictionaryGloss gloss;
                for (const auto& d : dictionaries_)
                    if (d->Lookup(text, &gloss)) {
                        w.gloss = gloss.translation;
                        w.dictionaryId = d->GetId();
                        w.partOfSpeech = gloss.partOfSpeech;
                        // The first dictionary in the list that knows the word wins. Id 0 is left
                        // to mean unknown, so a dictionary needs another id.
                        break;
                    }
                words_.push_back(w);
            }
        }
        source_ = source;
    }
    int State() const override { return words_.empty() ? 2 : 0; }
    int LexicalTokenCount() const override { return static_cast<int>(words_.size()); }
    int CollectWordNotes(
        const std::function<void(std::string_view, std::uint32_t)>& callback) override {
        // A period also has id 0, and its mark keeps it out of the notes. The word goes out in
        // Shift-JIS, its offset in UTF-16 units.
        for (const Word& w : words_)
            if (!w.mark && w.dictionaryId == 0) callback(ToSjis(w.text), w.at);
        return 0;
    }
    int ApplyPOSSetting(const POSSettingRecord& record, POSSettingRecord*) override {
        log_->settings.back().push_back(record);
        return 0;
    }
    std::vector<POSSettingRecord> GetPOSSettings() const override { return log_->settings.back(); }
    bool HasWords() const override { return !words_.empty(); }
    int Parse() override {
        // A negative limit takes any speed. With a limit of 2, a session at speed 5 throws here.
        if (onlySpeed_ >= 0 && settings_.speed != onlySpeed_) throw HitLimitException();
        // The word unparsable, in exactly this spelling, lets a test make a sentence fail to
        // parse.
        return std::any_of(words_.begin(), words_.end(),
                           [](const Word& w) { return w.text == u"unparsable"; })
                   ? kParseNoParse
                   : kParseUsable;
    }
    void ResetTransferState() override {}
    void GenerateJapanese(std::string* japanese, std::vector<GenerationRecord>* records) override {
        japanese->clear();
        records->clear();
        // For "The cat." with the test table the glosses are 4, 2 and 2 bytes long. The record for
        // cat has target start 4 and length 2, source start 4 and length 3; the period adds its
        // bytes but no record.
        for (const Word& w : words_) {
            const std::string gloss = ToSjis(w.gloss);
            if (!w.mark) {
                GenerationRecord r;
                r.targetStart = static_cast<std::uint16_t>(japanese->size());
                r.targetLength = static_cast<std::uint16_t>(gloss.size());
                // Record positions are Shift-JIS bytes, so the text before the word is converted
                // to measure it; a double-byte character earlier in the sentence counts as 2.
                r.sourceStart = static_cast<std::uint16_t>(ToSjis(source_.substr(0, w.at)).size());
                r.sourceLength = static_cast<std::uint16_t>(ToSjis(w.text).size());
                r.dictionaryId = w.dictionaryId;
                r.sourcePartOfSpeech = w.partOfSpeech;
                r.targetPartOfSpeech = w.partOfSpeech;
                // This length stays in UTF-16 units, unlike the four positions above.
                r.dictionaryWordLength = static_cast<std::uint32_t>(w.text.size());
                records->push_back(r);
            }
            *japanese += gloss;
        }
    }

  private:
    struct Word {
        std::uint32_t at;
        std::u16string text;
        std::u16string gloss;
        std::uint16_t dictionaryId;
        std::uint16_t partOfSpeech;
        bool mark;
    };
    EJAnalysisSettings settings_;
    DictionaryList dictionaries_;
    // Owned by the GlossCore, which therefore has to outlive its sessions.
    GlossCoreLog* log_;
    int onlySpeed_;
    std::u16string source_;
    std::vector<Word> words_;
};

class GlossCore : public EJAnalysisCore {
  public:
    // With onlySpeed set, sessions at any other speed give up with HitLimitException.
    explicit GlossCore(int onlySpeed = -1) : onlySpeed_(onlySpeed) {}
    std::unique_ptr<EJAnalysisSession> NewSession(const EJAnalysisSettings& settings,
                                                  const DictionaryList& dictionaries) override {
        return std::make_unique<GlossSession>(settings, dictionaries, &log, onlySpeed_);
    }
    GlossCoreLog log;

  private:
    int onlySpeed_;
};

inline std::shared_ptr<const ChainDictionary> TestWordTable() {
    return std::make_shared<WordTableDictionary>(
        1, std::map<std::u16string, DictionaryGloss>{{u"the", {u"\u305d\u306e", 1}},
                                                     {u"cat", {u"\u732b", 3}},
                                                     {u"dog", {u"\u72ac", 3}},
                                                     {u"sleeps", {u"\u5bdd\u308b", 4}},
                                                     {u"runs", {u"\u8d70\u308b", 4}},
                                                     {u"word", {u"\u8a9e", 3}},
                                                     {u"degrees", {u"\u5ea6", 3}},
                                                     {u"five", {u"\u4e94", 3}}});
}
