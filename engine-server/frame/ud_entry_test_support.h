// A user-dictionary entry for the tests that fill a user dictionary.
#pragma once

#include <string>

#include "engine-server/frame/ud_entry_group.h"

// An adverb entry of the word with a fixed translation.
inline ComPtr<IUDEntryGroup> Adverb(const std::u16string& word) {
    ej::UDEntryInOSS_EX record;
    record.SourcePOS = ej::UDEntryInOSS_EX::Adverb;
    record.SourceInflection[0] = word;
    record.TranslationBaseForm = u"\u901F\u304F";
    return make_com<COM_UDEntryGroup_EJ>(record);
}
