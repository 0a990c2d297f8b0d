// Reading a client's Japanese text sentence by sentence: a window is read
// ahead, the engine names the first sentence in it, and only that sentence's
// characters are consumed; the rest is read again next time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine-server/pipeline/pipeline.h"
#include "platform/com/comptr.h"
#include "platform/com/unknown.h"

class SentenceLexer {
  public:
    // The window given to the engine for one cut.
    static constexpr std::size_t kWindowCharacters = 4096;

    struct EOFException : std::exception {
        const char* what() const noexcept override { return "no further sentence"; }
    };

    // Characters read so far with a mark to come back to; consumed text is dropped
    // from the front now and then so that a long text needs little memory.
    class InputCharStream {
      public:
        virtual ~InputCharStream() = default;
        // The next character; none at the end of the text. A zero character of the text
        // reads as a space, one for one, so that it ends nothing and every offset keeps.
        std::optional<char16_t> ReadChar();
        void Mark();
        // The read position becomes the mark plus n characters.
        void Advance(std::size_t n);
        std::uint64_t CharsRead() const { return charsRead_; }

      protected:
        // Appends the next part of the text; nothing at its end.
        virtual void Fill(std::u16string& buffer) = 0;

      private:
        std::u16string buffer_;
        std::size_t position_ = 0;
        std::size_t mark_ = 0;
        std::uint64_t charsRead_ = 0;
    };

    class InputCharStreamFromString final : public InputCharStream {
      public:
        explicit InputCharStreamFromString(std::u16string text) : text_(std::move(text)) {}

      private:
        void Fill(std::u16string& buffer) override;
        std::u16string text_;
    };

    // Over a client's ITranslationSource or IPOSSettingTranslationSource; throws
    // E_INVALIDARG for a null source, E_NOINTERFACE at the first read from one that is
    // neither, and the HRESULT of a failing read.
    class InputCharStreamFromDispatch final : public InputCharStream {
      public:
        explicit InputCharStreamFromDispatch(IUnknown* source);

      private:
        void Fill(std::u16string& buffer) override;
        ComPtr<IUnknown> source_;
    };

    SentenceLexer(IUnknown* preferences, IUnknown* errorInterface);

    // A stream over the source with its first n characters read and dropped.
    std::unique_ptr<InputCharStream> OpenSource(IUnknown* source, std::size_t n);
    // The next sentence; its characters, and no more, are consumed. Throws EOFException at
    // the end of the text.
    std::u16string ReadNextSentence(InputCharStream& stream);
    // The engine's first sentence of the next window of plain text.
    std::u16string ReadPlainSentence(InputCharStream& stream);
    // The tokens of the next Japanese sentence of a document chain: a unit up to an end of
    // sentence is gathered (pending first, then the producer), the engine names the first
    // sentence of its text, and the tokens after it become pending. Throws EOFException when
    // nothing is left.
    std::vector<Token> CollectSentenceTokens(Producer* producer, std::vector<Token>& pending);
    std::uint64_t CharactersConsumed() const { return charactersConsumed_; }

  private:
    ComPtr<IUnknown> preferences_;
    ComPtr<IUnknown> errorInterface_;
    std::uint64_t charactersConsumed_ = 0;
};
