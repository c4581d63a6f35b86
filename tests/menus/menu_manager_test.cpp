/*
 * Switches menus immediately and with transitions, then compares the current menu, the visible
 * panels, their positions and the number of ready events. Most situations are rows of a table that
 * one test runs in a loop, with a new two-menu scene for each row so that no state carries over.
 * Time passes only when a case runs frames, so a check straight after a call sees what the call
 * did by itself. Two more tests build their own scenes, for the off-screen positions at several
 * canvas scales and for the sequence of changes an observer receives.
 */
#include <functional>

#include "menu_fixture.h"
#include "platform/core/log.h"

namespace {

using Dir = MenuFixture::Dir;
using engine::LogLevel;
using engine::Vec3;

// Compares per axis with a margin, for positions that come out of easing or canvas scaling and
// need not be exact.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 0.05f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two menus A and B on a 1280 x 720 canvas, A current through the immediate switch.
struct TwoMenus {
  // The members initialise from top to bottom: the fixture must come first because the tags and
  // menus are made through it. The log capture comes after both menus, so messages from creating
  // them are not counted.
  MenuFixture f;
  MenuFixture::Tag& tagA = f.tag("A");
  MenuFixture::Tag& tagB = f.tag("B");
  BasicMenu& a = f.menu("MenuA", &tagA);
  BasicMenu& b = f.menu("MenuB", &tagB);
  engine::LogCapture log;
  TwoMenus() { f.manager->ShowMenu(engine::Ref<MenuFixture::Tag>(tagA)); }
  engine::Ref<MenuFixture::Tag> A() { return engine::Ref<MenuFixture::Tag>(tagA); }
  engine::Ref<MenuFixture::Tag> B() { return engine::Ref<MenuFixture::Tag>(tagB); }
  bool current(const Vorlo::Menus::Menu& menu) const { return f.manager->CurrentMenu() == &menu; }
};

struct Case {
  const char* name;
  std::function<void(TwoMenus&)> run;
};

const Case kCases[] = {
    {"menus start hidden and the immediate switch shows one without a ready event",
     [](TwoMenus& m) {
       EXPECT_TRUE(m.current(m.a));
       EXPECT_TRUE(MenuFixture::shown(m.a));
       EXPECT_FALSE(MenuFixture::shown(m.b));
       // B is moved off centre first, so the last check can tell that an immediate switch leaves
       // the panel where it was.
       m.b.transform().setLocalPosition(Vec3(300, 40, 0));
       m.f.manager->ShowMenu(m.B());
       EXPECT_TRUE(m.current(m.b));
       EXPECT_FALSE(MenuFixture::shown(m.a));
       // Two seconds is twice a full transition, long enough for a late ready event to show up.
       m.f.seconds(2);
       EXPECT_EQ(m.f.readyCount, 0);
       EXPECT_EQ(MenuFixture::position(m.b), Vec3(300, 40, 0));
     }},
    {"the current menu slides out, back in from the other side, and is ready once at the very end",
     [](TwoMenus& m) {
       m.f.manager->ShowMenu(m.A(), Dir::Top, Dir::Left);
       m.f.frames(12);
       // After 0.24 s of the 0.5 s slide the panel is almost halfway up its 720 units, so 300
       // leaves some margin.
       EXPECT_GT(MenuFixture::position(m.a).y, 300.0f);
       EXPECT_TRUE(m.current(m.a));
       m.f.frames(13);  // 0.5 s: out-half done: hidden, shown again at the left edge
       EXPECT_TRUE(m.current(m.a));
       EXPECT_TRUE(MenuFixture::shown(m.a));
       EXPECT_EQ(MenuFixture::position(m.a), Vec3(-1280, 0, 0));
       EXPECT_EQ(m.f.readyCount, 0);
       m.f.seconds(0.5f);
       EXPECT_EQ(MenuFixture::position(m.a), Vec3(0));
       EXPECT_EQ(m.f.readyCount, 1);
       // Another second of frames shows that the event is not raised again once the slide-in has
       // ended.
       m.f.seconds(1);
       EXPECT_EQ(m.f.readyCount, 1);
     }},
    {"Instant out and in is complete, and ready, when the call returns",
     [](TwoMenus& m) {
       // Starting one canvas height below, B can only be at zero afterwards if the call itself
       // brought it to rest. No frame runs in this case.
       m.b.transform().setLocalPosition(Vec3(0, -720, 0));
       m.f.manager->ShowMenu(m.B(), Dir::Instant, Dir::Instant);
       EXPECT_TRUE(m.current(m.b));
       EXPECT_TRUE(MenuFixture::shown(m.b));
       EXPECT_FALSE(MenuFixture::shown(m.a));
       EXPECT_EQ(MenuFixture::position(m.b), Vec3(0));
       EXPECT_EQ(m.f.readyCount, 1);
     }},
    {"an absent tag with a menu current: it slides out, nothing is current, ready, nothing logged",
     [](TwoMenus& m) {
       m.f.manager->ShowMenu(nullptr, Dir::Left, Dir::Right);
       m.f.seconds(0.2f);
       EXPECT_LT(MenuFixture::position(m.a).x, -100.0f);
       m.f.seconds(0.3f);
       EXPECT_EQ(m.f.manager->CurrentMenu(), nullptr);
       EXPECT_FALSE(MenuFixture::shown(m.a));
       // A hidden panel keeps its off-screen place, here on the side it left by; the Right
       // direction has no menu to act on.
       EXPECT_EQ(MenuFixture::position(m.a), Vec3(-1280, 0, 0));
       EXPECT_EQ(m.f.readyCount, 1);
       EXPECT_EQ(m.log.count(LogLevel::Error), 0);
       // With no menu current, an absent tag does nothing at all.
       m.f.manager->ShowMenu(nullptr, Dir::Left, Dir::Right);
       m.f.manager->ShowMenu(nullptr);
       m.f.seconds(1);
       EXPECT_EQ(m.f.readyCount, 1);
       EXPECT_EQ(m.log.count(LogLevel::Error), 0);
     }},
    {"a panel left off screen comes back to rest on a transitioned show, not on an immediate one",
     [](TwoMenus& m) {
       // The slide-out takes 0.5 s and the Instant half adds nothing, so 25 frames complete the
       // switch.
       m.f.manager->ShowMenu(m.B(), Dir::Bottom, Dir::Instant);
       m.f.seconds(0.5f);
       EXPECT_EQ(MenuFixture::position(m.a), Vec3(0, -720, 0));
       m.f.manager->ShowMenu(m.A());
       EXPECT_TRUE(m.current(m.a));
       EXPECT_EQ(MenuFixture::position(m.a), Vec3(0, -720, 0));
       // B is made current again so that the next call has A coming in as a hidden menu, still at
       // the bottom from its first exit.
       m.f.manager->ShowMenu(m.B());
       m.f.manager->ShowMenu(m.A(), Dir::Instant, Dir::Top);
       // The slide-in starts from its own edge, whatever place the panel was left in: y goes from
       // -720 to 720 within the call.
       EXPECT_EQ(MenuFixture::position(m.a), Vec3(0, 720, 0));
       m.f.seconds(0.5f);
       EXPECT_EQ(MenuFixture::position(m.a), Vec3(0));
     }},
    {"an unregistered tag logs, leaves no menu current and still raises ready",
     [](TwoMenus& m) {
       MenuFixture::Tag& stray = m.f.tag("Stray");
       // The out half runs before the missing menu matters: A is hidden, the lookup fails, and
       // ready is raised with no slide-in to wait for.
       m.f.manager->ShowMenu(engine::Ref<MenuFixture::Tag>(stray), Dir::Instant, Dir::Left);
       EXPECT_EQ(m.f.manager->CurrentMenu(), nullptr);
       EXPECT_FALSE(MenuFixture::shown(m.a));
       EXPECT_EQ(m.f.readyCount, 1);
       EXPECT_EQ(m.log.count(LogLevel::Error, "Unable to show menu. Menu NOT available: Stray"), 1);
       m.f.manager->ShowMenu(m.A());
       m.f.manager->ShowMenu(engine::Ref<MenuFixture::Tag>(stray));
       EXPECT_EQ(m.f.manager->CurrentMenu(), nullptr);
       EXPECT_FALSE(MenuFixture::shown(m.a));
       EXPECT_EQ(m.log.count(LogLevel::Error, "Unable to show menu. Menu NOT available: Stray"), 2);
     }},
    {"a second menu with a registered tag logs and can never become current; an untyped menu logs",
     [](TwoMenus& m) {
       // The duplicate is refused as it is created, without a frame being run, and the tag keeps
       // pointing to the first menu.
       BasicMenu& copy = m.f.menu("MenuA2", &m.tagA);
       EXPECT_EQ(m.log.count(LogLevel::Error, "Menu Already added: A"), 1);
       EXPECT_FALSE(MenuFixture::shown(copy));
       EXPECT_EQ(m.f.manager->GetMenu(m.A()), &m.a);
       m.f.manager->ShowMenu(m.B());
       m.f.manager->ShowMenu(m.A(), Dir::Instant, Dir::Instant);
       EXPECT_TRUE(m.current(m.a));
       EXPECT_FALSE(MenuFixture::shown(copy));
       BasicMenu& untyped = m.f.menu("Nameless", nullptr);
       EXPECT_EQ(m.log.count(LogLevel::Error, "Menu type needed for this menu: Nameless"), 1);
       EXPECT_FALSE(MenuFixture::shown(untyped));
       EXPECT_TRUE(m.f.manager->IsCurrentMenu(m.A()));
       EXPECT_FALSE(m.f.manager->IsCurrentMenu(nullptr));
       m.f.manager->RemoveMenu(m.b);
       EXPECT_EQ(m.f.manager->GetMenu(m.B()), nullptr);
       // B's entry is already gone, so the second removal finds nothing and logs the tag's name.
       m.f.manager->RemoveMenu(m.b);
       EXPECT_EQ(m.log.count(LogLevel::Error, "Unable to remove menu. Menu NOT available: B"), 1);
     }},
    {"a transitioned switch overtaken by an Instant one: two ready events, B slides in last",
     [](TwoMenus& m) {
       m.f.manager->ShowMenu(m.B(), Dir::Top, Dir::Left);
       m.f.seconds(0.1f);
       // The Instant call does not cancel A's slide-out. It finishes by itself with the first
       // ready event, and the older transition carries on to its own end and raises the second.
       m.f.manager->ShowMenu(m.B(), Dir::Instant, Dir::Instant);
       EXPECT_FALSE(MenuFixture::shown(m.a));
       EXPECT_TRUE(m.current(m.b));
       EXPECT_TRUE(MenuFixture::shown(m.b));
       EXPECT_EQ(m.f.readyCount, 1);
       m.f.seconds(0.4f);  // A's out-tween ends: B is hidden, shown again at the left, slides in
       EXPECT_TRUE(m.current(m.b));
       EXPECT_EQ(MenuFixture::position(m.b), Vec3(-1280, 0, 0));
       EXPECT_FALSE(MenuFixture::shown(m.a));
       EXPECT_EQ(m.f.readyCount, 1);
       m.f.frames(10);  // 0.2 s of 0.5 s on the sine in-out curve
       // Progress is 0.2 / 0.5 = 0.4, which the curve turns into about 0.345, so B should be near
       // x = -838.
       expectNear(MenuFixture::position(m.b),
                  Vec3(-1280 * (1 - engine::easeProgress(engine::Ease::SineInOut, 0.4f)), 0, 0));
       m.f.frames(15);
       EXPECT_EQ(MenuFixture::position(m.b), Vec3(0));
       EXPECT_EQ(m.f.readyCount, 2);
     }},
    {"the slides stand still while the time scale is 0",
     [](TwoMenus& m) {
       m.f.manager->ShowMenu(m.B(), Dir::Left, Dir::Right);
       m.f.seconds(0.2f);
       const Vec3 held = MenuFixture::position(m.a);
       m.f.scene.clock().setTimeScale(0.0f);
       m.f.seconds(3);
       EXPECT_EQ(MenuFixture::position(m.a), held);
       EXPECT_TRUE(m.current(m.a));
       m.f.scene.clock().setTimeScale(1.0f);
       // 10 frames ran before the stop and 40 run now, together the 1 s both halves need. The 3 s
       // at scale 0 count for nothing.
       m.f.seconds(0.8f);
       EXPECT_TRUE(m.current(m.b));
       EXPECT_EQ(m.f.readyCount, 1);
     }},
};

TEST(MenuManagerTest, SwitchingCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop and after the trace, so a failure during setup also carries the case's
    // name.
    TwoMenus menus;
    c.run(menus);
  }
}

TEST(MenuManagerTest, OffScreenPositionsAreOneCanvasWidthOrHeightAway) {
  struct Row {
    engine::Vec2 screen, reference;
    Vec3 bottom, right;
  };
  // A 1280 x 720 canvas on a 1920 x 1080 screen is scaled by 1.5: its width is 1920 pixels.
  const Row rows[] = {{{1920, 1080}, {1920, 1080}, {0, -1080, 0}, {1920, 0, 0}},
                      {{1920, 1080}, {1280, 720}, {0, -720, 0}, {1280, 0, 0}},
                      {{1280, 720}, {1280, 720}, {0, -720, 0}, {1280, 0, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.screen.x << " x " << row.screen.y << " screen, reference "
                                    << row.reference.x);
    MenuFixture f(row.screen, row.reference);
    auto& tag = f.tag("Panel");
    auto& menu = f.menu("Panel", &tag);
    // With an Instant exit the panel is already at its starting edge when the call returns. No
    // frames are run, so that edge is what gets measured.
    f.manager->ShowMenu(engine::Ref<MenuFixture::Tag>(tag), Dir::Instant, Dir::Bottom);
    expectNear(MenuFixture::position(menu), row.bottom);
    // World positions below a canvas are screen pixels: one screen height below the centre.
    EXPECT_NEAR(menu.transform().position().y, row.screen.y / 2 - row.screen.y, 0.05f);
    f.manager->ShowMenu(engine::Ref<MenuFixture::Tag>(tag), Dir::Instant, Dir::Right);
    expectNear(MenuFixture::position(menu), row.right);
    // In the second row the centre is at 960 and 1280 canvas units times 1.5 make 1920 pixels, so
    // x is 2880.
    EXPECT_NEAR(menu.transform().position().x, row.screen.x / 2 + row.screen.x, 0.05f);
  }
}

TEST(MenuManagerTest, EveryChangeOfTheCurrentMenuIsObserved) {
  TwoMenus m;
  std::vector<std::string> seen;
  // Added after TwoMenus has shown A, so that first change is not in the list. The callback refers
  // to the local vector and has to be removed before the test returns.
  const int id = Vorlo::Menus::MenuManager::addCurrentMenuObserver(
      [&](const Vorlo::Menus::Menu* current) { seen.push_back(current ? current->MenuType()->name() : "none"); });
  m.f.manager->ShowMenu(m.B(), Dir::Top, Dir::Left);
  m.f.seconds(1.1f);
  m.f.manager->ShowMenu(m.B());  // already current: no change
  m.f.manager->ShowMenu(nullptr);
  Vorlo::Menus::MenuManager::removeCurrentMenuObserver(id);
  // The first "none" is the moment between A's exit and B's entry; the last comes from the absent
  // tag.
  EXPECT_EQ(seen, (std::vector<std::string>{"none", "B", "none"}));
}

}  // namespace
