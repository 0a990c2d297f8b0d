/*
 * Keeps learned weights for translations in an attached learning file, under text keys built from
 * the dictionary's own records. A fine part of speech and a paraphrase become a LearningKey, and
 * the reading, learning and resetting calls build that key anew before they pass it to the file.
 * Attaching with a dictionary also supplies a converter that fills in the features of older keys
 * by searching the entries. The helper's lock guards its file handle, and with no file attached
 * the calls do nothing or report an empty result.
 */
#include "ej-engine/dictionary/compiled_learning_interface.h"

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/ud_entry.h"

namespace ej {

namespace {

bool BeginsLowerAscii(const std::string& text) {
    return !text.empty() && text[0] >= 'a' && text[0] <= 'z';
}

// For a key of an earlier version: the features of the entry's pair whose
// translation key is the stored one.
void ConvertOlderKey(const Dictionary_EX& dictionary, LearningKey& key) {
    const std::string headword = ToShiftJISOrAnsi(key.SourceText);
    for (auto entries = dictionary.LookupString(headword); !entries.AtEnd(); entries.Next()) {
        const Entry_EX entry = entries.Current();
        // The lookup may find entries spelled differently, for instance in case; only one whose
        // text equals the headword exactly may supply features.
        if (entry.GetText() != headword) continue;
        for (auto finePOSes = entry.GetFinePOSes(); !finePOSes.AtEnd(); finePOSes.Next()) {
            const FinePOS_EX finePOS = finePOSes.Current();
            for (auto paraphrases = finePOS.GetParaphrases(); !paraphrases.AtEnd();
                 paraphrases.Next()) {
                const LearningKey built = MakeLearningKey(finePOS, paraphrases.Current());
                // The first match wins and only SourceFeatures is replaced. Without a match the
                // key stays as it came.
                if (built.TranslationKey == key.TranslationKey) {
                    key.SourceFeatures = built.SourceFeatures;
                    return;
                }
            }
        }
    }
}

}  // namespace

LearningKey MakeLearningKey(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
    EntryRep_EX& entry = finePOS.rep();
    FeatureStrings attributes;
    entry.GetFeatureStrings(attributes, finePOS.key());

    std::string sourceText = finePOS.GetEntry().GetText();
    bool first = true;
    for (const std::string& attribute : attributes) {
        if (!BeginsLowerAscii(attribute)) continue;
        // The slash parts attributes from each other, not from the headword: "take" with "off" and
        // "up" gives "takeoff/up".
        if (!first) sourceText += '/';
        sourceText += attribute;
        first = false;
    }

    const int category = entry.GetPOSCode(finePOS.key());
    // A code at or past the symbol count has no name, so the features then begin with the slash.
    std::string features(category < GrammarSymbolCount() ? GrammarSymbolName(category) : "");
    features += '/';
    features += attributes[0];

    // The number is written as signed, so a stored 4294967295 becomes "-1". Keys match by this
    // text, so another format would miss weights already saved.
    const auto keyNumber =
        static_cast<std::int32_t>(paraphrase.rep().GetParaphraseValue(paraphrase.key()));
    const std::string translationKey = std::to_string(keyNumber);

    // The translation key holds only ASCII digits and perhaps a minus sign, so widening it char by
    // char is enough; the other two texts need a real conversion.
    return LearningKey{FromShiftJISOrAnsi(sourceText),
                       RaiseSourceFeatures(FromShiftJISOrAnsi(features)),
                       std::u16string(translationKey.begin(), translationKey.end())};
}

Dictionary_EX_70Compiled_LearningInterface_Helper::
    ~Dictionary_EX_70Compiled_LearningInterface_Helper() {
    std::lock_guard lock(lock_);
    file_.Release();
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::ResetAll() {
    std::lock_guard lock(lock_);
    if (file_) file_->ResetAll();
}

bool Dictionary_EX_70Compiled_LearningInterface_Helper::GetWeight(const FinePOS_EX& finePOS,
                                                                  const Paraphrase_EX& paraphrase,
                                                                  float& weight) {
    std::lock_guard lock(lock_);
    // Without a file the result is false, no key is built and weight is left untouched.
    return file_ && file_->GetWeight(MakeLearningKey(finePOS, paraphrase), weight);
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::Learn(const FinePOS_EX& finePOS,
                                                              const Paraphrase_EX& paraphrase,
                                                              float weight) {
    std::lock_guard lock(lock_);
    if (file_) file_->SetWeight(MakeLearningKey(finePOS, paraphrase), weight);
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::ResetWeight(
    const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
    std::lock_guard lock(lock_);
    if (file_) file_->ResetWeight(MakeLearningKey(finePOS, paraphrase));
}

bool Dictionary_EX_70Compiled_LearningInterface_Helper::IsActive() {
    std::lock_guard lock(lock_);
    return static_cast<bool>(file_);
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::Save() {
    std::lock_guard lock(lock_);
    if (file_) file_->Save();
}

// Takes the lock for both Attach overloads, which therefore don't lock themselves. The former file
// is let go first, so an empty path simply detaches.
void Dictionary_EX_70Compiled_LearningInterface_Helper::AttachWith(
    const std::filesystem::path& path, const LearningKeyConverter& converter) {
    std::lock_guard lock(lock_);
    file_.Release();
    if (!path.empty()) file_ = LearningFileShare::Attach(path, converter);
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::Attach(const std::filesystem::path& path) {
    AttachWith(path, {});
}

void Dictionary_EX_70Compiled_LearningInterface_Helper::Attach(
    const std::filesystem::path& path, const Dictionary_EX& conversionDictionary) {
    AttachWith(path, [&conversionDictionary](LearningKey& key) {
        ConvertOlderKey(conversionDictionary, key);
    });
}

std::filesystem::path Dictionary_EX_70Compiled_LearningInterface_Helper::TakeSetAsideFile() {
    std::lock_guard lock(lock_);
    return file_ ? file_->TakeSetAsideFile() : std::filesystem::path();
}

}  // namespace ej
