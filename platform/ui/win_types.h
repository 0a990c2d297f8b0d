// The window-system records the desktop code passes around.
#pragma once

#include <cstdint>

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct SIZE {
    int32_t cx;
    int32_t cy;
};

using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}

// The message that asks for a window to be painted.
constexpr unsigned WM_PAINT = 0x000F;

// Command ids the dialogs and sheets end with.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDNO = 7;
