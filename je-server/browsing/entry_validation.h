// The checks a Japanese-to-English user-dictionary entry passes before it is
// stored: headword, part of speech, the attribute the part of speech needs
// and the English translations, with the explanation of a refusal in the
// three user-interface languages.
#pragma once

#include <string>

#include "je-server/browsing/je_browsing_interfaces.h"
#include "je-server/browsing/validation_error_details.h"

namespace je {

struct ValidationOutputs {
    LONG severity = 0;
    LONG errorCode = 0;
    LONG fieldCode = 0;
    std::u16string whichInflection;
    std::u16string miscData;
    LanguageMessageList messages;
};

inline constexpr LONG kFieldSourcePOS = 1;
inline constexpr LONG kFieldTranslation = 10;
inline constexpr LONG kFieldHeadword = 21;

// The rules ask the editor helper which parts of speech and attribute values
// a headword admits. Failures of the entry or helper throw HResultError; a
// refusal is an answer, never an exception.
class EntryValidationRules {
  public:
    explicit EntryValidationRules(IDictionaryBrowsing_JEUDEditorHelper* helper) : helper_(helper) {}

    bool CheckUDEntry(IDispatch* entry, ValidationOutputs& out) const;
    static bool ReportDuplicateEntry(ValidationOutputs& out);
    static bool ReportDuplicateCheckFailure(ValidationOutputs& out);

  private:
    bool CheckSourceAttribute(IDispatch* entry, std::u16string_view attribute,
                              ValidationOutputs& out) const;
    bool CheckVerbForm(IDispatch* entry, ValidationOutputs& out) const;

    IDictionaryBrowsing_JEUDEditorHelper* helper_;
};

// The English translation text rules, for one field of the given display
// names ("English", "英語", "English" and so on).
struct TranslationFieldName {
    std::u16string_view english;
    std::u16string_view japanese;
    std::u16string_view spanish;
};
bool CheckTranslationField(std::u16string_view text, const TranslationFieldName& field,
                           ValidationOutputs& out);

}  // namespace je
