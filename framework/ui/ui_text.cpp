/*
 * Converts between narrow interface strings and Qt's UTF-16 strings, looking up the interface
 * language on each call, so the same bytes can give other characters once the language has
 * changed.
 */
#include "framework/ui/ui_text.h"

#include "framework/common_prefs.h"
#include "platform/win32/codepage.h"

unsigned UiTextCodePage(int uiLanguage) { return uiLanguage == kUILanguageJapanese ? 932u : 1252u; }

QString FromUiText(std::string_view text) {
    const auto wide = MultiByteToWide(UiTextCodePage(UILanguageState::GetLanguage()), text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string ToUiText(const QString& text) {
    const std::u16string wide(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<std::size_t>(text.size()));
    return WideToMultiByte(UiTextCodePage(UILanguageState::GetLanguage()), wide);
}
