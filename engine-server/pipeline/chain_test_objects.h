// Client objects of a translation request for the chain tests.
#pragma once

#include <string>
#include <vector>

#include "engine-server/pipeline/word_arrays.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/no_dispatch_object.h"

// Hands out its pieces one per read, then empty strings.
class PieceSource : public NoDispatchObject<ITranslationSource> {
  public:
    explicit PieceSource(std::vector<std::u16string> pieces) : pieces_(std::move(pieces)) {}
    // Running out of pieces is no error: the call still answers S_OK, with an empty string. The
    // caller owns the returned BSTR, which holds its own copy of the piece.
    HRESULT ReadCharacters(BSTR* data) override {
        const std::u16string piece = next_ < pieces_.size() ? pieces_[next_++] : std::u16string();
        *data = SysAllocStringLen(piece.data(), static_cast<UINT>(piece.size()));
        // Counts the calls that return an empty string too, so it can exceed the number of pieces.
        ++reads;
        return S_OK;
    }
    int reads = 0;

  private:
    std::vector<std::u16string> pieces_;
    std::size_t next_ = 0;
};

// One sentence per read, with part-of-speech settings.
class SentenceSource : public NoDispatchObject<ITranslationSource, IPOSSettingTranslationSource> {
  public:
    // The three vectors run in parallel: setting i covers lengths[i] characters from starts[i] and
    // is called names[i]. Empty starts mean a sentence without settings.
    struct Read {
        std::u16string text;
        std::vector<std::int32_t> starts, lengths;
        std::vector<std::u16string> names;
    };
    explicit SentenceSource(std::vector<Read> reads) : reads_(std::move(reads)) {}
    // Fails so that a test notices when the plain interface is read instead of ReadSentence.
    HRESULT ReadCharacters(BSTR*) override { return E_UNEXPECTED; }
    HRESULT ReadSentence(BSTR* data, VARIANT* starts, VARIANT* lengths, VARIANT* names) override {
        const Read read = next_ < reads_.size() ? reads_[next_++] : Read{};
        *data = SysAllocStringLen(read.text.data(), static_cast<UINT>(read.text.size()));
        // Without settings the three variants stay as the caller passed them. A read past the last
        // sentence takes this way too, with an empty text.
        if (read.starts.empty()) return S_OK;
        // Detaching hands the arrays over to the caller's variants, so the temporaries do not free
        // them.
        MakeIntArray(read.starts).detach(starts);
        MakeIntArray(read.lengths).detach(lengths);
        SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(read.names.size()));
        for (LONG i = 0; i < static_cast<LONG>(read.names.size()); ++i) {
            // SafeArrayPutElement stores a copy of the string, so name may go at the end of each
            // turn.
            BStr name(read.names[i]);
            SafeArrayPutElement(array, &i, name.get());
        }
        // The type must name both the array and its BSTR elements, or a reader would misread
        // parray. From here the caller's variant owns the array.
        names->vt = VT_ARRAY | VT_BSTR;
        names->parray = array;
        return S_OK;
    }

  private:
    std::vector<Read> reads_;
    std::size_t next_ = 0;
};

// Keeps what is written, one entry per call in call order. It also serves as an object that offers
// no source interface.
class TextSink : public NoDispatchObject<ITranslationSink> {
  public:
    HRESULT WriteCharacters(BSTR data) override {
        // The BSTR belongs to the caller, so its characters are copied into a string that outlives
        // the call.
        sentences.emplace_back(bstr_view(data));
        return S_OK;
    }
    std::vector<std::u16string> sentences;
};

struct WrittenWord {
    std::int32_t start, length, partOfSpeech, entry;
};

// The arguments of one WriteSentence call, with the four source arrays and the four target arrays
// each joined into records, one per word.
struct WrittenSentence {
    std::vector<std::int32_t> dictionaryIds, dictionaryWordLengths;
    std::vector<WordArrayRecord> source, target;
    std::int32_t consumed = 0;
    std::u16string output;
};

class FancySink : public NoDispatchObject<ITranslationSink, IFancyTranslationSink> {
  public:
    // Fails so that a test notices when text arrives by the plain call instead of WriteSentence.
    HRESULT WriteCharacters(BSTR) override { return E_UNEXPECTED; }
    HRESULT WriteSentence(VARIANT ids, VARIANT lengths, VARIANT sourceStarts, VARIANT sourceLengths,
                          VARIANT sourcePOS, VARIANT sourceEntries, VARIANT targetStarts,
                          VARIANT targetLengths, VARIANT targetPOS, VARIANT targetEntries,
                          LONG consumed, BSTR output) override {
        WrittenSentence s;
        ReadIntArray(ids, &s.dictionaryIds);
        ReadIntArray(lengths, &s.dictionaryWordLengths);
        // Throws when the arrays differ in size. The sentence is pushed only after both calls, so
        // a refused one leaves no half-filled entry.
        ReadWordArrays(&s.source, sourceStarts, sourceLengths, sourcePOS, sourceEntries);
        ReadWordArrays(&s.target, targetStarts, targetLengths, targetPOS, targetEntries);
        s.consumed = consumed;
        s.output = std::u16string(bstr_view(output));
        sentences.push_back(std::move(s));
        return S_OK;
    }
    std::vector<WrittenSentence> sentences;
};

// Reports a fixed notification frequency and keeps the reported numbers in call order for the test
// to compare.
class Progress : public NoDispatchObject<ISimpleTranslationProgress> {
  public:
    explicit Progress(float frequency) : frequency_(frequency) {}
    HRESULT get_NotificationFrequency(float* seconds) override {
        *seconds = frequency_;
        return S_OK;
    }
    HRESULT NoteBytesProcessed(LONG n) override {
        notes.push_back(n);
        return S_OK;
    }
    HRESULT Done(LONG) override { return S_OK; }
    std::vector<LONG> notes;

  private:
    float frequency_;
};
