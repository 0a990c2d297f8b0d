// Applies the user's source-replacement rules to each sentence: rebuilds the sentence's text,
// edits it, and when anything changed re-tokenizes it into new tokens that replace the old ones.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine-server/frame/ej_translation_options.h"
#include "engine-server/pipeline/pipeline.h"
#include "framework/pre_post_translate_editor.h"

class CompoundTokenDatabase;

// For each sentence that pre-editing changed, its text as it was before (under the new
// "EndOfSentence" token), so that the chain end can tell the client how much of its text the
// sentence consumed.
class PreEditRecord {
  public:
    void Set(Token endOfSentence, std::u16string unedited);
    bool Get(Token endOfSentence, std::u16string* unedited) const;

  private:
    mutable std::mutex lock_;
    std::map<std::uint32_t, std::u16string> unedited_;
};

class PreEditProducer : public Filter {
  public:
    PreEditProducer(Producer* source, TokenIdCounter* counter, TokenTextStore* store,
                    CompoundTokenDatabase* sentences, PreEditRecord* record,
                    const EJTranslationOptions& options);

    // An empty path, or a file that cannot be read, leaves the stage a pass-through.
    void LoadRules(const std::string& path);
    // For rules made in memory.
    PrePostTranslateEditor& Rules() { return rules_; }
    void Enable(bool on) { enabled_ = on; }

    Token GetNextToken() override;

  private:
    struct Piece {
        unsigned kind;
        std::u16string text;
        bool hasText;
    };

    void FillQueue();
    bool EditSegment(const std::vector<Token>& segment, const std::u16string& text,
                     std::vector<Piece>* out);

    EJTranslationOptions options_;
    CompoundTokenDatabase* sentences_;
    PreEditRecord* record_;
    PrePostTranslateEditor rules_;
    std::vector<Token> buffer_;
    std::deque<Token> queue_;
    bool enabled_ = false;
};
