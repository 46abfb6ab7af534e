// The names of the Properties window's lines: the one place they are written, for the text,
// the form and the tests. Their order is the row table's, in properties_text.cpp.
#pragma once

#include <string_view>

namespace vantrel::properties {

inline constexpr std::string_view kWindowHandle = "Window Handle";
inline constexpr std::string_view kWindowText = "Window Text";
inline constexpr std::string_view kClassname = "Classname";
inline constexpr std::string_view kClassNN = "ClassNN";
inline constexpr std::string_view kControlId = "Control ID";
inline constexpr std::string_view kProcess = "Process";
inline constexpr std::string_view kProcessPath = "Process Path";
inline constexpr std::string_view kProcessId = "Process ID";
inline constexpr std::string_view kThreadId = "Thread ID";
inline constexpr std::string_view kAppProcess = "App Process";  // a Store app's frame only
inline constexpr std::string_view kAutoHotkey = "AutoHotkey";
inline constexpr std::string_view kAutoIt = "AutoIt";
inline constexpr std::string_view kStyle = "Style";
inline constexpr std::string_view kExtendedStyle = "Extended Style";
inline constexpr std::string_view kWindowRectangle = "Window Rectangle";
inline constexpr std::string_view kClientRectangle = "Client Rectangle";
inline constexpr std::string_view kParent = "Parent";
inline constexpr std::string_view kOwner = "Owner";
inline constexpr std::string_view kState = "State";
inline constexpr std::string_view kDpi = "DPI";
// Only for a snapshot asked at a point on the window.
inline constexpr std::string_view kMousePosition = "Mouse Position";
inline constexpr std::string_view kPixelColor = "Pixel Color";

// The lines of the accessible element, below the window's (element_text.cpp), in order;
// "Element" alone when there is none, or no answer.
inline constexpr std::string_view kElement = "Element";
inline constexpr std::string_view kElementName = "Element Name";
inline constexpr std::string_view kElementRole = "Element Role";
inline constexpr std::string_view kElementState = "Element State";
inline constexpr std::string_view kElementValue = "Element Value";
inline constexpr std::string_view kElementDescription = "Element Description";
inline constexpr std::string_view kElementDefaultAction = "Element Default Action";
inline constexpr std::string_view kElementRectangle = "Element Rectangle";
inline constexpr std::string_view kElementChildId = "Element Child ID";

// Between a line's name and its value.
inline constexpr std::string_view kNameSeparator = ": ";

// The class of a Store app's frame, and of the app's own window inside it.
inline constexpr std::string_view kAppFrameClass = "ApplicationFrameWindow";
inline constexpr std::string_view kAppCoreWindowClass = "Windows.UI.Core.CoreWindow";

}  // namespace vantrel::properties
