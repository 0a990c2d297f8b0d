/*
 * Buffers a client's reads and deals the text out in pieces, each for a chain of its own.
 * ReadCharacters fills the buffer and cuts a piece; NextPiece then moves the start past it, so a
 * piece must be read before the next is asked for. ForEachSourcePiece drives the two in turn.
 */
#include "engine-server/server/translation_source_pieces.h"

#include <algorithm>

#include "engine-server/pipeline/text_pieces.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

// A limit below 2 is raised to 2, the UTF-16 units that a surrogate pair takes.
TranslationSourcePieces::TranslationSourcePieces(ComPtr<ITranslationSource> source,
                                                 std::size_t limit)
    : source_(std::move(source)), limit_(std::max<std::size_t>(limit, 2)) {}

void TranslationSourcePieces::ReadClient() {
    BStr data;
    check_hr(source_->ReadCharacters(data.put()));
    const std::u16string_view text = bstr_view(data.get());
    // An empty read marks the end of the client's text, and both reading loops stop on it.
    if (text.empty()) {
        clientEnded_ = true;
        return;
    }
    // What was handed out goes before the buffer grows: a client may give its whole text at once.
    buffered_.erase(0, handedOut_);
    handedOut_ = 0;
    buffered_ += text;
}

HRESULT TranslationSourcePieces::ReadCharacters(BSTR* data) {
    if (!data) return E_POINTER;
    *data = nullptr;
    try {
        std::u16string_view piece;
        if (!pieceGiven_) {
            // One character past the limit tells whether the piece must be cut.
            while (!clientEnded_ && Buffered().size() <= limit_) ReadClient();
            pieceLength_ = TextPieceEnd(Buffered(), limit_, lastHandedOut_);
            piece = Buffered().substr(0, pieceLength_);
            pieceGiven_ = true;
            if (!piece.empty()) lastHandedOut_ = piece.back();
        }
        *data = BStr(piece).detach();
        handedOut_ += piece.size();
        return S_OK;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Adds the finished piece's length to the start: after pieces of 4 and 5 characters the third
// starts at 9. An exception from a client read is not caught here and reaches the caller.
bool TranslationSourcePieces::NextPiece() {
    pieceStart_ += pieceLength_;
    pieceLength_ = 0;
    pieceGiven_ = false;
    while (!clientEnded_ && Buffered().empty()) ReadClient();
    return !Buffered().empty();
}

void ForEachSourcePiece(ComPtr<ITranslationSource> source, std::size_t limit,
                        const std::function<void(IUnknown* piece, std::uint64_t base)>& run) {
    auto pieces = make_com<TranslationSourcePieces>(std::move(source), limit);
    // The body runs before the test, so an empty text still gets one run, with base 0.
    do {
        run(static_cast<ITranslationSource*>(pieces.get()), pieces->PieceStart());
    } while (pieces->NextPiece());
}
