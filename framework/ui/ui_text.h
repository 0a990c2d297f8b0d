// Narrow interface texts are in the code page of the user-interface language
// (Shift-JIS for Japanese, Windows-1252 otherwise); Qt takes Unicode. The
// conversion happens here, at the edge of the toolkit.
#pragma once

#include <QString>
#include <string>
#include <string_view>

unsigned UiTextCodePage(int uiLanguage);
// In the current user-interface language.
QString FromUiText(std::string_view text);
std::string ToUiText(const QString& text);
