// The Properties window's element lines, over simulated accessible elements: what each
// kind of element shows, a target that never answers, Highlight on the element, and
// Follow the mouse.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "accessibility/simulated/simulated_accessibility.h"
#include "inspector_fixture.h"
#include "properties/element_text.h"
#include "properties/frm_properties.h"
#include "properties/frm_properties_layout.h"
#include "properties/properties_text.h"

namespace vantrel::testing {
namespace {

using accessibility::Element;
using accessibility::kAnswerBound;
using accessibility::Role;
using accessibility::State;
using std::chrono::milliseconds;

// The target window, and its elements' places inside it.
constexpr Rect kTargetRect{500, 400, 700, 550};
constexpr Point kOverButton{520, 410};
constexpr Point kOverNothing{690, 540};

const Element kOkButton{.name = "OK",
                        .role = Role{43, "push button"},
                        .state = State{0x00100004, {"focused", "focusable"}},
                        .defaultAction = "Press",
                        .rectangle = Rect{510, 405, 590, 430},
                        .childId = 2};
const Element kClientArea{.name = "Target",
                          .role = Role{10, "client"},
                          .state = State{0, {"normal"}},
                          .rectangle = kTargetRect};

class ElementLinesTest : public InspectorTest {
 protected:
  void SetUp() override {
    InspectorTest::SetUp();
    target = MakeWindow("Target", {}, kTargetRect);
  }
  void TearDown() override {
    if (Module1::Paused != 0) form.mnuPause_Click();
    InspectorTest::TearDown();
  }

  // Alt+Enter with the cursor at point, over the target.
  frmProperties& OpenAt(Point point) {
    windows.SetCursor(point);
    Tick();
    desktop.PressKey(form, toolkit::kKeyReturn, toolkit::kAltMask);
    frmProperties* properties = form.PropertiesWindow();
    if (properties == nullptr) throw std::runtime_error("no Properties window");
    return *properties;
  }

  // The lines the box shows, one string each.
  static std::vector<std::string> Shown(const frmProperties& p) {
    std::vector<std::string> lines;
    const std::string& text = p.txtProperties.Text();
    for (std::size_t start = 0;;) {
      const std::size_t end = text.find(properties::kLineBreak, start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) return lines;
      start = end + properties::kLineBreak.size();
    }
  }

  // What the box shows after the window's own lines: the element's all begin so.
  static std::vector<std::string> ElementPart(const frmProperties& p) {
    const std::vector<std::string> all = Shown(p);
    const auto first = std::find_if(all.begin(), all.end(), [](const std::string& line) {
      return line.starts_with("Element");
    });
    return {first, all.end()};
  }

  WindowHandle target;
};

struct ElementCase {
  const char* name;
  std::vector<Element> elements;
  Point at;
  std::vector<std::string> lines;
};

void PrintTo(const ElementCase& c, std::ostream* out) {
  *out << c.name;
}

const ElementCase kElementCases[] = {
    {"a named button with its state and default action",
     {kClientArea, kOkButton},
     kOverButton,
     {"Element Name: OK", "Element Role: push button (43)",
      "Element State: focused, focusable (0x00100004)", "Element Value: none",
      "Element Description: none", "Element Default Action: Press",
      "Element Rectangle: 510, 405, 590, 430 (80 x 25)", "Element Child ID: 2"}},
    {"the object itself, where no child is",
     {kClientArea, kOkButton},
     kOverNothing,
     {"Element Name: Target", "Element Role: client (10)", "Element State: normal (0x00000000)",
      "Element Value: none", "Element Description: none", "Element Default Action: none",
      "Element Rectangle: 500, 400, 700, 550 (200 x 150)",
      "Element Child ID: 0 (the object itself)"}},
    {"no name, no role, no state, no place; an empty name is none",
     {Element{.name = ""}},
     kOverButton,
     {"Element Name: none", "Element Role: none", "Element State: none", "Element Value: none",
      "Element Description: none", "Element Default Action: none", "Element Rectangle: none",
      "Element Child ID: 0 (the object itself)"}},
    {"a value and a description, each on one line",
     {Element{.role = Role{42, "editable text"},
              .value = "two\r\nlines",
              .description = "Type\there",
              .childId = 0}},
     kOverButton,
     {"Element Name: none", "Element Role: editable text (42)", "Element State: none",
      "Element Value: two lines", "Element Description: Type here", "Element Default Action: none",
      "Element Rectangle: none", "Element Child ID: 0 (the object itself)"}},
    {"a target that gives no element (its call failed)", {}, kOverButton, {"Element: none"}},
};

class ElementCaseTest : public ElementLinesTest,
                        public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ElementCaseTest, TheElementsLinesFollowTheWindowsOnceItAnswers) {
  accessibility.SetTarget(target, {.elements = GetParam().elements});
  frmProperties& p = OpenAt(GetParam().at);
  EXPECT_EQ(ElementPart(p), std::vector<std::string>{}) << "nothing before the answer";
  p.tmrElement.Fire();
  EXPECT_EQ(ElementPart(p), GetParam().lines);
  ASSERT_EQ(accessibility.Requests().size(), 1u);
  EXPECT_EQ(accessibility.Requests()[0].window, target);
  EXPECT_EQ(accessibility.Requests()[0].point, GetParam().at);
  p.tmrElement.Fire();
  EXPECT_EQ(ElementPart(p), GetParam().lines) << "shown once";
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementCaseTest, ::testing::ValuesIn(kElementCases));

TEST_F(ElementLinesTest, ATargetThatNeverAnswersIsNotRespondingAfterTheBound) {
  accessibility.SetTarget(target, {.elements = {kOkButton}, .delay = std::nullopt});
  frmProperties& p = OpenAt(kOverButton);
  const std::vector<std::string> windowLines =
      properties::PropertiesLines(windows, target, kOverButton);
  ASSERT_FALSE(windowLines.empty());
  EXPECT_EQ(Shown(p), windowLines) << "the window's lines at once";

  accessibility.Advance(kAnswerBound - milliseconds{1});
  p.tmrElement.Fire();
  EXPECT_EQ(Shown(p), windowLines) << "still waiting within the bound";
  accessibility.Advance(milliseconds{1});
  p.tmrElement.Fire();
  EXPECT_EQ(ElementPart(p), std::vector<std::string>{"Element: not responding"});
}

// Polled at the bound: an answer that came before is shown; one that comes later is
// dropped, since the lines said "not responding" already.
TEST_F(ElementLinesTest, AnAnswerWithinTheBoundIsShownOneAfterItIsNot) {
  for (const milliseconds delay :
       {kAnswerBound - milliseconds{10}, kAnswerBound + milliseconds{10}}) {
    accessibility.SetTarget(target, {.elements = {kOkButton}, .delay = delay});
    frmProperties& p = OpenAt(kOverButton);
    accessibility.Advance(kAnswerBound);
    p.tmrElement.Fire();
    accessibility.Advance(milliseconds{20});
    p.tmrElement.Fire();
    const std::vector<std::string> lines = ElementPart(p);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), delay < kAnswerBound ? "Element Name: OK" : "Element: not responding")
        << delay.count() << " ms";
    EXPECT_EQ(lines.size(), delay < kAnswerBound ? 8u : 1u);
  }
}

// A window held by the pause or typed in, with the cursor elsewhere: its own object.
TEST_F(ElementLinesTest, APointOutsideTheWindowAsksForTheWindowsOwnObject) {
  accessibility.SetTarget(target, {.elements = {kClientArea, kOkButton}});
  frmProperties& p = OpenAt(kOverButton);
  form.mnuPause_Click();
  windows.SetCursor({10, 10});
  desktop.PressKey(form, toolkit::kKeyReturn, toolkit::kAltMask);
  ASSERT_EQ(accessibility.Requests().size(), 2u);
  EXPECT_EQ(accessibility.Requests()[1].point, kOverButton) << "paused: the last tick's point";

  form.LoadHandle(target);
  windows.Find(target)->state.rect = {1000, 900, 1100, 1000};
  desktop.PressKey(form, toolkit::kKeyReturn, toolkit::kAltMask);
  ASSERT_EQ(accessibility.Requests().size(), 3u);
  EXPECT_EQ(accessibility.Requests()[2].point, std::nullopt);
  p.tmrElement.Fire();
  EXPECT_EQ(ElementPart(p).front(), "Element Name: Target");
}

TEST_F(ElementLinesTest, HighlightFramesTheElementWhenThereIsOneElseTheWindow) {
  struct Case {
    std::vector<Element> elements;
    Rect framed;
    const char* status;
  };
  const Case cases[] = {
      {{kOkButton}, *kOkButton.rectangle, properties::kFramedElement},
      {{Element{.name = "no place"}}, kTargetRect, properties::kFramedWindow},
      {{}, kTargetRect, properties::kFramedWindow},
  };
  for (const Case& c : cases) {
    accessibility.SetTarget(target, {.elements = c.elements});
    frmProperties& p = OpenAt(kOverButton);
    p.cmdHighlight.RaiseClick();
    EXPECT_EQ(p.lblStatus.Caption(), properties::kFramedWindow) << "no answer yet";
    p.tmrElement.Fire();
    p.cmdHighlight.RaiseClick();
    EXPECT_EQ(desktop.Highlights().back(), c.framed);
    EXPECT_EQ(p.lblStatus.Caption(), c.status);
  }
}

TEST_F(ElementLinesTest, CopyCopiesTheElementsLinesToo) {
  accessibility.SetTarget(target, {.elements = {kOkButton}});
  frmProperties& p = OpenAt(kOverButton);
  p.tmrElement.Fire();
  p.cmdCopy.RaiseClick();
  ASSERT_TRUE(desktop.Clipboard().has_value());
  EXPECT_EQ(*desktop.Clipboard(), p.txtProperties.Text());
  EXPECT_TRUE(desktop.Clipboard()->ends_with("\r\nElement Child ID: 2"));
}

// Follow the mouse: one step of the cursor, and whether the lines move with it.
struct FollowCase {
  const char* name;
  bool follow;
  bool paused;
  // Where the cursor goes: over the target, another window, or the program's own.
  enum class To { SamePoint, OtherPoint, OtherWindow, Inspector, Properties } to;
  bool changes;
};

void PrintTo(const FollowCase& c, std::ostream* out) {
  *out << c.name;
}

const FollowCase kFollowCases[] = {
    {"off by default: nothing moves", false, false, FollowCase::To::OtherWindow, false},
    {"another window", true, false, FollowCase::To::OtherWindow, true},
    {"another point of the same window", true, false, FollowCase::To::OtherPoint, true},
    {"no change", true, false, FollowCase::To::SamePoint, false},
    {"over the inspector", true, false, FollowCase::To::Inspector, false},
    {"over the Properties window", true, false, FollowCase::To::Properties, false},
    {"paused", true, true, FollowCase::To::OtherWindow, false},
};

class FollowTest : public ElementLinesTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowTest, FollowTheMouseMovesTheLinesOnlyWhenThePointOrWindowChanges) {
  const FollowCase& c = GetParam();
  const WindowHandle other = MakeWindow("Other", {}, {100, 600, 300, 700});
  accessibility.SetTarget(target, {.elements = {kClientArea, kOkButton}});
  accessibility.SetTarget(other, {.elements = {Element{.name = "Other's"}}});
  frmProperties& p = OpenAt(kOverButton);
  p.tmrElement.Fire();
  EXPECT_EQ(p.chkFollow.Value(), 0);
  if (c.follow) p.chkFollow.UserClick();
  if (c.paused) form.mnuPause_Click();
  const std::string before = p.txtProperties.Text();

  const auto centre = [this](WindowHandle w) {
    const Rect r = windows.Find(w)->state.rect;
    return Point{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  Point to = kOverButton;
  switch (c.to) {
    case FollowCase::To::SamePoint:
      break;
    case FollowCase::To::OtherPoint:
      to = kOverNothing;
      break;
    case FollowCase::To::OtherWindow:
      to = centre(other);
      break;
    case FollowCase::To::Inspector:
      to = centre(form.hWnd());
      break;
    case FollowCase::To::Properties:
      to = centre(p.hWnd());
      break;
  }
  // The Properties window lies over the inspector in the simulated tree; lift the inspector.
  if (c.to == FollowCase::To::Inspector) windows.Find(form.hWnd())->zOrder = 1000;
  windows.SetCursor(to);
  const WindowHandle under = windows.WindowFromPoint(to);
  if (c.to == FollowCase::To::Inspector) {
    ASSERT_EQ(under, form.hWnd());
  }
  if (c.to == FollowCase::To::Properties) {
    ASSERT_EQ(under, p.hWnd());
  }
  const std::size_t asked = accessibility.Requests().size();
  p.tmrFollow.Fire();
  p.tmrElement.Fire();

  if (!c.changes) {
    EXPECT_EQ(p.txtProperties.Text(), before);
    EXPECT_EQ(accessibility.Requests().size(), asked);
    return;
  }
  const WindowHandle shown = c.to == FollowCase::To::OtherWindow ? other : target;
  EXPECT_EQ(p.Window(), shown);
  ASSERT_EQ(accessibility.Requests().size(), asked + 1);
  EXPECT_EQ(accessibility.Requests().back().point, to);
  EXPECT_EQ(ElementPart(p).front(),
            c.to == FollowCase::To::OtherWindow ? "Element Name: Other's" : "Element Name: Target");
  // Where it follows, the window's lines are those of the window now under the cursor.
  const std::vector<std::string> windowLines = properties::PropertiesLines(windows, shown, to);
  const std::vector<std::string> all = Shown(p);
  ASSERT_GE(all.size(), windowLines.size());
  EXPECT_EQ(std::vector<std::string>(all.begin(),
                                     all.begin() + static_cast<std::ptrdiff_t>(windowLines.size())),
            windowLines);
  p.tmrFollow.Fire();
  EXPECT_EQ(accessibility.Requests().size(), asked + 1) << "still: no second lookup";
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowTest, ::testing::ValuesIn(kFollowCases));

}  // namespace
}  // namespace vantrel::testing
