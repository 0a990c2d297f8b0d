// Display names the desktop programs show: language pairs in the user-interface
// language and the full names of the suite's applets.
#pragma once

#include <string>
#include <string_view>

// "English to Japanese" and the other ordered pairs of nine languages: the
// name itself under language 0, the Japanese text under 1, the Spanish text
// under any other value, in the code page of that language's interface texts.
// A name that is no key (compared exactly) comes back unchanged.
std::string LocalizeLanguagePairName(std::string_view pairName, int uiLanguage);
// The same, in the current user-interface language.
std::string LocalizeLanguagePairName(std::string_view pairName);

// The display name of a language ("English", "Japanese" ...) in the interface
// language, in that language's code page; a name without a translation comes
// back unchanged.
std::string LocalizedLanguageName(std::string_view language, int uiLanguage);

// "Zentrovia " and the short name for the applets that have a full name; any
// other name unchanged.
std::string GetAppletFullName(std::string_view shortName);
