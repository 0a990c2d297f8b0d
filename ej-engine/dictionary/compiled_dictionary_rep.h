// The compiled system and technical dictionaries in the dictionary model:
// dictionary and entry reps that answer every operation from the mapped file,
// their iterators and their named interfaces. Entries and iterators hold a
// share of their dictionary, so the file stays mapped while any is alive.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/dictionary/headword_prefix_filter.h"
#include "platform/win32/unique_fd.h"

namespace ej {

// What a lookup knows of the headword of an entry it makes.
struct KnownHeadword {
    const char* text = nullptr;  // the entry record's headword in place; null: unknown
    std::uint64_t head = 0;      // its first eight bytes, big-endian, zeros after its end
    std::uint64_t tail = 0;      // its next eight bytes in memory order, zeros after its end
};

class CompiledDictionaryRep : public DictionaryRep_EX {
  public:
    ~CompiledDictionaryRep() override;

    CompiledDictionaryFile& File() { return file_; }
    // Every beginning of every headword, made at the first call and kept: the file never
    // changes, so every composite over this dictionary shares one.
    const HeadwordPrefixFilter& HeadwordPrefixes();
    // A new entry rep of the entry record at the offset.
    virtual EntryRep_EX* MakeEntry(std::uint32_t entryOffset, const KnownHeadword& headword) = 0;

    std::uint16_t GetNumber() override { return file_.Number(); }
    void SetNumber(std::uint16_t) override { ThrowReadOnly(); }
    CategorySet GetCategorySet() override;
    void SetCategorySet(const CategorySet&) override { ThrowReadOnly(); }
    ForwardIterator<Entry_EX> Lookup(const char* word, std::size_t length,
                                     MaybeAnyLongerCallback* callback) override;
    void AppendEntries(const char* word, std::size_t length, MaybeAnyLongerCallback* callback,
                       std::vector<Entry_EX>& out) override;
    // The same for a word folded already (CompiledDictionaryFile::FoldWord).
    void AppendEntries(std::string_view word, const CompiledDictionaryFile::FoldedWord& folded,
                       MaybeAnyLongerCallback* callback, std::vector<Entry_EX>& out);
    ForwardIterator<Entry_EX> LookupPrefix(const std::string& prefix) override;
    DictionaryInterface_* GetInterface(const std::string& name) override;
    bool IsModifiable() override { return false; }
    BidirectionalIterator<Entry_EX> BeginEntries() override;
    BidirectionalIterator<Entry_EX> EndEntries() override;
    BidirectionalIterator<Entry_EX> FindEntry(const Entry_EX& entry) override;
    Entry_EX AddEntry(const std::string&) override { ThrowReadOnly(); }
    void RemoveEntry(const Entry_EX&) override { ThrowReadOnly(); }

  protected:
    // Takes over the descriptor. Throws CorruptDictionary when the file is
    // not a dictionary of this version.
    CompiledDictionaryRep(win32::UniqueFd fd, const std::string& name, CompiledDictVersion version);

  private:
    BidirectionalIterator<Entry_EX> EntriesAt(std::uint32_t position);
    // Throws CorruptDictionary when the list has no end within the file.
    std::uint32_t EntryListEnd();
    std::unique_ptr<DictionaryInterface_> MakeInterface(std::size_t slot);

    win32::UniqueFd fd_;
    CompiledDictionaryFile file_;
    std::once_flag entryListEndFound_;
    std::uint32_t entryListEnd_ = 0;
    std::mutex interfaceLock_;
    std::array<std::unique_ptr<DictionaryInterface_>, 10> interfaces_;
    std::once_flag prefixesMade_;
    std::unique_ptr<HeadwordPrefixFilter> prefixes_;
};

class DictionaryRep_EX_40Compiled final : public CompiledDictionaryRep {
  public:
    DictionaryRep_EX_40Compiled(win32::UniqueFd fd, const std::string& name)
        : CompiledDictionaryRep(std::move(fd), name, CompiledDictVersion::V40) {}
    EntryRep_EX* MakeEntry(std::uint32_t entryOffset, const KnownHeadword& headword) override;
};

class DictionaryRep_EX_50Compiled final : public CompiledDictionaryRep {
  public:
    DictionaryRep_EX_50Compiled(win32::UniqueFd fd, const std::string& name)
        : CompiledDictionaryRep(std::move(fd), name, CompiledDictVersion::V50) {}
    EntryRep_EX* MakeEntry(std::uint32_t entryOffset, const KnownHeadword& headword) override;
};

// Handles over a new rep; the rep owns the descriptor (closed also when the
// file is refused). The name is for errors only.
Dictionary_EX CreateCompiled50(win32::UniqueFd fd, const std::string& name);
Dictionary_EX CreateCompiled40(win32::UniqueFd fd, const std::string& name);

// An entry of a compiled dictionary. Fine parts of speech and paraphrases are
// the offsets of their records; the pointer-returning readers fill storage of
// the calling thread, valid until that thread's next call of the same reader.
// Entries are made at every lookup that finds one and mostly let go soon.
class CompiledEntryRep : public ReadOnlyEntryRep_EX, public RecycledObject {
  public:
    CompiledEntryRep(CompiledDictionaryRep* dictionary, std::uint32_t entryOffset,
                     const KnownHeadword& headword = {});

    std::uint32_t EntryOffset() const { return entryOffset_; }
    // The file the readers below read, for a caller that reads the records
    // of many entries in turn without an iterator for each.
    const CompiledDictionaryFile& File() const { return file_; }
    const CompiledDictionaryRep* GetDictionaryRep() const { return dictionary_.rep(); }

    Dictionary_EX GetDictionary() override { return Dictionary_EX::FromRep(dictionary_.rep()); }
    int GetTextLength() override;
    void CopyText(char* buffer, std::size_t size) override;
    const char* GetTextPointer() override;
    bool IsSameEntry(const EntryRep_EX* other) override;
    ForwardIterator<FinePOS_EX> GetFinePOSes() override;
    FinePOS_EX GetPrincipalFinePOS(F f) override;
    ForwardIterator<FinePOS_EX> GetCFs(F f) override;
    std::uint16_t GetPOSCode(F f) override { return file_.FinePOSCategory(f); }
    bool GetFinePOSFlagA(F f) override { return file_.FinePOS(f).Flag14(); }
    bool GetFinePOSFlagB(F f) override { return file_.FinePOS(f).Flag16(); }
    int GetFinePOSSmallCode(F f) override { return file_.FinePOS(f).PriorityClass(); }
    bool GetParaphraseFlag(P p) override { return file_.Paraphrase(p).Flag20(); }
    bool GetFinePOSAttrBit0(F f) override { return file_.FinePOS(f).Flag21(); }
    bool GetFinePOSAttrBit1(F f) override { return file_.FinePOS(f).Flag24(); }
    bool GetFinePOSAttrBit2(F f) override { return file_.FinePOS(f).Flag26(); }
    bool GetFinePOSAttrBit3(F f) override { return file_.FinePOS(f).Flag28(); }
    bool GetFinePOSAttrBit4(F f) override { return file_.FinePOS(f).Flag30(); }
    std::uint16_t GetParaphraseCode(P p) override { return file_.Paraphrase(p).Value16(); }
    std::int16_t GetFinePOSPValue(F f) override {
        return static_cast<std::int16_t>(file_.FinePOS(f).Score());
    }
    void GetFeatureStrings(FeatureStrings& out, F f) override;
    const FeatureStrings* GetFeatureStringsPointer(F f) override;
    // The same strings as views of the mapped file, without a copy.
    void GetFeatureStringViews(AttributeViews& out, F f) const {
        file_.ReadAttributeViews(out, file_.FinePOS(f), true);
    }
    int GetPairCount(F f) override;
    std::vector<FinePOSPair> GetPairs(F f) override;
    ForwardIterator<Paraphrase_EX> GetParaphrases(F f) override;
    FinePOS_EX GetParaphraseFinePOS(P p) override;
    std::string GetInflectedParaphraseText(P p) override;
    std::string GetParaphraseText(P p) override;
    int GetJapaneseConjugationClass(P p) override { return file_.Paraphrase(p).Value9(); }
    std::uint32_t GetParaphraseValue(P p) override { return file_.Paraphrase(p).KeyNumber(); }
    void GetCaseSlots(CaseSlots& out, P p) override;
    const CaseSlots* GetCaseSlotsPointer(P p) override;
    CategorySet GetParaphraseCategorySet(P p) override;
    const CategorySet* GetParaphraseCategorySetPointer(P) override { return nullptr; }
    std::string GetParaphraseNote(P p) override;
    std::string GetParaphrasePhrasePattern(P p) override;
    int GetParaphraseSmallCode(P p) override { return file_.Paraphrase(p).Value2(); }

  private:
    Entry_EX Self() { return Entry_EX(this); }

    DESharedHandle<CompiledDictionaryRep> dictionary_;
    CompiledDictionaryFile& file_;
    std::uint32_t entryOffset_;
    // The headword in the file, given by the lookup that found the entry or
    // found at the first call: the rewriting acceptors ask for it several
    // times for each entry found.
    std::atomic<const char*> text_{nullptr};
    // A headword shorter than sixteen bytes that the lookup knew, kept here:
    // the acceptors read it without reaching into the file.
    char shortText_[16];
};

class EntryRep_EX_40Compiled final : public CompiledEntryRep {
    using CompiledEntryRep::CompiledEntryRep;
};
class EntryRep_EX_50Compiled final : public CompiledEntryRep {
    using CompiledEntryRep::CompiledEntryRep;
};

// The 80-bit domain set in the model's category-set words.
CategorySet ToCategorySet(const DomainSet& domains);

}  // namespace ej
