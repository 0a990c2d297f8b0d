// The 5.0 user dictionary as a dictionary of the entry model: the rep over an
// open user-dictionary file object, the entries it hands out (one per form of
// an entry group) and its named interfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/dictionary/ud_categories.h"
#include "ej-engine/dictionary/ud_file_object.h"

namespace ej {

class DictionaryRep_EX_50UserDict;
class UDStatisticsInterface;
class Dict_UD50_InOrderDictionaryIteratorInterface;
class Dict_EX50_UDBrowsingAndEditingInterface;
class Dictionary_EX_UD_MiscDictInfoIface;

// Positions in a dictionary's own order, for listing it page by page.
class InOrderDictionaryIteratorInterface_ : public DictionaryInterface_ {
  public:
    virtual BidirectionalIterator<Entry_EX> Begin() = 0;
    virtual BidirectionalIterator<Entry_EX> End() = 0;
    virtual BidirectionalIterator<Entry_EX> Find(const Entry_EX& entry) = 0;
    virtual int GetCount() = 0;
    virtual BidirectionalIterator<Entry_EX> At(int position) = 0;
    virtual int PositionOf(const BidirectionalIterator<Entry_EX>& iterator) = 0;
};

// The way from an entry back to the user-dictionary file that holds it.
class UDBrowsingAndEditingInterface_ : public DictionaryInterface_ {
  public:
    virtual UDEntryGroup GetEntryGroup(const Paraphrase_EX& paraphrase) = 0;
    virtual std::shared_ptr<UDFileObject> GetUDFile() = 0;
};

// A new user dictionary over the file object, numbered 10000. A null file
// object is accepted; every operation that needs it then throws E_NOINTERFACE.
Dictionary_EX CreateUserDictionary(std::shared_ptr<UDFileObject> file, bool modifiable);

// Words and forms of the user dictionary are compared in this form: ASCII
// letters upper-cased, two-byte Shift-JIS characters untouched.
std::string UpperCaseUDText(std::string_view text);

// The PosSpec of one form of a group.
PosSpec PosSpecOf(const UDEntryInOSS_EX& group, int formIndex);

class DictionaryRep_EX_50UserDict final : public DictionaryRep_EX {
  public:
    DictionaryRep_EX_50UserDict(std::shared_ptr<UDFileObject> file, bool modifiable);
    ~DictionaryRep_EX_50UserDict() override;

    // std::bad_cast when the dictionary is of another kind. Switching off
    // saves the file; a failing save is thrown after the interface is gone.
    static void SetStatisticsEnabled(const Dictionary_EX& dictionary, bool on);

    std::uint16_t GetNumber() override;
    void SetNumber(std::uint16_t number) override;
    CategorySet GetCategorySet() override { return {}; }
    void SetCategorySet(const CategorySet&) override { ThrowNotSupported(); }
    ForwardIterator<Entry_EX> Lookup(const char* word, std::size_t length,
                                     MaybeAnyLongerCallback* callback) override;
    // The entries of Lookup in one search of the file's index.
    void AppendEntries(const char* word, std::size_t length, MaybeAnyLongerCallback* callback,
                       std::vector<Entry_EX>& out) override;
    ForwardIterator<Entry_EX> LookupPrefix(const std::string& prefix) override;
    bool MayBeginKey(std::string_view text) override;
    DictionaryInterface_* GetInterface(const std::string& name) override;
    bool IsModifiable() override { return modifiable_; }
    BidirectionalIterator<Entry_EX> BeginEntries() override;
    BidirectionalIterator<Entry_EX> EndEntries() override;
    BidirectionalIterator<Entry_EX> FindEntry(const Entry_EX&) override { ThrowNotSupported(); }
    Entry_EX AddEntry(const std::string&) override { ThrowNotSupported(); }
    void RemoveEntry(const Entry_EX&) override { ThrowNotSupported(); }

    // The file object; E_NOINTERFACE when the dictionary was made without one.
    const std::shared_ptr<UDFileObject>& File() const;
    // A new entry for one form of a group.
    Entry_EX MakeEntry(const UDEntryGroup& group, int formIndex);

  private:
    struct CachedLookup {
        std::string word;
        UDFileMatchCursor start;
        std::uint64_t fileVersion;
    };

    std::atomic<std::uint16_t> number_{10000};
    const bool modifiable_;
    std::shared_ptr<UDFileObject> file_;

    std::mutex interfaceLock_;
    std::unique_ptr<Dict_EX50_UDBrowsingAndEditingInterface> browsing_;
    std::unique_ptr<Dictionary_EX_UD_MiscDictInfoIface> miscellaneous_;
    std::unique_ptr<WordListInterface_> lowerCaseWords_;
    std::unique_ptr<WordListInterface_> canUseUpPeriod_;
    std::unique_ptr<WordListInterface_> singleWordsWithPeriods_;
    std::unique_ptr<UDStatisticsInterface> statistics_;
    std::unique_ptr<Dict_UD50_InOrderDictionaryIteratorInterface> inOrder_;

    // Over each Lookup: a word looked up again, with the file unchanged, is
    // answered from the remembered start of its entries.
    std::mutex lookupLock_;
    std::optional<CachedLookup> cache_;
    std::u16string wideWord_;           // the word in UTF-16, its room kept from lookup to lookup
    std::vector<UDEntryGroup> groups_;  // AppendEntries' groups, their room kept likewise
    // wideWord_ from the word.
    void Widen(std::string_view narrow);
};

// One form of one entry group as an entry of the model. Read-only. Lookups
// make one for each form found and mostly let it go soon.
class EntryRep_EX_50UserDict final : public ReadOnlyEntryRep_EX, public RecycledObject {
  public:
    EntryRep_EX_50UserDict(DictionaryRep_EX_50UserDict* dictionary, UDEntryGroup group,
                           int formIndex);

    const UDEntryGroup& Group() const { return group_; }
    int FormIndex() const { return formIndex_; }
    DictionaryRep_EX_50UserDict* DictionaryRep() const { return dictionary_; }

    Dictionary_EX GetDictionary() override;
    int GetTextLength() override { return static_cast<int>(headword_.size()); }
    void CopyText(char* buffer, std::size_t size) override;
    const char* GetTextPointer() override { return nullptr; }
    bool IsSameEntry(const EntryRep_EX* other) override;
    ForwardIterator<FinePOS_EX> GetFinePOSes() override;
    FinePOS_EX GetPrincipalFinePOS(F) override;
    ForwardIterator<FinePOS_EX> GetCFs(F) override;
    std::uint16_t GetPOSCode(F) override;
    bool GetFinePOSFlagA(F) override { return false; }
    bool GetFinePOSFlagB(F) override { return false; }
    int GetFinePOSSmallCode(F) override;
    bool GetParaphraseFlag(P) override { return false; }
    bool GetFinePOSAttrBit0(F) override { return false; }
    bool GetFinePOSAttrBit1(F) override { return false; }
    bool GetFinePOSAttrBit2(F) override { return false; }
    bool GetFinePOSAttrBit3(F) override { return false; }
    std::uint16_t GetParaphraseCode(P) override { return 0; }
    std::int16_t GetFinePOSPValue(F) override;
    void GetFeatureStrings(FeatureStrings& out, F) override;
    const FeatureStrings* GetFeatureStringsPointer(F) override { return nullptr; }
    int GetPairCount(F) override { return 0; }
    std::vector<FinePOSPair> GetPairs(F) override { return {}; }
    ForwardIterator<Paraphrase_EX> GetParaphrases(F) override;
    FinePOS_EX GetParaphraseFinePOS(P) override;
    std::string GetInflectedParaphraseText(P) override;
    std::string GetParaphraseText(P) override;
    int GetJapaneseConjugationClass(P) override;
    std::uint32_t GetParaphraseValue(P) override { return 0; }
    void GetCaseSlots(CaseSlots& out, P) override;
    const CaseSlots* GetCaseSlotsPointer(P) override { return nullptr; }
    CategorySet GetParaphraseCategorySet(P) override { return {}; }
    const CategorySet* GetParaphraseCategorySetPointer(P) override;
    std::string GetParaphraseNote(P) override;
    int GetParaphraseSmallCode(P) override { return 0; }

  private:
    FinePOS_EX OwnFinePOS();
    FinePOS_EX FinePOSOfForm(int formIndex);
    // The general category row named by the entry's user-dictionary category.
    bool ReadCategoryRow(std::int32_t* posCode, FeatureStrings* features, std::int16_t* pValue);
    const UDCategory* Category() const;
    // The translation as the dictionaries store one: verbs and adjectives in
    // code, closed as their conjugation class wants, with the class as an index
    // of the Japanese symbol list; other words, and words that do not conjugate
    // as their category's class does, as the user wrote them, with class 0.
    struct StoredTranslation {
        std::string text;  // Shift-JIS
        int japaneseClass = 0;
    };
    StoredTranslation Translation() const;

    DictionaryRep_EX_50UserDict* dictionary_;
    std::shared_ptr<UDFileObject> file_;
    UDEntryGroup group_;
    int formIndex_;
    int categoryRow_;
    std::string headword_;
};

// The learned weights of the user dictionary's entries, kept in the groups
// of the file.
class UDStatisticsInterface final : public DictionaryLearningInterface_ {
  public:
    explicit UDStatisticsInterface(std::shared_ptr<UDFileObject> file);

    void ResetAll() override;
    bool GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                   float& weight) override;
    void ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) override;
    void Learn(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float weight) override;
    bool IsActive() override { return true; }
    void Save() override {}

    // Saves the file; called when statistics are switched off.
    void SaveFile();

    static float WeightOf(std::int32_t count, std::uint32_t flags);
    static float IncreaseLearningWeight(float weight);

  private:
    void Store(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float weight);

    std::shared_ptr<UDFileObject> file_;
    std::mutex lock_;
};

class Dict_UD50_InOrderDictionaryIteratorInterface final
    : public InOrderDictionaryIteratorInterface_ {
  public:
    Dict_UD50_InOrderDictionaryIteratorInterface(DictionaryRep_EX_50UserDict* dictionary,
                                                 std::shared_ptr<UDFileObject> file)
        : dictionary_(dictionary), file_(std::move(file)) {}

    BidirectionalIterator<Entry_EX> Begin() override;
    BidirectionalIterator<Entry_EX> End() override;
    BidirectionalIterator<Entry_EX> Find(const Entry_EX& entry) override;
    int GetCount() override;
    BidirectionalIterator<Entry_EX> At(int position) override;
    int PositionOf(const BidirectionalIterator<Entry_EX>& iterator) override;

  private:
    BidirectionalIterator<Entry_EX> Over(UDFileCursor cursor);

    DictionaryRep_EX_50UserDict* dictionary_;
    std::shared_ptr<UDFileObject> file_;
};

class Dict_EX50_UDBrowsingAndEditingInterface final : public UDBrowsingAndEditingInterface_ {
  public:
    explicit Dict_EX50_UDBrowsingAndEditingInterface(std::shared_ptr<UDFileObject> file)
        : file_(std::move(file)) {}
    UDEntryGroup GetEntryGroup(const Paraphrase_EX& paraphrase) override;
    std::shared_ptr<UDFileObject> GetUDFile() override { return file_; }

  private:
    std::shared_ptr<UDFileObject> file_;
};

class Dictionary_EX_UD_MiscDictInfoIface final : public MiscelaneousDictionaryInfoInterface_ {
  public:
    explicit Dictionary_EX_UD_MiscDictInfoIface(std::shared_ptr<UDFileObject> file)
        : file_(std::move(file)) {}
    long GetNumberOfEntries() override { return file_->GetEntryCount(); }
    long GetFileSize() override { return file_->GetFileSize(); }
    bool IsModifiable() override { return file_->IsModifiable(); }

  private:
    std::shared_ptr<UDFileObject> file_;
};

}  // namespace ej
