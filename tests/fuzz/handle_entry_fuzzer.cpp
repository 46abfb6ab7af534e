// The handle dialog's entry path from arbitrary pasted UTF-16, unpaired surrogates and
// NULs included: paste into the box, press OK. Whatever was pasted, the dialog either
// refuses it and stays, or reports a window and closes; and everything the user can read
// afterwards is valid UTF-8.
//
// Input: the first byte gives how many UTF-16 units to paste (0..63), little-endian
// units follow; the bytes after them become, as they are, the text of window 7, which
// the fuzzer can reach by pasting "7".
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "accessibility/simulated/simulated_accessibility.h"
#include "common/module1.h"
#include "common/text_value.h"
#include "common/utf.h"
#include "fuzz_checks.h"
#include "handle_dialog/frm_load.h"
#include "handle_dialog/frm_load_layout.h"
#include "inspector/frm_main.h"
#include "inspector/frm_main_layout.h"
#include "toolkit/headless/headless_desktop.h"
#include "window_system/simulated/simulated_window_system.h"

namespace vantrel::fuzz {
namespace {

using window_system::simulated::SimulatedWindowSystem;

constexpr std::string_view kReportTitlePrefix = "Vantrel  -  Info For Window ";
constexpr std::string_view kPausedSuffix = "   (PAUSED)";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A desktop whose forms get windows in the simulated tree, as the real ones do, so an
// entry may name the program's own windows too.
struct World {
  explicit World(std::string_view window7Text)
      : desktop(
            [this](const toolkit::Form& form) {
              return windows.Create({.text = form.Caption(),
                                     .className = form.Design().windowClass,
                                     .rect = {10, 26, 290, 106}});
            },
            [this](const toolkit::Form& form) { windows.Destroy(form.hWnd()); }) {
    // Handles at the edges of what an entry can name, and a chain for the parent levels.
    const WindowHandle root =
        windows.CreateWithHandle(WindowHandle{1}, {.text = "Root", .className = "RootClass"});
    const WindowHandle middle = windows.CreateWithHandle(
        WindowHandle{42}, {.text = "Middle", .className = "MiddleClass", .parent = root});
    windows.CreateWithHandle(WindowHandle{7}, {.text = std::string(window7Text),
                                               .className = "Fuzzed\xED\xA0\x80",
                                               .rect = {-2147483647 - 1, -5, 2147483647, 9},
                                               .parent = middle});
    windows.CreateWithHandle(WindowHandle{-2}, {.text = "Minus two", .visible = false});
    windows.CreateWithHandle(WindowHandle{65536}, {.text = std::string(254, 'x')});
    // The query's 254 units end between the halves of the pair.
    windows.CreateWithHandle(WindowHandle{99},
                             {.text = std::string(253, 'x') + "\xF0\x9F\x98\x80"});
    windows.CreateWithHandle(WindowHandle{2147483647}, {.text = "Largest"});
    windows.CreateWithHandle(WindowHandle{-2147483647 - 1}, {.text = "Smallest"});
  }
  ~World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  SimulatedWindowSystem windows;
  accessibility::simulated::SimulatedAccessibility accessibility;
  toolkit::headless::HeadlessDesktop desktop;
  frmMain form{windows, accessibility, desktop};
};

void CheckReadable(const World& world, const frmLoad& dialog) {
  for (const toolkit::Label& label : world.form.Label1) {
    VANTREL_FUZZ_CHECK(IsValidUtf8(label.Caption()));
  }
  for (const toolkit::Label& label : world.form.Label2) {
    VANTREL_FUZZ_CHECK(IsValidUtf8(label.Caption()));
  }
  VANTREL_FUZZ_CHECK(IsValidUtf8(world.form.Caption()));
  VANTREL_FUZZ_CHECK(IsValidUtf8(dialog.Text1.Text()));
  VANTREL_FUZZ_CHECK(Utf8ToUtf16(dialog.Text1.Text()).size() <=
                     static_cast<std::size_t>(handle_dialog::kEntryMaxLength));
}

void CheckRefused(const World& world, const frmLoad& dialog, const std::string& titleBefore) {
  const auto& message = world.desktop.Messages().front();
  VANTREL_FUZZ_CHECK(message.prompt == handle_dialog::kInvalidHandlePrompt);
  VANTREL_FUZZ_CHECK(message.title == handle_dialog::kInvalidHandleTitle);
  VANTREL_FUZZ_CHECK(world.form.HandleDialog() == &dialog);
  VANTREL_FUZZ_CHECK(!world.form.Enabled());
  VANTREL_FUZZ_CHECK(Module1::Paused == Module1::kFalse);
  VANTREL_FUZZ_CHECK(world.form.Caption() == titleBefore);
}

void CheckReported(World& world, WindowHandle dialogWindow) {
  VANTREL_FUZZ_CHECK(world.form.HandleDialog() == nullptr);
  VANTREL_FUZZ_CHECK(world.form.Enabled());
  VANTREL_FUZZ_CHECK(Module1::Paused == Module1::kTrue);
  const std::string_view title = world.form.Caption();
  VANTREL_FUZZ_CHECK(StartsWith(title, kReportTitlePrefix));
  VANTREL_FUZZ_CHECK(EndsWith(title, kPausedSuffix));
  // The number in the title and the window reported are one and the same.
  const std::string_view number = title.substr(
      kReportTitlePrefix.size(), title.size() - kReportTitlePrefix.size() - kPausedSuffix.size());
  const std::optional<std::int32_t> titled = ToHandle(NumericValue(number));
  VANTREL_FUZZ_CHECK(titled.has_value());
  VANTREL_FUZZ_CHECK(frmMain::ShownHandle(world.form.Label1[0]) == *titled);
  // It existed when OK was pressed: the dialog's own window is gone since it closed.
  VANTREL_FUZZ_CHECK(world.windows.Find(WindowHandle{*titled}) != nullptr ||
                     WindowHandle{*titled} == dialogWindow);
}

}  // namespace
}  // namespace vantrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel;
  using namespace vantrel::fuzz;
  if (size == 0) return 0;
  const std::size_t units = std::min<std::size_t>(data[0] & 0x3F, (size - 1) / 2);
  std::u16string pasted(units, u'\0');
  for (std::size_t i = 0; i < units; ++i) {
    pasted[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
  }
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1 + 2 * units,
                              size - 1 - 2 * units);

  World world(rest);
  world.desktop.Show(world.form, nullptr);
  // Every parent level on, so a report writes all 44 labels.
  world.form.Check3.UserSetValue(1);
  world.form.Check2.UserSetValue(1);
  world.form.Check1.UserSetValue(1);
  world.form.MenuCommand(inspector::kMnuLoadhWndId);
  frmLoad* const dialog = world.form.HandleDialog();
  VANTREL_FUZZ_CHECK(dialog != nullptr);
  const std::string titleBefore = world.form.Caption();
  const WindowHandle dialogWindow = dialog->hWnd();

  toolkit::headless::PasteText(dialog->Text1, pasted);
  dialog->Command1.RaiseClick();

  VANTREL_FUZZ_CHECK(world.desktop.Messages().size() <= 1);
  if (world.desktop.Messages().empty()) {
    CheckReported(world, dialogWindow);
  } else {
    CheckRefused(world, *dialog, titleBefore);
  }
  CheckReadable(world, *dialog);
  return 0;
}
