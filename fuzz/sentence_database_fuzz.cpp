// Arbitrary sentence ends, word entries (also in their array form), POS settings and edits
// applied to a sentence database: the two sides stay paired and tiled after every step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "framework/desktop_exceptions.h"
#include "framework/document-model/alignment_arrays.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/sentences/sentence_database.h"
#include "translation-editor/sentences/sentence_exceptions.h"

namespace {

// Turns the input bytes into a series of edits on one SentenceDatabase and aborts as soon as a
// check finds it inconsistent. Input is the shared cursor: the helpers that build entries and text
// draw from it, so the same bytes give the same edits. Reads past the end give 0 instead of
// failing, so an edit cut short still completes, and the main loop stops once the cursor is at the
// end. Refused edits are caught, and repair and check follow them just as they follow accepted
// ones.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint32_t Next32() {
        std::uint32_t v = 0;
        // The first byte ends up highest: 01 02 03 04 gives 0x01020304. If only 01 is left, the
        // result is 0x01000000.
        for (int k = 0; k < 4; ++k) v = (v << 8) | Next8();
        return v;
    }
    std::uint8_t Next8() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Builds 0 to 3 entries with 0 to 2 ranges on each side. Range values are any signed 32-bit
// numbers, so negative and out-of-text ranges occur.
SharedWordEntries Entries(Input& in) {
    SharedWordEntries entries(in.Next8() % 4);
    for (SharedWordEntry& e : entries) {
        for (int k = in.Next8() % 3; k > 0; --k)
            e.sourceRanges.push_back(
                {static_cast<std::int32_t>(in.Next32()), static_cast<std::int32_t>(in.Next32())});
        for (int k = in.Next8() % 3; k > 0; --k)
            e.targetRanges.push_back(
                {static_cast<std::int32_t>(in.Next32()), static_cast<std::int32_t>(in.Next32())});
        // An even byte leaves the dictionary ID unset, so entries with and without one are both
        // tried.
        if (in.Next8() & 1) e.SetDictID(static_cast<std::int32_t>(in.Next32()));
    }
    return entries;
}

// Ten arrays of arbitrary length and values, as an engine may hand them over.
SharedWordEntries EntriesFromArrays(Input& in) {
    AlignmentArrays arrays;
    // Each column draws its own length of 0 to 3 below, so arrays that belong together can
    // disagree in length.
    Variant* columns[] = {&arrays.entryDictIDs,        &arrays.entryDictWordLens,
                          &arrays.sourceStarts,        &arrays.sourceLengths,
                          &arrays.sourcePartsOfSpeech, &arrays.sourceEntries,
                          &arrays.targetStarts,        &arrays.targetLengths,
                          &arrays.targetPartsOfSpeech, &arrays.targetEntries};
    for (Variant* column : columns) {
        std::vector<std::uint32_t> values(in.Next8() % 4);
        // A draw divisible by 16 takes a full 32-bit value, any other a small one from 0 to 7. So
        // 0x20 leads to four more bytes used whole, while 0x21 leads to one byte, where 13 gives
        // 5. Small values are the common case because they can pass as real indexes and get
        // further into the conversion.
        for (std::uint32_t& v : values) v = in.Next32() % 16 == 0 ? in.Next32() : in.Next8() % 8;
        MakeUIntSafeArrayVariant(values.data(), values.size(), column);
    }
    return SharedWordEntriesFromSafeArrays(arrays);
}

// Joins 0 to 5 pieces chosen to matter for sentence splitting: spaces, Western and ideographic
// full stops, line breaks and a NUL inside the text.
std::u16string Text(Input& in) {
    static const char16_t pieces[] = {u'a', u' ', u'.', u'\n', u'\r', u'\0', u'\u3002'};
    std::u16string text;
    for (int k = in.Next8() % 6; k > 0; --k) text += pieces[in.Next8() % std::size(pieces)];
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    SentenceDatabase db;
    // Starts with four filled sentences, each followed by an end at the current end of the source,
    // so that there is something to edit from the first step.
    for (int k = 0; k < 4; ++k) {
        SentenceTransferRecord record{u"One. Two.", u"Ichi.", {}, {}};
        db.AppendSentence(record);
        db.InsertSentenceEndAtSource(db.SourceStore().GetLength());
    }
    while (!in.Empty()) {
        // Counted anew each round because edits can add or join sentences, and the index must stay
        // below the current count.
        const std::size_t count = db.GetSentenceCount();
        const std::size_t i = in.Next8() % count;
        try {
            switch (in.Next8() % 8) {
                case 0: {
                    std::vector<std::int64_t> ends;
                    // The test is k >= 0, so this gives 1 to 3 ends, never an empty list: byte 5
                    // gives k = 2 and three ends.
                    for (int k = in.Next8() % 3; k >= 0; --k)
                        ends.push_back(static_cast<std::int32_t>(in.Next32()));
                    db.ApplySentenceEnds(i, ends);
                    break;
                }
                case 1:
                    db.SetMachineTranslation(i, Text(in), Entries(in));
                    break;
                case 2:
                    db.GetSentence(i).SetSharedWordEntries(EntriesFromArrays(in));
                    break;
                case 3:
                    db.SetSentencePOSSettings(i, {{static_cast<std::int32_t>(in.Next32()),
                                                   static_cast<std::int32_t>(in.Next32()), u"n"}});
                    break;
                case 4: {
                    auto& store = (in.Next8() & 1) ? db.SourceStore() : db.TranslationStore();
                    // The + 1 lets the edit start right at the end of the text and keeps the
                    // divisor above zero when the store is empty.
                    const std::size_t from = in.Next8() % (store.GetLength() + 1);
                    // Replaces at most three characters, cut off at the end of the text. When from
                    // equals to, this is a pure insertion.
                    const std::size_t to = std::min(store.GetLength(), from + in.Next8() % 4);
                    store.Replace(from, to, Text(in));
                    break;
                }
                case 5:
                    db.InsertSentenceEnd(in.Next32(), in.Next32());
                    break;
                case 6:
                    // The index may be that of the last sentence, which has no next one.
                    db.JoinWithNextKeepingState(i);
                    break;
                case 7:
                    // A lock stays on for later rounds, so later edits can meet a locked sentence.
                    // The state is set directly to any byte value.
                    db.GetSentence(i).SetLocked(in.Next8() & 1);
                    db.GetSentence(i).state = in.Next8();
                    break;
            }
        } catch (const HResultError&) {  // arrays the conversion refuses
        } catch (const SentencesChangedException&) {
        } catch (const InsertAtEndMovedToStartException&) {
        } catch (const SilentErrorException&) {
        } catch (const CannotChangeCuzSentenceLocked&) {
        }
        // Runs after refused edits too, so an edit that threw halfway must also leave a database
        // that can be repaired.
        db.RepairDirtySentences();
        // An empty string means that no rule is broken; otherwise the text is printed before the
        // abort.
        const std::string fault = CheckSentenceDatabaseInvariants(db);
        if (!fault.empty()) {
            std::cerr << fault << '\n';
            std::abort();
        }
    }
    return 0;
}
