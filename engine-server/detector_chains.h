// Chains that answer questions about a text without translating it: where the next sentence
// ends, and where the first word lies that no dictionary knows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine-server/basic_translator.h"
#include "engine-server/eto_j_translator.h"
#include "engine-server/markup_input_stages.h"
#include "engine-server/sgml_chain_state.h"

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

// The sentence detector over HTML or SGML: sentences end at breaking markup and no-translate
// regions, never at a single line end; the text holds the markup and references as written.
class EOSDetectorSGML : public EOSDetector {
  public:
    EOSDetectorSGML(Producer* source, const EJTranslationOptions& options,
                    std::string schemeLocation, bool atLineStart, IUnknown* errors);
    void Reset() override { markup_.LoadScheme(); }

  protected:
    void BuildChain() override;
    Producer* WrapSource(Producer* source) override { return markup_.Wrap(source); }
    Producer* AfterTokenizer(Producer* splitter) override {
        return markup_.AfterTokenizer(splitter, true);
    }

  private:
    MarkupInputStages markup_;
};

// The markup drivers of FindNextSentenceText; the SGML one reads the document type's scheme.
std::u16string FindNextSentenceTextHTML(Producer* source, std::uint64_t start,
                                        const EJTranslationOptions& options, IUnknown* errors);
std::u16string FindNextSentenceTextSGML(Producer* source, const std::string& schemeLocation,
                                        std::uint64_t start, const EJTranslationOptions& options,
                                        IUnknown* errors);

// Runs a whole HTML or SGML text through the markup stages and records the markup that is open
// at its end.
class SGMLStateChain : public BasicTranslator {
  public:
    SGMLStateChain(Producer* source, const EJTranslationOptions& options,
                   std::string schemeLocation, IUnknown* errors);
    void Reset() override { markup_.LoadScheme(); }
    // The open markup of an earlier request, before the run.
    void LoadContext(const std::vector<std::u16string>& texts);
    std::vector<std::u16string> ContextTexts() { return state_.ContextTexts(); }

  protected:
    Producer* WrapSource(Producer* source) override { return markup_.Wrap(source); }
    Producer* AfterTokenizer(Producer* splitter) override {
        return markup_.AfterTokenizer(splitter, true);
    }
    Producer* AfterSentenceRetriever(Producer* retriever) override;
    Producer* AfterTranslator(Producer* converter) override;

  private:
    class PassThroughTranslator : public Filter {
      public:
        Token GetNextToken() override { return source_->GetNextToken(); }
    };
    class NullConsumer : public TerminalConsumer {
      public:
        bool ProcessNext() override;
    };

    MarkupInputStages markup_;
    SGMLChainState state_;
    HTMLStateRecorder recorder_;
    PassThroughTranslator passThrough_;
    NullConsumer end_;
};

// The markup open at the end of the source, given the markup open at its start.
std::vector<std::u16string> BuildHTMLContext(Producer* source, const EJTranslationOptions& options,
                                             IUnknown* errors,
                                             const std::vector<std::u16string>& initial);
std::vector<std::u16string> BuildSGMLContext(Producer* source, const std::string& schemeLocation,
                                             const EJTranslationOptions& options, IUnknown* errors,
                                             const std::vector<std::u16string>& initial);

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
