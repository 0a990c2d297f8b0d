#include "Tarnic/Utils/charset_mapper.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/win32/codepage.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;

enum class EdgeType { GoOn, Final };

struct BytePatternEdge {
    std::uint8_t low;
    std::uint8_t high;
    EdgeType type;
    int kind;
    int next;  // node index for a go-on edge
};

enum NodeIndex {
    kStart,
    kAfterEsc,
    kAfterEscDollar,
    kAfter8E,
    kAfterE0,
    kAfterHalfWidth,
    kAfterOdd
};

constexpr BytePatternEdge Go(std::uint8_t low, std::uint8_t high, int next) {
    return {low, high, EdgeType::GoOn, kEncodingUndecided, next};
}
constexpr BytePatternEdge Decide(std::uint8_t low, std::uint8_t high, int kind) {
    return {low, high, EdgeType::Final, kind, 0};
}

// First matching edge wins.
constexpr BytePatternEdge kStartEdges[] = {
    Go(0x1B, 0x1B, kAfterEsc),
    Decide(0x81, 0x8D, kEncodingShiftJis),
    Decide(0x8F, 0x9F, kEncodingShiftJis),
    Go(0x8E, 0x8E, kAfter8E),
    Go(0xA1, 0xDF, kAfterHalfWidth),
    Decide(0xF0, 0xFE, kEncodingEucJp),
    Go(0xE0, 0xEF, kAfterE0),
    Go(0x00, 0xFF, kStart),
};
constexpr BytePatternEdge kAfterEscEdges[] = {
    Go(0x24, 0x24, kAfterEscDollar),
    Decide(0x4B, 0x4B, kEncodingJisEscK),
    Go(0x00, 0xFF, kStart),
};
constexpr BytePatternEdge kAfterEscDollarEdges[] = {
    Decide(0x42, 0x42, kEncodingJisEscDollarB),
    Decide(0x40, 0x40, kEncodingJisEscDollarAt),
    Go(0x00, 0xFF, kStart),
};
constexpr BytePatternEdge kAfter8EEdges[] = {
    Decide(0x40, 0x7E, kEncodingShiftJis),
    Decide(0x80, 0xA0, kEncodingShiftJis),
    Decide(0xE0, 0xFC, kEncodingShiftJis),
    Go(0x00, 0xFF, kStart),
};
constexpr BytePatternEdge kAfterE0Edges[] = {
    Decide(0x40, 0x7E, kEncodingShiftJis),
    Decide(0x80, 0xA0, kEncodingShiftJis),
    Decide(0xFD, 0xFE, kEncodingEucJp),
    Go(0x00, 0xFF, kStart),
};
constexpr BytePatternEdge kAfterHalfWidthEdges[] = {
    Decide(0x00, 0x9F, kEncodingShiftJis),
    Decide(0xF0, 0xFE, kEncodingEucJp),
    Go(0xA1, 0xDF, kStart),
    Go(0xE0, 0xEF, kStart),
    Go(0x00, 0xFF, kAfterOdd),
};
constexpr BytePatternEdge kAfterOddEdges[] = {
    Go(0x00, 0x3F, kStart),
    Decide(0x81, 0x8D, kEncodingShiftJis),
    Decide(0x8F, 0x9F, kEncodingShiftJis),
    Decide(0xFD, 0xFE, kEncodingEucJp),
    Go(0x00, 0xFF, kAfterOdd),
};

}  // namespace

struct BytePatternNode {
    const BytePatternEdge* edges;
    std::size_t count;
};

namespace {

constexpr BytePatternNode kNodes[] = {
    {kStartEdges, std::size(kStartEdges)},
    {kAfterEscEdges, std::size(kAfterEscEdges)},
    {kAfterEscDollarEdges, std::size(kAfterEscDollarEdges)},
    {kAfter8EEdges, std::size(kAfter8EEdges)},
    {kAfterE0Edges, std::size(kAfterE0Edges)},
    {kAfterHalfWidthEdges, std::size(kAfterHalfWidthEdges)},
    {kAfterOddEdges, std::size(kAfterOddEdges)},
};

}  // namespace

void JISToShiftJISPair(std::uint8_t& first, std::uint8_t& second) {
    const auto pair = JisToShiftJis(first, second);
    first = pair[0];
    second = pair[1];
}

std::size_t SevenBitPrefixLength(const std::uint8_t* bytes, std::size_t length) {
    std::size_t count = 0;
    while (count < length && bytes[count] < 0x80 && bytes[count] != kEsc) ++count;
    return count;
}

void SevenToShiftJISConvertor::Reset() {
    escapePending_ = false;
    kanjiMode_ = false;
    skipNextByte_ = false;
    leadByteHeld_ = false;
    leadByte_ = -1;
    afterEscDollar_ = false;
    finalBytePending_ = false;
    supplementarySet_ = false;
}

std::size_t SevenToShiftJISConvertor::Convert(std::string& output, const std::uint8_t* input,
                                              std::size_t length) {
    const std::size_t before = output.size();
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = input[i];
        if (escapePending_) {
            escapePending_ = false;
            if (byte == '$') {
                kanjiMode_ = true;
                skipNextByte_ = true;
                afterEscDollar_ = true;
                supplementarySet_ = false;
            } else if (byte == '(') {
                kanjiMode_ = false;
                skipNextByte_ = true;
                afterEscDollar_ = false;
                supplementarySet_ = false;
            }
            continue;
        }
        if (leadByteHeld_) {
            if (supplementarySet_) {
                output.push_back(kUnmappableShiftJIS);
            } else {
                std::uint8_t first = static_cast<std::uint8_t>(leadByte_);
                std::uint8_t second = byte;
                JISToShiftJISPair(first, second);
                output.push_back(static_cast<char>(first));
                output.push_back(static_cast<char>(second));
            }
            kanjiMode_ = true;
            leadByteHeld_ = false;
            leadByte_ = -1;
            continue;
        }
        if (byte == 0x0A || byte == 0x0D) {
            Reset();
            output.push_back(static_cast<char>(byte));
        } else if (skipNextByte_) {
            if (afterEscDollar_ && byte == '(') {
                // ESC $ ( F: the final byte is still to come.
                finalBytePending_ = true;
            } else {
                if (finalBytePending_) supplementarySet_ = byte == 'D';
                finalBytePending_ = false;
                skipNextByte_ = false;
            }
            afterEscDollar_ = false;
        } else if (byte == kEsc) {
            escapePending_ = true;
        } else if (kanjiMode_) {
            leadByte_ = byte;
            leadByteHeld_ = true;
            kanjiMode_ = false;
        } else {
            output.push_back(static_cast<char>(byte));
            Reset();
        }
    }
    return output.size() - before;
}

void EUCToShiftJISConvertor::Reset() {
    leadByteHeld_ = false;
    singleShiftPending_ = false;
    leadByte_ = -1;
    supplementaryBytesLeft_ = 0;
}

std::size_t EUCToShiftJISConvertor::Convert(std::string& output, const std::uint8_t* input,
                                            std::size_t length) {
    const std::size_t before = output.size();
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = input[i];
        const bool isCodeSetByte = byte >= 0xA1 && byte <= 0xFE;
        if (leadByteHeld_) {
            std::uint8_t first = static_cast<std::uint8_t>(leadByte_);
            std::uint8_t second = byte;
            if (isCodeSetByte) {
                first = static_cast<std::uint8_t>(first - 0x80);
                second = static_cast<std::uint8_t>(second - 0x80);
                JISToShiftJISPair(first, second);
            }
            output.push_back(static_cast<char>(first));
            output.push_back(static_cast<char>(second));
            Reset();
            continue;
        }
        if (singleShiftPending_) {
            if (byte < 0xA1 || byte > 0xDF) output.push_back(static_cast<char>(0x8E));
            output.push_back(static_cast<char>(byte));
            Reset();
            continue;
        }
        if (supplementaryBytesLeft_ > 0) {
            if (isCodeSetByte) {
                if (--supplementaryBytesLeft_ == 0) {
                    output.push_back(kUnmappableShiftJIS);
                    Reset();
                }
                continue;
            }
            // A cut-off character: mark it, then take the byte as it comes.
            output.push_back(kUnmappableShiftJIS);
            Reset();
        }
        if (isCodeSetByte) {
            leadByte_ = byte;
            leadByteHeld_ = true;
        } else if (byte == 0x8E) {
            singleShiftPending_ = true;
        } else if (byte == 0x8F) {
            supplementaryBytesLeft_ = 2;
        } else {
            output.push_back(static_cast<char>(byte));
        }
    }
    return output.size() - before;
}

EncodingSniffer::EncodingSniffer() : currentNode_(&kNodes[kStart]) {}

void EncodingSniffer::FeedByte(std::uint8_t byte) {
    if (stopped_) return;
    const BytePatternEdge* end = currentNode_->edges + currentNode_->count;
    const BytePatternEdge* edge = std::find_if(currentNode_->edges, end, [byte](const auto& e) {
        return byte >= e.low && byte <= e.high;
    });
    if (edge == end) {
        stopped_ = true;
    } else if (edge->type == EdgeType::Final) {
        resultKind_ = edge->kind;
        stopped_ = true;
    } else {
        currentNode_ = &kNodes[edge->next];
    }
}

void ShiftJISConverterHolder::SelectConverter(int kind) {
    if (selectedKind_ != kEncodingUndecided) return;
    switch (kind) {
        case kEncodingEucJp:
            converter_ = std::make_unique<EUCToShiftJISConvertor>();
            break;
        case kEncodingJisEscK:
        case kEncodingJisEscDollarB:
        case kEncodingJisEscDollarAt:
            converter_ = std::make_unique<SevenToShiftJISConvertor>();
            break;
        default:
            break;
    }
    selectedKind_ = kind;
}

std::size_t ShiftJISConverterHolder::Convert(std::string& output, const std::uint8_t* input,
                                             std::size_t length) {
    return converter_->Convert(output, input, length);
}

bool CharsetMapper2SJIS::NeedsConversion(int kind) {
    return kind == kEncodingJisEscK || kind == kEncodingEucJp || kind == kEncodingJisEscDollarB ||
           kind == kEncodingJisEscDollarAt;
}

// Selects the converter and converts everything held so far.
void CharsetMapper2SJIS::DecideKind(int kind) {
    holder_.SelectConverter(kind);
    std::string converted;
    converted.reserve(pending_.size());
    holder_.Convert(converted, reinterpret_cast<const std::uint8_t*>(pending_.data()),
                    pending_.size());
    pending_ = std::move(converted);
}

void CharsetMapper2SJIS::AddBytes(const std::uint8_t* bytes, std::size_t length) {
    const int kind = holder_.SelectedKind();
    if (kind != kEncodingUndecided) {
        if (NeedsConversion(kind)) {
            holder_.Convert(pending_, bytes, length);
        } else {
            pending_.append(reinterpret_cast<const char*>(bytes), length);
        }
        return;
    }
    pending_.append(reinterpret_cast<const char*>(bytes), length);
    for (std::size_t i = 0; i < length && !sniffer_.IsStopped(); ++i) sniffer_.FeedByte(bytes[i]);
    if (NeedsConversion(sniffer_.ResultKind())) DecideKind(sniffer_.ResultKind());
}

void CharsetMapper2SJIS::SetText(const std::uint8_t* bytes, std::size_t length, unsigned codePage) {
    pending_.assign(reinterpret_cast<const char*>(bytes), length);
    if (codePage == 51932) {
        DecideKind(kEncodingEucJp);
    } else if (codePage == 50220) {
        DecideKind(kEncodingJisEscDollarAt);
    }
}

bool CharsetMapper2SJIS::EndOfInput() {
    inputEnded_ = true;
    return true;
}

bool CharsetMapper2SJIS::IsFinished() const { return inputEnded_ && AvailableLength() == 0; }

std::size_t CharsetMapper2SJIS::AvailableLength() const {
    if (holder_.SelectedKind() != kEncodingUndecided || inputEnded_) return pending_.size();
    return SevenBitPrefixLength(reinterpret_cast<const std::uint8_t*>(pending_.data()),
                                pending_.size());
}

std::size_t CharsetMapper2SJIS::ReadOutput(char* buffer, std::size_t requested) {
    const std::size_t count = std::min(requested, AvailableLength());
    if (count == 0) return 0;
    std::memcpy(buffer, pending_.data(), count);
    pending_.erase(0, count);
    return count;
}
