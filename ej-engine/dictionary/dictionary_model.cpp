/*
 * Carries the calls on dictionary, entry, fine part of speech and paraphrase handles over to the
 * counted reps behind them. The handles hold no data of their own beyond a share and, for parts of
 * an entry, a key that the entry's rep interprets. Optional interfaces are asked for by name and
 * then checked by type, so a missing one shows up as null. Apart from that, calls assume a handle
 * that has a rep. The punctuation classes used to find idioms are decided here as well.
 */
#include "ej-engine/dictionary/dictionary_model.h"

#include <algorithm>
#include <cstring>

namespace ej {

// A fresh rep has a count of 0, and the handle made here raises it to 1. For a rep that is already
// shared this adds one more share, so a rep may pass itself.
Dictionary_EX Dictionary_EX::FromRep(DictionaryRep_EX* rep) {
    Dictionary_EX dictionary;
    dictionary.handle_ = DESharedHandle<DictionaryRep_EX>(rep);
    return dictionary;
}

ForwardIterator<Entry_EX> Dictionary_EX::Lookup(const char* word,
                                                MaybeAnyLongerCallback* callback) const {
    // The word must be a terminated, non-null string. One of 255 bytes is still looked up; one of
    // 256 gives the empty iterator.
    const std::size_t length = std::strlen(word);
    if (length > kMaxLookupLength) return MakeEmptyIterator<Entry_EX>();
    return rep()->Lookup(word, length, callback);
}

ForwardIterator<Entry_EX> Dictionary_EX::LookupString(const std::string& word,
                                                      MaybeAnyLongerCallback* callback) const {
    // Passing c_str() means the word is measured again and ends at its first zero byte, if it
    // contains one.
    return Lookup(word.c_str(), callback);
}

// The general way, through an iterator; reps can override it to avoid making one. Entries already
// in out are kept.
void DictionaryRep_EX::AppendEntries(const char* word, std::size_t length,
                                     MaybeAnyLongerCallback* callback, std::vector<Entry_EX>& out) {
    for (auto it = Lookup(word, length, callback); !it.AtEnd(); it.Next())
        out.push_back(it.Current());
}

std::uint16_t Dictionary_EX::GetNumber() const { return rep()->GetNumber(); }
CategorySet Dictionary_EX::GetCategorySet() const { return rep()->GetCategorySet(); }

template <class I>
I* Dictionary_EX::GetNamed(const char* name) const {
    // The cast gives null both when the rep knows no such name and when what it offers is of
    // another type, so callers have a single case to test.
    return dynamic_cast<I*>(rep()->GetInterface(name));
}

DictionaryLearningInterface_* Dictionary_EX::GetLearningInterface(bool activeOnly) const {
    // Asked for every reading the parser scores: the name is made once, not at each call.
    static const std::string kName = "DictionaryLearningInterface";
    // This name has no trailing underscore, unlike the names passed to GetNamed; a rep has to
    // compare it in exactly this form.
    auto* learning = dynamic_cast<DictionaryLearningInterface_*>(rep()->GetInterface(kName));
    // With activeOnly set, an interface that exists but is not active is reported as null, just
    // like a missing one.
    if (learning && activeOnly && !learning->IsActive()) return nullptr;
    return learning;
}
AlmightyIdiomInterface_* Dictionary_EX::GetAlmightyIdiomInterface() const {
    return GetNamed<AlmightyIdiomInterface_>("AlmightyIdiomInterface_");
}
CannotBeginSentInterface_* Dictionary_EX::GetCannotBeginSentInterface() const {
    return GetNamed<CannotBeginSentInterface_>("CannotBeginSentInterface_");
}
CannotEndSentInterface_* Dictionary_EX::GetCannotEndSentInterface() const {
    return GetNamed<CannotEndSentInterface_>("CannotEndSentInterface_");
}
CannotBeginAndEndSentInterface_* Dictionary_EX::GetCannotBeginAndEndSentInterface() const {
    return GetNamed<CannotBeginAndEndSentInterface_>("CannotBeginAndEndSentInterface_");
}
CanUseUpPeriodInterface_* Dictionary_EX::GetCanUseUpPeriodInterface() const {
    return GetNamed<CanUseUpPeriodInterface_>("CanUseUpPeriodInterface_");
}
SingleWordsWithPeriodsInterface_* Dictionary_EX::GetSingleWordsWithPeriodsInterface() const {
    return GetNamed<SingleWordsWithPeriodsInterface_>("SingleWordsWithPeriodsInterface_");
}
LowerCaseWordsInterface_* Dictionary_EX::GetLowerCaseWordsInterface() const {
    return GetNamed<LowerCaseWordsInterface_>("LowerCaseWordsInterface_");
}
GrammaticalFormWordsInterface_* Dictionary_EX::GetGrammaticalFormWordsInterface() const {
    return GetNamed<GrammaticalFormWordsInterface_>("GrammaticalFormWordsInterface_");
}

Dictionary_EX Entry_EX::GetDictionary() const { return rep()->GetDictionary(); }

std::string Entry_EX::GetText() const {
    // Reps that hold the text ready give a pointer and spare the copying below; null means the
    // text has to be fetched through CopyText.
    if (const char* text = rep()->GetTextPointer()) return text;
    // Sized from the text: user headwords run to 1,023 bytes.
    std::string text(static_cast<std::size_t>(std::max(rep()->GetTextLength(), 0)), '\0');
    // A negative length was turned into 0 above, as it would otherwise become a huge size.
    rep()->CopyText(text.data(), text.size());
    // Drops the unused rest of the buffer: "abc" followed by two zero bytes comes back as three
    // characters. Without a zero byte find gives npos and the whole buffer is kept.
    return text.substr(0, text.find('\0'));
}

ForwardIterator<FinePOS_EX> Entry_EX::GetFinePOSes() const { return rep()->GetFinePOSes(); }
FinePOS_EX Entry_EX::AddFinePOS() const { return rep()->AddFinePOS(); }

// Dereferences without a check, so a default-made handle must not reach it.
EntryRep_EX& FinePOS_EX::rep() const { return *entry_.rep(); }
ForwardIterator<FinePOS_EX> FinePOS_EX::GetCFs() const { return rep().GetCFs(key_); }
Paraphrase_EX FinePOS_EX::AddParaphrase() const { return rep().AddParaphrase(key_); }
ForwardIterator<Paraphrase_EX> FinePOS_EX::GetParaphrases() const {
    return rep().GetParaphrases(key_);
}

EntryRep_EX& Paraphrase_EX::rep() const { return *entry_.rep(); }
FinePOS_EX Paraphrase_EX::GetFinePOS() const { return rep().GetParaphraseFinePOS(key_); }

// The rep of a decides, so a must not be an empty handle.
bool IsSameEntryOf(const Entry_EX& a, const Entry_EX& b) { return a.rep()->IsSameEntry(b.rep()); }

bool SameFinePOS(const FinePOS_EX& a, const FinePOS_EX& b) {
    // Keys have a meaning within one entry only, so equal keys prove nothing until the entries are
    // known to be the same.
    return IsSameEntryOf(a.GetEntry(), b.GetEntry()) && a.key() == b.key();
}

namespace {
// Brings the ASCII, full-width and typographic shapes of a mark together in one class from 0 to 7,
// the number that GetIdioms expects. Any other character gives -1.
int PunctuationClass(char16_t c) {
    switch (c) {
        case u'.':
        case 0xFF0E:
            return 0;
        case u'?':
        case 0xFF1F:
            return 1;
        case u'!':
        case 0xFF01:
            return 2;
        case u'-':
        // The two bullets are counted with the dashes.
        case 0x2022:
        case 0x2023:
        case 0xFF0D:
            return 3;
        case u'"':
        case 0x201C:
        case 0x201D:
        case 0xFF02:
            return 4;
        case u'\'':
        case 0x02BC:
        case 0x2018:
        case 0x2019:
        case 0xFF07:
        case 0xFF40:
            return 5;
        case u')':
        case 0xFF09:
            return 6;
        case u']':
        case 0xFF3D:
            return 7;
        default:
            // The run of Unicode hyphens and dashes from 0x2010 to 0x2015 joins '-' in class 3.
            return (c >= 0x2010 && c <= 0x2015) ? 3 : -1;
    }
}
}  // namespace

const IdiomRecords* AlmightyIdiomInterface_::GetIdiomsForPunctuation(const char16_t* text) {
    if (text == nullptr) return nullptr;
    // Looks at the first character alone: u"?!" is class 1 because of its '?'. An empty text
    // starts with the terminator, which has no class, and so gives null.
    const int punctuationClass = PunctuationClass(text[0]);
    if (punctuationClass < 0) return nullptr;
    return GetIdioms(punctuationClass);
}

}  // namespace ej
