// One entry of a 5.0 user dictionary, its record in the dictionary file and
// the rules every stored entry follows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ej {

class MultiStreamFile;

class UDEntryInOSS_EX {
  public:
    class ErrorCallback {
      public:
        virtual ~ErrorCallback() = default;
        virtual void ReportError(int field, int error, int which, const std::string& misc) = 0;
    };

    static constexpr std::size_t kFixedRecordSize = 46;

    // Parts of speech.
    static constexpr int Adjective = 1;
    static constexpr int Adverb = 2;
    static constexpr int Noun = 3;
    static constexpr int Verb = 4;
    static constexpr int Conjunction = 5;
    static constexpr int Preposition = 6;
    static constexpr int PrepositionalPhrase = 7;

    std::int32_t SourcePOS = 0;
    std::int32_t VerbSubType = 0;
    std::int32_t PrepositionType = 0;
    std::int32_t AdjSubtype = 0;
    std::int32_t PreferredPOS = 0;
    std::int32_t LearningCount[5] = {};
    std::uint32_t LearningFlags[5] = {};
    std::u16string SourceInflection[5];
    std::u16string SemanticSlot[3];
    std::u16string TranslationBaseForm;
    std::u16string TranslationInflectionPattern;
    std::u16string Postposition[2];

    // The record of the file format, and back. ReadRecord throws
    // UDEntryBadFormatException or CorruptUDFile.
    std::vector<std::uint8_t> RecordBytes() const;
    static UDEntryInOSS_EX ReadRecord(const std::vector<std::uint8_t>& record);

    // Reads the rest of the container's current stream; appends to the stream
    // being written.
    static UDEntryInOSS_EX ReadFrom(MultiStreamFile& file);
    void WriteTo(MultiStreamFile& file) const;

    unsigned GetSourceFormCount() const;
    unsigned GetSemanticSlotCount() const;
    unsigned GetRequiredPostpositionCount() const;
    unsigned GetParticleWordCount() const;
    std::size_t LeaderIndex() const;
    const std::u16string& LeaderForm() const { return SourceInflection[LeaderIndex()]; }

    void Normalize();
    bool Validate(ErrorCallback* callback);
    bool CheckParticleWords(ErrorCallback* callback) const;
    bool IsSameContent(const UDEntryInOSS_EX& other) const;
    std::u16string GetFormKeyText(std::size_t form) const;

    // Any change of a field through a setter forgets the cached results.
    void ForgetValidation() { validated_ = valid_ = false; }

  private:
    void Report(ErrorCallback* callback, int field, int error, int which,
                const std::string& misc = {}) const;

    bool validated_ = false;
    bool valid_ = false;
    mutable bool leaderKnown_ = false;
    mutable std::uint32_t leaderIndex_ = 0;
};

// The listing order of entries: by leader form without and then with case,
// part of speech, forms, translation and the rest.
int CompareUDEntries(const UDEntryInOSS_EX& a, const UDEntryInOSS_EX& b);

// The strings of a record: UTF-16 code units as one to three bytes each.
std::string UTF16ToUTF8(std::u16string_view text);
std::u16string UTF8ToUTF16(std::string_view bytes);

// Texts of entries in code page 932, or in the ANSI code page where 932 has
// no form for them.
std::string ToShiftJISOrAnsi(std::u16string_view text);
std::u16string FromShiftJISOrAnsi(std::string_view text);

// The header stream of a user dictionary.
struct UDFileHeader {
    static void Write(MultiStreamFile& file);
    // Throws UDEntryBadFormatException, CorruptUDFile, WrongFileVersion or
    // WrongLanguagePair.
    static void Check(MultiStreamFile& file);
    static std::string Text();
};

}  // namespace ej
