// Small helpers the editor's windows and commands share.
#pragma once

#include <functional>
#include <string>

#include "framework/log_font.h"
#include "platform/win32/types.h"
#include "translation-editor/document/high_level_pos_name.h"

struct IUnknown;
class QWidget;

inline constexpr UINT WM_KICKIDLE = 0x036A;

// Worker threads and scans call it when they have news: the next idle cycle of the
// user-interface thread then runs soon. Does nothing before that thread has been named.
void KickMainWindowIdle();
// The thread that runs the main window; the application names it at start.
void SetMainWindowThread(DWORD threadId);

// Calls `onResize` whenever the widget's size changes, for as long as the widget lives.
void CallOnResize(QWidget* widget, std::function<void()> onResize);

// Without leading and trailing white space (ASCII controls and the Unicode blanks).
std::u16string TrimWhitespaceW(std::u16string_view text);
// Every "&" doubled, so the text shows as written in a menu item.
std::u16string EscapeMenuAmpersands(std::u16string_view text);
// All fields equal, face names compared up to their terminator.
bool LogFontsEqual(const LOGFONTA& a, const LOGFONTA& b);

// That name as the interface shows it (narrow text); "MiscOther" is empty.
std::string GetPOSDisplayName(IUnknown* engine, UINT finePOS);
// Label and short label of a part of speech a user may set on source words; unknown names
// come back as they are.
std::u16string GetPOSSettingDisplayName(std::u16string_view settingName);
std::string GetPOSSettingAbbreviation(std::u16string_view settingName);
// The label of an engine part-of-speech name (the table behind GetPOSDisplayName).
std::string HighLevelPOSLabel(std::u16string_view engineName);
