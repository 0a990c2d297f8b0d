// The interfaces through which clients of the engine read and edit user
// dictionaries: the file object, its entry iterators and entry groups, and
// the table that opens each file once. None has a type library; clients call
// them through their interface tables.
#pragma once

#include "framework/translation_engine_interfaces.h"

// Clients ask for an interface by its id, so each number has to stay unique and unchanged, and a
// new interface needs a number of its own.
inline constexpr IID IID_IUDEntryBidirectionalIterator = EngineFamilyIID(0x85);
inline constexpr IID IID_IUDEntryGroup = EngineFamilyIID(0x86);
inline constexpr IID IID_IUDEntryIterator = EngineFamilyIID(0x87);
inline constexpr IID IID_IUDFile = EngineFamilyIID(0x88);
inline constexpr IID IID_IUDFileTranslation = EngineFamilyIID(0x89);
inline constexpr IID IID_IFileROT = EngineFamilyIID(0x4D);

// The order of the virtual methods is a binary contract: a compiled client calls by slot, so
// inserting, removing or reordering a method would send its calls to the wrong one. This is why
// the unused slots have to stay where they are.
struct IUDEntryGroup : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IUDEntryGroup;
    virtual HRESULT Clone(IUDEntryGroup** copy) = 0;
    virtual HRESULT IsEqual(IDispatch* other) = 0;
    virtual HRESULT Validate(IUnknown* errorInterface, IDispatch* entry) = 0;
    virtual HRESULT get_PartOfSpeech(LONG* value) = 0;
    virtual HRESULT put_PartOfSpeech(LONG value) = 0;
    virtual HRESULT get_SourceFormCount(LONG* count) = 0;
    virtual HRESULT GetSourceFormCountForPOS(LONG partOfSpeech, LONG* count) = 0;
    virtual HRESULT get_SourceForm(LONG index, BSTR* text) = 0;
    virtual HRESULT put_SourceForm(LONG index, const WCHAR* text) = 0;
    virtual HRESULT get_LearningValue(LONG index, LONG* value) = 0;
    virtual HRESULT put_LearningValue(LONG index, LONG value) = 0;
    virtual HRESULT get_LearningFlags(LONG index, LONG* value) = 0;
    virtual HRESULT put_LearningFlags(LONG index, LONG value) = 0;
    virtual HRESULT get_Translation(BSTR* text) = 0;
    virtual HRESULT put_Translation(const WCHAR* text) = 0;
    virtual HRESULT get_SubPartOfSpeech(LONG* value) = 0;
    virtual HRESULT put_SubPartOfSpeech(LONG value) = 0;
    virtual HRESULT get_Attribute1(LONG* value) = 0;
    virtual HRESULT put_Attribute1(LONG value) = 0;
    virtual HRESULT get_Attribute2(LONG* value) = 0;
    virtual HRESULT put_Attribute2(LONG value) = 0;
    // Slots kept for older clients: the getters answer an empty text, the
    // setters accept and ignore.
    virtual HRESULT get_UnusedText1(BSTR* text) = 0;
    virtual HRESULT put_UnusedText1(const WCHAR* text) = 0;
    virtual HRESULT get_UnusedText2(BSTR* text) = 0;
    virtual HRESULT put_UnusedText2(const WCHAR* text) = 0;
    virtual HRESULT get_Headword(BSTR* text) = 0;
    virtual HRESULT get_HeadwordIndex(LONG* index) = 0;
    virtual HRESULT get_ExtraText(BSTR* text) = 0;
    virtual HRESULT put_ExtraText(const WCHAR* text) = 0;
    virtual HRESULT get_Postposition(LONG index, BSTR* text) = 0;
    virtual HRESULT put_Postposition(LONG index, const WCHAR* text) = 0;
    virtual HRESULT get_UnusedIndexedText(LONG index, BSTR* text) = 0;
    virtual HRESULT put_UnusedIndexedText(LONG index, const WCHAR* text) = 0;
    virtual HRESULT get_Attribute3(LONG* value) = 0;
    virtual HRESULT put_Attribute3(LONG value) = 0;
    virtual HRESULT get_TranslationForm(LONG index, BSTR* text) = 0;
    virtual HRESULT put_TranslationForm(LONG index, const WCHAR* text) = 0;
    // Slots kept for older clients: the getters answer "Unknown".
    virtual HRESULT get_UnusedKind1(BSTR* text) = 0;
    virtual HRESULT put_UnusedKind1(const WCHAR* text) = 0;
    virtual HRESULT get_UnusedKind2(BSTR* text) = 0;
    virtual HRESULT put_UnusedKind2(const WCHAR* text) = 0;

  protected:
    // Protected and non-virtual: code that holds an interface pointer cannot delete it and has to
    // call Release, and no destructor takes up a slot in the interface table.
    ~IUDEntryGroup() = default;
};

// A walk tests get_AtEnd, reads get_Current and calls Next, until get_AtEnd gives 1.
struct IUDEntryIterator : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IUDEntryIterator;
    virtual HRESULT get_Current(IUDEntryGroup** group) = 0;
    virtual HRESULT get_AtEnd(LONG* atEnd) = 0;
    virtual HRESULT Next() = 0;
    // Count and position are not available from every iterator: the one from FindInitialSubstring
    // answers E_NOTIMPL to these three calls, while the one from GetEntriesForInflectedForm
    // supports them.
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT get_Position(LONG* position) = 0;
    virtual HRESULT put_Position(LONG position) = 0;
    // Answers S_OK for the same and S_FALSE for different.
    virtual HRESULT IsSame(IUnknown* other) = 0;

  protected:
    ~IUDEntryIterator() = default;
};

// Previous comes behind the inherited slots, so an object with this interface also serves a client
// that knows only IUDEntryIterator.
struct IUDEntryBidirectionalIterator : IUDEntryIterator {
    using base_interface = IUDEntryIterator;
    static constexpr const IID& iid = IID_IUDEntryBidirectionalIterator;
    virtual HRESULT Previous() = 0;

  protected:
    ~IUDEntryBidirectionalIterator() = default;
};

// Entries come in as IDispatch and are queried for IUDEntryGroup; UDFile answers E_POINTER when a
// needed entry does not have that interface.
struct IUDFile : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IUDFile;
    virtual HRESULT get_Entries(IUDEntryBidirectionalIterator** iterator) = 0;
    virtual HRESULT Begin(IUDEntryBidirectionalIterator** iterator) = 0;
    // A null headword is treated as an empty one, which is how Begin gets its iterator.
    virtual HRESULT LowerBound(const WCHAR* headword, IUDEntryBidirectionalIterator** iterator) = 0;
    // For the three edits the iterator is optional: with null the edit is made and nothing is
    // handed out. The reading calls refuse a null iterator with E_POINTER.
    virtual HRESULT AddEntry(IDispatch* entry, IUDEntryBidirectionalIterator** iterator) = 0;
    virtual HRESULT DeleteEntry(IDispatch* entry, IUDEntryBidirectionalIterator** iterator) = 0;
    virtual HRESULT ReplaceEntry(IDispatch* oldEntry, IDispatch* newEntry,
                                 IUDEntryBidirectionalIterator** iterator) = 0;
    // Gives 0 with S_OK when no file is loaded too, so 0 alone does not prove a read-only file.
    virtual HRESULT get_Modifiable(LONG* modifiable) = 0;
    virtual HRESULT get_FileSize(LONG* size) = 0;
    virtual HRESULT get_NumberOfEntries(LONG* count) = 0;

  protected:
    ~IUDFile() = default;
};

// In these lookups longerEntries may be null; otherwise it is set to 1 or 0 when the lookup
// succeeds and is left alone when it fails.
struct IUDFileTranslation : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IUDFileTranslation;
    virtual HRESULT FindInflectedForm(const WCHAR* word, IUDEntryBidirectionalIterator** iterator,
                                      LONG* longerEntries) = 0;
    // The matches are copied before the call returns, so later edits of the file do not change
    // what the iterator walks over.
    virtual HRESULT GetEntriesForInflectedForm(const WCHAR* word, IUDEntryIterator** iterator) = 0;
    virtual HRESULT GetEntriesForInflectedFormEx(const WCHAR* word, IUDEntryIterator** iterator,
                                                 LONG* longerEntries) = 0;
    // Hands out an iterator that reads the file step by step, in contrast to the copied matches of
    // GetEntriesForInflectedForm.
    virtual HRESULT FindInitialSubstring(const WCHAR* text, IUDEntryIterator** iterator,
                                         LONG* longerEntries) = 0;

  protected:
    ~IUDFileTranslation() = default;
};

struct IFileROT : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IFileROT;
    // The object comes back as a plain IUnknown, so the caller has to query it for the interface
    // it wants and release it afterwards.
    virtual HRESULT GetFileObject(BSTR fileName, LONG openMode, IUnknown** object) = 0;

  protected:
    ~IFileROT() = default;
};
