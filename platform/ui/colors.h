#pragma once
// Colours are 32-bit values as the toolkit had them: 0x00BBGGRR, or a system colour with the
// high bit set, resolved by the display rather than by the program.

#include <cstdint>

namespace ui {

using Color = std::uint32_t;

constexpr Color rgb(int red, int green, int blue) {
    return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

inline constexpr Color vbBlack = 0x000000;
inline constexpr Color vbWhite = 0xFFFFFF;
inline constexpr Color vbButtonFace = 0x8000000F;
inline constexpr Color vbButtonText = 0x80000012;
inline constexpr Color vbWindowBackground = 0x80000005;
inline constexpr Color vbWindowText = 0x80000008;
inline constexpr Color vbHighlight = 0x8000000D;
inline constexpr Color vbHighlightText = 0x8000000E;

}  // namespace ui
