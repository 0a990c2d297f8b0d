// A client's plain text handed to successive chains in pieces, so that no chain runs out of
// token serial numbers and what a chain holds for its sentences is freed when its piece ends,
// however long the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comobject.h"
#include "platform/com/comptr.h"
#include "platform/com/no_dispatch_object.h"

class TranslationSourcePieces final : public NoDispatchObject<ITranslationSource> {
  public:
    // Far below the serial numbers of a chain (a character makes a few tokens at most), and a
    // few megabytes of chain memory.
    static constexpr std::size_t kPieceCharacters = 1 << 16;

    TranslationSourcePieces(ComPtr<ITranslationSource> source, std::size_t limit);

    // The current piece, whole, on the first read (cut where TextPieceEnd cuts); then empty.
    HRESULT ReadCharacters(BSTR* data) override;
    // Moves to the next piece; false when the client's text has ended.
    bool NextPiece();
    // The client's characters before the current piece.
    std::uint64_t PieceStart() const { return pieceStart_; }

  private:
    void ReadClient();
    std::u16string_view Buffered() const {
        return std::u16string_view(buffered_).substr(handedOut_);
    }

    ComPtr<ITranslationSource> source_;
    std::size_t limit_;
    std::u16string buffered_;    // read from the client
    std::size_t handedOut_ = 0;  // of buffered_, given to chains already
    bool clientEnded_ = false;
    bool pieceGiven_ = false;
    std::size_t pieceLength_ = 0;
    std::uint64_t pieceStart_ = 0;
    char16_t lastHandedOut_ = u' ';  // the last character of the pieces so far
};

// Runs a chain over each piece of the client's text in turn: run gets the piece's source and the
// client's characters before it.
void ForEachSourcePiece(ComPtr<ITranslationSource> source, std::size_t limit,
                        const std::function<void(IUnknown* piece, std::uint64_t base)>& run);
