/*
 * Keeps a window's visibility and four edges as five separate values whose names begin with the
 * window's name, so several windows share one section without clashing. The constructor selects
 * that section before a read or write can happen, and the reader asks for exactly the names the
 * writer produces.
 */
#include "framework/translator_assistant_prefs.h"

TranslatorAssistantPrefFile::TranslatorAssistantPrefFile() {
    Init("Zentrovia", kTranslatorAssistantProgramName, "Application Preferences");
}

bool TranslatorAssistantPrefFile::ReadWindowPlacement(const std::string& windowName,
                                                      WindowPlacementRecord& placement) {
    // Values are read into locals, and the caller's record is assigned only after all five reads
    // succeed, so defaults placed there beforehand survive an incomplete set.
    WindowPlacementRecord read;
    DWORD top = 0, left = 0, bottom = 0, right = 0;
    if (!ReadBool((windowName + "_Visible").c_str(), read.visible) ||
        !ReadDWORD((windowName + "_Top").c_str(), top) ||
        !ReadDWORD((windowName + "_Left").c_str(), left) ||
        !ReadDWORD((windowName + "_Bottom").c_str(), bottom) ||
        !ReadDWORD((windowName + "_Right").c_str(), right))
        return false;
    // Edges are signed: a window left of the primary screen has negative ones.
    read.top = static_cast<int32_t>(top);
    read.left = static_cast<int32_t>(left);
    read.bottom = static_cast<int32_t>(bottom);
    read.right = static_cast<int32_t>(right);
    placement = read;
    return true;
}

void TranslatorAssistantPrefFile::WriteWindowPlacement(const std::string& windowName,
                                                       const WindowPlacementRecord& placement) {
    WriteDWORD((windowName + "_Visible").c_str(), placement.visible ? 1 : 0);
    // The cast wraps modulo 2^32: an edge of -1200 is stored as 4294966096, and the reader's cast
    // back gives -1200 again.
    WriteDWORD((windowName + "_Top").c_str(), static_cast<DWORD>(placement.top));
    WriteDWORD((windowName + "_Left").c_str(), static_cast<DWORD>(placement.left));
    WriteDWORD((windowName + "_Bottom").c_str(), static_cast<DWORD>(placement.bottom));
    WriteDWORD((windowName + "_Right").c_str(), static_cast<DWORD>(placement.right));
}
