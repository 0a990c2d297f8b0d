// Chains that answer questions about a text without translating it: where the next sentence
// ends, and where the first word lies that no dictionary knows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine-server/pipeline/basic_translator.h"
#include "engine-server/pipeline/eto_j_translator.h"

class EOSDetector : public BasicTranslator {
  public:
    EOSDetector(Producer* source, const EJTranslationOptions& options, bool atLineStart);

    // The source characters of one sentence, from where the source stood to the sentence's end.
    std::u16string GetSentenceText();

  protected:
    Producer* AfterSentenceRetriever(Producer* retriever) override;
    Producer* AfterTranslator(Producer* converter) override;
    // Compound tokens are written as their parts (references as written, no-translate regions).
    void SetCompoundDatabases(const CompoundTokenDatabase* references,
                              const CompoundTokenDatabase* noTranslate) {
        grabber_.references = references;
        grabber_.noTranslate = noTranslate;
    }

  private:
    class PassThroughTranslator : public Filter {
      public:
        Token GetNextToken() override { return source_->GetNextToken(); }
    };
    class SentenceGrabbingConsumer : public TerminalConsumer {
      public:
        bool ProcessNext() override;
        std::u16string text;
        const CompoundTokenDatabase* references = nullptr;
        const CompoundTokenDatabase* noTranslate = nullptr;

      private:
        void AppendWritten(Token token);
    };

    PassThroughTranslator passThrough_;
    SentenceGrabbingConsumer grabber_;
};

// The text of the sentence that starts start characters into the source; empty at the end.
std::u16string FindNextSentenceText(Producer* source, std::uint64_t start,
                                    const EJTranslationOptions& options);

// Reads start characters of the source; false at the end of input. The line-start state
// follows the characters read.
bool SkipCharacters(Producer* source, std::uint64_t start, bool* atLineStart);

class UndefinedWordDetector : public BasicTranslator {
  public:
    UndefinedWordDetector(Producer* source, const EJTranslationOptions& options);
    // Offset (characters from the start of the text) and length of the first unknown word.
    bool Result(std::uint64_t* offset, std::uint64_t* length) const;

  private:
    class SentenceGrabbingConsumer : public TerminalConsumer {
      public:
        SentenceGrabbingConsumer(const SentenceTokensDatabase* sentences, const WordNoteMap* notes)
            : sentences_(sentences), notes_(notes) {}
        bool ProcessNext() override;
        std::uint64_t offset = 0;
        std::uint64_t resultOffset = 0;
        std::uint64_t resultLength = 0;

      private:
        const SentenceTokensDatabase* sentences_;
        const WordNoteMap* notes_;
    };

    WordNoteMap notes_;
    SentenceGrabbingConsumer grabber_;
};

bool FindUndefinedWord(Producer* source, const EJTranslationOptions& options, std::uint64_t* offset,
                       std::uint64_t* length);
