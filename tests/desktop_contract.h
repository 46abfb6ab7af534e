// What every desktop does when forms open and close, as toolkit/desktop.h states it. The
// headless tests and the Windows-side tests both run these checks, on their own desktop, so
// a headless test cannot pass where the real windows behave otherwise.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/desktop.h"
#include "toolkit/form.h"

namespace vantrel::toolkit::contract {

// A form with nothing on it, which writes its Load and Unload events into a shared log.
class LoggingForm : public Form {
 public:
  LoggingForm(const std::string& name, std::vector<std::string>& log)
      : Form(name, FormArgs{.caption = name,
                            .windowClass = "VantrelDesktopContract",
                            .clientWidth = 1500,
                            .clientHeight = 900,
                            .clientOrigin = TwipsPoint{1500, 1500}}) {
    onLoad = [this, &log] {
      log.push_back("Load " + Name());
      if (duringLoad) duringLoad();
    };
    onUnload = [this, &log] {
      log.push_back("Unload " + Name());
      if (duringUnload) duringUnload();
    };
  }

  std::function<void()> duringLoad;
  std::function<void()> duringUnload;
};

using Log = std::vector<std::string>;

// Whether the desktop has asked the program to end; each desktop tells it its own way.
using EndedFn = std::function<bool()>;

inline void ShowOfAnOpenFormChangesNothing(Desktop& desktop) {
  Log log;
  LoggingForm main("main", log);
  LoggingForm other("other", log);
  desktop.Show(main, nullptr);
  desktop.Show(other, nullptr);
  const WindowHandle window = other.hWnd();
  desktop.Show(other, &main);  // open already: neither loaded again nor owned now
  EXPECT_EQ(log, (Log{"Load main", "Load other"}));
  EXPECT_EQ(other.hWnd(), window);
  desktop.Unload(main);
  EXPECT_TRUE(desktop.IsOpen(other)) << "the second Show gave it an owner";
  desktop.Unload(other);
}

inline void UnloadTakesTheOwnedFormsFirstThenEndsWithTheLast(Desktop& desktop,
                                                             const EndedFn& ended) {
  Log log;
  LoggingForm main("main", log);
  LoggingForm first("first", log);
  LoggingForm second("second", log);
  LoggingForm grandchild("grandchild", log);
  desktop.Show(main, nullptr);
  desktop.Show(first, &main);
  desktop.Show(second, &main);
  desktop.Show(grandchild, &first);
  log.clear();
  bool windowDuringUnload = false;
  main.duringUnload = [&] { windowDuringUnload = main.hWnd() != WindowHandle{}; };
  // Once more from its own Unload event: nothing happens a second time.
  first.duringUnload = [&] { desktop.Unload(first); };
  EXPECT_FALSE(ended());
  desktop.Unload(main);
  EXPECT_EQ(log, (Log{"Unload grandchild", "Unload first", "Unload second", "Unload main"}));
  EXPECT_TRUE(windowDuringUnload);
  for (const Form* form : {&main, &first, &second, &grandchild}) {
    EXPECT_FALSE(desktop.IsOpen(*form)) << form->Name();
    EXPECT_EQ(form->hWnd(), WindowHandle{}) << form->Name();
  }
  EXPECT_TRUE(ended());
  desktop.Unload(main);  // not open: no event
  EXPECT_EQ(log.size(), 4u);
}

inline void FormUnloadedByItsLoadIsNotOpen(Desktop& desktop, const EndedFn& ended) {
  Log log;
  LoggingForm main("main", log);
  LoggingForm brief("brief", log);
  desktop.Show(main, nullptr);
  brief.duringLoad = [&] { desktop.Unload(brief); };
  desktop.Show(brief, &main);
  EXPECT_EQ(log, (Log{"Load main", "Load brief", "Unload brief"}));
  EXPECT_FALSE(desktop.IsOpen(brief));
  EXPECT_FALSE(ended()) << "main is still open";
  desktop.Unload(main);
}

// Has the form's window destroyed as another program can: by the system, not by Unload.
using DestroyFromOutsideFn = std::function<void(Form&)>;

inline void FormWhoseWindowIsDestroyedFromOutsideIsUnloaded(
    Desktop& desktop, const DestroyFromOutsideFn& destroyFromOutside, const EndedFn& ended) {
  Log log;
  LoggingForm main("main", log);
  LoggingForm dialog("dialog", log);
  desktop.Show(main, nullptr);
  desktop.Show(dialog, &main);
  log.clear();
  destroyFromOutside(dialog);
  EXPECT_EQ(log, (Log{"Unload dialog"}));
  EXPECT_FALSE(desktop.IsOpen(dialog));
  EXPECT_EQ(dialog.hWnd(), WindowHandle{});
  EXPECT_TRUE(desktop.IsOpen(main));
  EXPECT_FALSE(ended());
  destroyFromOutside(main);
  EXPECT_EQ(log, (Log{"Unload dialog", "Unload main"}));
  EXPECT_FALSE(desktop.IsOpen(main));
  EXPECT_TRUE(ended());
}

// The part of a rectangle wholly off the screen, or of an empty one, is nothing to flash; a
// rectangle partly on the screen flashes. Returns the one that does.
inline Rect HighlightShowsOnlyWhatLiesOnTheScreen(Desktop& desktop) {
  EXPECT_FALSE(desktop.Highlight(Rect{-40000, -40000, -39000, -39900})) << "off the screen";
  EXPECT_FALSE(desktop.Highlight(Rect{50, 50, 50, 80})) << "empty";
  const Rect partly{-100, 20, 60, 90};
  EXPECT_TRUE(desktop.Highlight(partly)) << "partly on the screen";
  return partly;
}

}  // namespace vantrel::toolkit::contract
