// Streaming conversion of Japanese text in EUC-JP or 7-bit JIS to Shift-JIS,
// with the encoding told by the caller or detected from the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Encoding kinds of the streaming converter.
enum JapaneseEncodingKind : int {
    kEncodingUndecided = 0,
    kEncodingJisEscK = 2,  // 7-bit JIS announced by ESC K
    kEncodingEucJp = 3,
    kEncodingShiftJis = 4,
    kEncodingJisEscDollarB = 5,  // 7-bit JIS announced by ESC $ B
    kEncodingJisEscDollarAt = 6  // ESC $ @, and any ISO-2022-JP text given by code page
};

// Written for a character that Shift-JIS cannot hold (JIS X 0212).
constexpr char kUnmappableShiftJIS = '?';

// Turns one JIS X 0208 code (row, cell) into its Shift-JIS pair, in place.
void JISToShiftJISPair(std::uint8_t& first, std::uint8_t& second);

// Leading bytes that read the same in every encoding: below 0x80 and not ESC.
std::size_t SevenBitPrefixLength(const std::uint8_t* bytes, std::size_t length);

class RealCodeTypeConvertor {
  public:
    virtual ~RealCodeTypeConvertor() = default;
    // Appends the converted bytes to output and returns their number. State is
    // kept between calls, so a character may be split over two calls.
    virtual std::size_t Convert(std::string& output, const std::uint8_t* input,
                                std::size_t length) = 0;
};

class SevenToShiftJISConvertor : public RealCodeTypeConvertor {
  public:
    std::size_t Convert(std::string& output, const std::uint8_t* input,
                        std::size_t length) override;

  private:
    void Reset();

    bool escapePending_ = false;
    bool kanjiMode_ = false;
    bool skipNextByte_ = false;
    bool leadByteHeld_ = false;
    int leadByte_ = -1;
    // ESC $ ( F designates a two-byte set by its final byte F; D is JIS X 0212,
    // whose characters Shift-JIS cannot hold.
    bool afterEscDollar_ = false;
    bool finalBytePending_ = false;
    bool supplementarySet_ = false;
};

class EUCToShiftJISConvertor : public RealCodeTypeConvertor {
  public:
    std::size_t Convert(std::string& output, const std::uint8_t* input,
                        std::size_t length) override;

  private:
    void Reset();

    bool leadByteHeld_ = false;
    bool singleShiftPending_ = false;
    int leadByte_ = -1;
    // Bytes still to come of a three-byte (JIS X 0212) character after 0x8F.
    int supplementaryBytesLeft_ = 0;
};

struct BytePatternNode;

// Detects the encoding from the bytes with a fixed pattern automaton.
class EncodingSniffer {
  public:
    EncodingSniffer();
    void FeedByte(std::uint8_t byte);
    bool IsStopped() const { return stopped_; }
    int ResultKind() const { return resultKind_; }

  private:
    const BytePatternNode* currentNode_;
    bool stopped_ = false;
    int resultKind_ = kEncodingUndecided;
};

class ShiftJISConverterHolder {
  public:
    // Effective once: later calls do nothing once a kind was selected.
    void SelectConverter(int kind);
    int SelectedKind() const { return selectedKind_; }
    // Needs a selected converter.
    std::size_t Convert(std::string& output, const std::uint8_t* input, std::size_t length);

  private:
    int selectedKind_ = kEncodingUndecided;
    std::unique_ptr<RealCodeTypeConvertor> converter_;
};

class CharsetMapper2SJIS {
  public:
    virtual ~CharsetMapper2SJIS() = default;
    virtual void AddBytes(const std::uint8_t* bytes, std::size_t length);
    // Code page 51932 (EUC-JP) or 50220 (ISO-2022-JP) converts the whole text at
    // once; any other only stores it and leaves the kind undecided.
    virtual void SetText(const std::uint8_t* bytes, std::size_t length, unsigned codePage);
    virtual bool EndOfInput();
    virtual bool IsFinished() const;
    virtual std::size_t AvailableLength() const;
    virtual std::size_t ReadOutput(char* buffer, std::size_t requested);

    int Kind() const { return holder_.SelectedKind(); }

  private:
    static bool NeedsConversion(int kind);
    void DecideKind(int kind);

    std::string pending_;
    bool inputEnded_ = false;
    EncodingSniffer sniffer_;
    ShiftJISConverterHolder holder_;
};
