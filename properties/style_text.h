// Window styles as the Properties window writes them: the value, then the flags by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::properties {

// "0x14CF0000 (WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS)". The combined names come
// first where all their bits are set (WS_OVERLAPPEDWINDOW, then WS_CAPTION, then
// WS_POPUPWINDOW), then the single flags from the highest bit down. Bits 16 and 17 are
// WS_TABSTOP and WS_GROUP for a control (WS_CHILD, but not an MDI child, whose caption may
// hold the boxes) and WS_MAXIMIZEBOX and WS_MINIMIZEBOX otherwise. The low 16 bits belong
// to the window's class: what is set of them follows as one hexadecimal remainder ("0x84").
// No bit at all reads "(WS_OVERLAPPED)", the name of 0.
std::string StyleText(std::uint32_t style, std::uint32_t exStyle);

// "0x00000108 (WS_EX_TOPMOST | WS_EX_WINDOWEDGE)": each flag by its own name, from the lowest
// bit up (the combined names would hide flags such as WS_EX_TOPMOST), bits without a name as
// one hexadecimal remainder; no bit at all reads "(none)".
std::string ExStyleText(std::uint32_t exStyle);

// The names inside the brackets of the two texts, in their order, the remainder last;
// "WS_OVERLAPPED" alone for a style of 0, none for an extended style of 0.
std::vector<std::string> StyleNames(std::uint32_t style, std::uint32_t exStyle);
std::vector<std::string> ExStyleNames(std::uint32_t exStyle);

}  // namespace vantrel::properties
