// Registration and deletion of flat entries in the open user dictionary: a
// registration replaces the stored entry of its headword, part of speech
// and registration kind, carrying the stored translations and properties
// over unless the text asks for replacement ("*"); a deletion removes the
// named translations and rewrites the entry, or removes it when none is
// left. Texts EUC-JP.
#pragma once

#include <string_view>

#include "je-engine/dictionary/user_dictionary.h"
#include "je-engine/libs/flat-entries/flat_entry_check.h"
#include "je-engine/libs/flat-entries/flat_record.h"

namespace je::dicex {

// Library error codes of registration and deletion.
constexpr int kErrorData = 400;
constexpr int kErrorHeadwordTooLong = 403;
constexpr int kErrorTranslationTooLong = 407;
constexpr int kErrorRegistration = 410;
constexpr int kErrorNotRegistered = 411;
constexpr int kErrorDeletion = 412;
constexpr std::size_t kEntryTextLimit = 3000;

// The stored entries of the query's stem and source part of speech, one of
// each registration kind (their `found` flag set when there is one).
struct StoredEntries {
    flat::FlatRecord independent;
    flat::FlatRecord merged;
    flat::FlatRecord& OfKind(int kind) { return kind == 0 ? independent : merged; }
};
void stored_entry_lookup(const UserDictionary& dictionary, const flat::FlatRecord& query,
                         StoredEntries& stored);

// 0, 1 when the check failed (400 or 414 stored, messages filled), or the
// error code stored (400, 410).
int entry_register(UserDictionary& dictionary, std::string_view text, flat::MessageList& messages);

enum class DeletionText { kFlat, kJoined };
// 0, 1 when the check failed, or the error code stored (400, 403, 407, 411,
// 412).
int entry_delete(UserDictionary& dictionary, DeletionText form, std::string_view text,
                 flat::MessageList& messages);

}  // namespace je::dicex
