/*
 * Turns a source word and its English word into the form a user dictionary stores, deletes such a
 * pair, and lists root forms of an English word. dic_add_entry finds the registration row, cuts a
 * conjugated word to stem and label, builds the registration text and passes both to
 * udic_add_locked, which locks, opens the file and stores. dic_del_entry takes the same write lock
 * itself. Both call dictem_apply while that lock is still held, so the dictionary and the learned
 * texts change under one lock. No dictionary stays open between calls.
 */
#include "je-engine/entries/entry_operations.h"

#include <optional>
#include <vector>

#include "je-engine/auxdic/template_dic.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/entries/entry_vocabulary.h"
#include "je-engine/entries/inflection_codes.h"
#include "je-engine/entries/user_registration.h"
#include "je-engine/entries/word_forms.h"

namespace je {
namespace {

constexpr std::size_t kRootSlots = 40;
constexpr std::uint32_t kRegistrationLevel = 15;

// A broken format and an unreadable file both become an empty optional, which the callers report
// as -1.
std::optional<UserDictionary> OpenUserDictionary(const std::filesystem::path& path) {
    try {
        return UserDictionary::Open(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Without the cast a signed char would make bytes from 0x80 up negative and the test would miss
// them. Empty text passes, so the caller tests for it separately.
bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

int udic_add_locked(const std::filesystem::path& userDictionary, const std::string& sourceWord,
                    const std::string& registrationText, const std::string& sourcePos,
                    const std::string& targetPos) {
    const UserDicAccess access('W');
    if (!access.Held()) return -7;
    // Read only once the lock is held: a save rebuilds the whole file from these words, so words
    // read earlier could undo another process's registration.
    std::optional<UserDictionary> dictionary = OpenUserDictionary(userDictionary);
    const int result = dictionary
                           ? udic_add(*dictionary, sourceWord, registrationText, sourcePos,
                                      kRegistrationLevel, targetPos, "", kRegistrationOptions)
                           : -1;
    // Learned texts of the word give way to the registration, once it stands.
    if (result == 0 || result == kAlreadyRegistered)
        dictem_apply(4, sourceWord.c_str(), sourcePos.c_str(), nullptr, nullptr, nullptr, nullptr);
    return result;
}

int dic_add_entry(const std::filesystem::path& userDictionary, bool registerFlag,
                  std::string_view sourceWord, std::string_view fullPosName,
                  std::string_view englishWord, std::string_view targetPos,
                  std::string_view properties, std::string& registrationText) {
    // Bad arguments and a lock not obtained leave the text empty; a refusal by the writer still
    // hands it back.
    registrationText.clear();
    if (englishWord.empty() || !IsAscii(englishWord)) return -1;
    (void)targetPos;  // only its presence is checked by the caller
    const RegistrationRow* row = registration_row_by_name(fullPosName);
    if (row == nullptr) return -1;
    std::string stored(sourceWord);
    std::string sourcePos = row->shortCode;
    // Kind 0 keeps the word whole under the short code. The other kinds count from 1, hence the
    // minus one: 書く with kind 1 is stored as 書 with the label 五か.
    if (row->conjugationKind != 0) {
        std::string label;
        if (conjugation_label(row->conjugationKind - 1, sourceWord, stored, label) != 0) return -1;
        // The label names the conjugation the analysis needs; the short code
        // alone ("五") would not say which row.
        sourcePos = label;
    }
    std::string codes;
    if (inflection_codes_build(properties, englishWord, row->englishPos, codes) != 0) return -1;
    // For book as a noun without properties: book, a tab, then nCQS, with no line end.
    std::string text = std::string(englishWord) + '\t' + row->englishPos + codes;
    if (!registerFlag) {
        registrationText = std::move(text);
        return 0;
    }
    const int result = udic_add_locked(userDictionary, stored, text, sourcePos, row->classLetter);
    if (result == -7) return -7;
    registrationText = std::move(text);
    if (result == 0 || result == kAlreadyRegistered) return 0;
    engine_error_set(kErrorUserDicAdd);
    // Of the results 3 to 10, 6 becomes 4 and the others 3; a result outside that range passes
    // unchanged.
    if (result >= 3 && result <= 10) return result == 6 ? 4 : 3;
    return result;
}

int dic_del_entry(const std::filesystem::path& userDictionary, std::string_view sourceWord,
                  std::string_view code, std::string_view englishWord) {
    int result = 0;
    {
        const UserDicAccess access('W');
        if (!access.Held()) return -1;
        std::optional<UserDictionary> dictionary = OpenUserDictionary(userDictionary);
        if (!dictionary) return -1;
        result = udic_delete(*dictionary, sourceWord, englishWord, code);
        if (result >= 3 && result <= 5) result = 3;
        // Copies, because a string_view need not end in a zero byte, which the C string arguments
        // need.
        std::string word(sourceWord);
        std::string pos(code);
        std::string english(englishWord);
        if (result == 0)
            dictem_apply(9, word.c_str(), pos.c_str(), nullptr, nullptr, &english, nullptr);
        dictem_apply(11, word.c_str(), pos.c_str(), nullptr, nullptr, &english, nullptr);
    }
    // 2 means the registration was not there, so deleting the same pair twice gives 0 both times.
    return result == 0 || result == 2 ? 0 : result;
}

int genkei_list(std::string_view englishWord, std::string_view pos, std::string& out) {
    out.clear();
    const std::string_view name =
        pos.empty()
            ? std::string_view(registration_row_by_name("\xCC\xBE\xBB\xEC")->fullName)  // 名詞
            : pos;
    const RegistrationRow* row = registration_row_by_name(name);
    // An English name such as "v" finds the first row that has it, which is enough because only
    // englishPos is used below.
    if (row == nullptr) row = registration_row_by_english(name);
    if (row == nullptr) return -1;
    std::vector<std::string> slots;
    // A failure here still returns 0, with an empty list.
    if (english_root_candidates(row->englishPos, englishWord, kRootSlots, slots) != 0) return 0;
    for (const auto& slot : slots) {
        if (slot.empty()) continue;
        out += slot;
        out += '\x11';
    }
    return 0;
}

}  // namespace je
