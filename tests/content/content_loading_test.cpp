/*
 * Feeds JSON for assets, scenes and prefabs, given as text or as files in a temporary folder, to a
 * content library and checks the objects, references and logged errors that come out. The Content
 * tests each get a new scene and folder, and load assets before the scenes that refer to them. A
 * LogCapture has to be in place before the load whose messages it counts. Two plain tests at the
 * end of their groups check path resolving and bracket counting without a library.
 */
#include <gtest/gtest.h>

#include <string>

#include "content_fixture.h"
#include "platform/content/content_path.h"
#include "platform/content/resources.h"
#include "platform/content/value_reader.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

// GoogleTest builds a new instance for each test, so the types are registered before any content
// naming them is read.
class Content : public ::testing::Test {
 protected:
  Content() { registerContentTestTypes(); }
  // Also called by hand between the cases of one test, so it must leave the scene empty and ready
  // for another load. The flush carries out the pending destruction at once instead of leaving it
  // to a later frame.
  void TearDown() override {
    for (GameObject* root : scene.rootObjects()) scene.destroy(*root);
    scene.flushDestroyed();
  }
  // Named after the running test, which keeps the folders of different tests apart.
  ContentFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  engine::Scene scene;
};

// tally/a points to tally/b, which comes later in the text, so references can be filled in only
// after every asset of the file has been seen. tally/b has no name on purpose: it is then found
// under its id.
const char* kAssets = R"({"assets": [
  {"id": "tally/a", "type": "Tally", "name": "First", "fields": {"amount": 2.5, "next": {"asset": "tally/b"}}},
  {"id": "tally/b", "type": "Tally", "fields": {"amount": 4}}
]})";

}  // namespace

TEST_F(Content, EveryFieldKindLoadsAndReferencesResolveInsideTheFile) {
  engine::ContentLibrary library(folder.root());
  ASSERT_EQ(library.loadAssetText("tallies.assets.json", kAssets), 0);
  engine::LogCapture log;
  // The Widget with id 2 refers forward to ids 3 and 4 inside its own child, and through its crew
  // to itself. The loader therefore has to make all objects and components before it fills in
  // references.
  const auto roots = library.loadSceneText("test.scene.json", R"({"objects": [
    {"id": 1, "name": "Holder", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"id": 2, "type": "Widget", "fields": {
        "flag": true, "count": -7, "speed": 1.25, "label": "hi", "offset": [0, 1, 0],
        "buddy": {"ref": 4}, "holder": {"ref": 3}, "anchor": {"ref": 3}, "tally": {"asset": "tally/a"},
        "times": [10, 20.5], "crew": [{"ref": 2}, null, {"ref": 3}],
        "gauge": {"low": 0.5, "source": {"asset": "tally/b"}}}}],
     "children": [{"id": 3, "name": "Child", "active": false,
                   "components": [{"id": 4, "type": "Widget", "enabled": false}]}]}
  ]})",
                                           scene);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  ASSERT_EQ(roots.size(), 1u);
  GameObject& holder = *roots[0];
  EXPECT_EQ(holder.name(), "Holder");
  EXPECT_EQ(holder.tag(), "Player");
  EXPECT_EQ(holder.transform().localPosition(), engine::Vec3(1, 2, 3));
  EXPECT_NEAR(holder.transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(holder.transform().localScale(), engine::Vec3(2.0f));
  ASSERT_EQ(holder.transform().childCount(), 1);
  GameObject& child = holder.transform().child(0).gameObject();
  EXPECT_FALSE(child.activeSelf());

  Widget& w = *holder.getComponent<Widget>();
  Widget& other = *child.getComponent<Widget>();
  EXPECT_FALSE(other.enabled());
  EXPECT_TRUE(w.flag);
  EXPECT_EQ(w.count, -7);
  EXPECT_EQ(w.speed, 1.25f);
  EXPECT_EQ(w.label, "hi");
  EXPECT_EQ(w.offset, engine::Vec3(0, 1, 0));
  EXPECT_EQ(w.buddy.get(), &other);
  EXPECT_EQ(w.holder.get(), &child);
  EXPECT_EQ(w.anchor.get(), &child.transform());  // an object given where a component is asked for
  EXPECT_EQ(w.tally.get(), library.findAsset("tally/a"));
  EXPECT_EQ(w.times, (std::vector<float>{10.0f, 20.5f}));
  // The null in the middle keeps its place as an empty reference, so the entries after it do not
  // move up.
  ASSERT_EQ(w.crew.size(), 3u);
  EXPECT_EQ(w.crew[0].get(), &w);
  EXPECT_EQ(w.crew[1].get(), nullptr);
  EXPECT_EQ(w.crew[2].get(), &other);  // the child's Widget, picked from the object
  EXPECT_EQ(w.gauge.low, 0.5f);
  EXPECT_EQ(w.gauge.source.get(), library.findAsset("tally/b"));
}

TEST_F(Content, AssetsReferToEachOtherAcrossFilesAndAreFoundByIdOrName) {
  // tally/c refers to an asset of another file, so ids have to be resolved over the whole folder
  // and not file by file.
  folder.write("b/second.assets.json",
               R"({"assets": [{"id": "tally/c", "type": "Tally", "fields": {"next": {"asset": "tally/a"}}}]})");
  folder.write("a/first.assets.json", kAssets);
  // It ends in .json but not in .assets.json. As its text is not JSON, reading it would count as
  // an error in loadAssets().
  folder.write("a/not-assets.json", "this file is not an assets file and is not read");
  engine::ContentLibrary library(folder.root());
  EXPECT_EQ(library.loadAssets(), 0);
  auto* a = library.findAsset<Tally>("tally/a");
  auto* c = library.findAsset<Tally>("tally/c");
  ASSERT_TRUE(a && c);
  EXPECT_EQ(a->amount, 2.5f);
  EXPECT_EQ(a->next.get(), library.findAsset("tally/b"));
  EXPECT_EQ(c->next.get(), a);
  EXPECT_EQ(library.findAssetByName("First"), a);
  EXPECT_EQ(library.findAssetByName("tally/b"), library.findAsset("tally/b"));  // the name defaults to the id
  // Enabled once, although an asset in the other file refers to it too.
  EXPECT_EQ(a->enables, 1);
  EXPECT_EQ(library.assets().size(), 3u);
}

TEST_F(Content, PrefabCopiesGetTheirPoseParentAndTheirOwnReferences) {
  // The callbacks on the root aim at the lid's Widget, id 3, and pass the root itself, id 1, as an
  // argument. Every copy has to map these ids to its own objects.
  folder.write("Props/Crate.prefab.json", R"({"root": {"id": 1, "name": "Crate", "position": [5, 5, 5],
    "components": [{"id": 2, "type": "Widget", "fields": {
      "onPoke": [{"target": {"ref": 3}, "method": "SetFlag", "argument": true},
                 {"target": {"ref": 3}, "method": "SetBuddy", "argument": {"ref": 1}}]}}],
    "children": [{"name": "Lid", "components": [{"id": 3, "type": "Widget"}]}]}})");
  engine::ContentLibrary library(folder.root());
  library.attach(scene);
  engine::Prefab* crate = engine::Resources::of(scene).load("Props/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(library.loadPrefab("Props/Crate"), crate);  // loaded once

  GameObject& parent = scene.createObject("Shelf");
  // The shelf is raised to tell world from local coordinates: for the copy to stand at (1, 2, 3)
  // in the world, its local position must be (1, -8, 3).
  parent.transform().setPosition({0, 10, 0});
  GameObject& first = crate->instantiate(scene, engine::Vec3(1, 2, 3), engine::Quat(1, 0, 0, 0), &parent.transform());
  // Made without a pose or parent, so it keeps the position written in the prefab, (5, 5, 5).
  GameObject& second = crate->instantiate(scene);
  EXPECT_EQ(first.transform().parent(), &parent.transform());
  EXPECT_NEAR(glm::length(first.transform().position() - engine::Vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_EQ(second.transform().localPosition(), engine::Vec3(5, 5, 5));

  first.getComponent<Widget>()->Poke();
  Widget& firstLid = *first.transform().child(0).gameObject().getComponent<Widget>();
  Widget& secondLid = *second.transform().child(0).gameObject().getComponent<Widget>();
  EXPECT_EQ(firstLid.calls, (std::vector<std::string>{"SetFlag true", "SetBuddy Crate"}));
  // Had the copies shared one callback target, the poke of the first would have been recorded on
  // this lid as well.
  EXPECT_TRUE(secondLid.calls.empty());
  // The constant reference of the copy names the copy's own root.
  second.setName("Other crate");
  // SetBuddy reads the name when it is called, so the new name proves that the argument is the
  // second copy's root and not the first's.
  second.getComponent<Widget>()->Poke();
  EXPECT_EQ(secondLid.calls.back(), "SetBuddy Other crate");
}

TEST_F(Content, BadContentIsReportedWithFileAndPathAndOnlyTheBrokenObjectIsLeftOut) {
  // The file really exists just outside the library's folder, so refusing it must come from the
  // path check and not from a missing file.
  folder.write("outside-sibling.prefab.json", R"({"root": {}})");
  engine::ContentLibrary library(folder.root() / "inner");
  std::filesystem::create_directories(folder.root() / "inner");
  // Puts tally/a into the library for the case that hands an asset to a field wanting a Widget;
  // tally/zzz is left unknown.
  library.loadAssetText("t.assets.json", kAssets);
  struct Case {
    const char* name;
    const char* broken;    // the "Broken" object's JSON, beside a healthy "Good" object
    const char* path;      // where the error is
    const char* expected;  // a fragment of what it says
  };
  const Case cases[] = {
      {"unknown type", R"({"name": "Broken", "components": [{"type": "Wigdet"}]})", "/objects/0/components/0/type",
       "unknown type \"Wigdet\""},
      {"unknown field", R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"spede": 1}}]})",
       "/objects/0/components/0/fields/spede", "no editable field named \"spede\""},
      {"wrong value type", R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"count": "three"}}]})",
       "/objects/0/components/0/fields/count", "expected an integer"},
      {"integer out of range",
       R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"count": 3000000000}}]})",
       "/objects/0/components/0/fields/count", "expected an integer"},
      {"unknown method",
       R"({"name": "Broken", "components": [{"id": 9, "type": "Widget", "fields": {"onPoke": [{"target": {"ref": 9}, "method": "Explode"}]}}]})",
       "/objects/0/components/0/fields/onPoke/0/method", "no method named \"Explode\""},
      {"constant of the wrong kind",
       R"({"name": "Broken", "components": [{"id": 9, "type": "Widget", "fields": {"onPoke": [{"target": {"ref": 9}, "method": "SetFlag", "argument": "yes"}]}}]})",
       "/objects/0/components/0/fields/onPoke/0/method", "SetFlag takes a bool, not text"},
      {"dangling local reference",
       R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"buddy": {"ref": 77}}}]})",
       "/objects/0/components/0/fields/buddy/ref", "no object or component has the local id 77"},
      {"dangling asset reference",
       R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"tally": {"asset": "tally/zzz"}}}]})",
       "/objects/0/components/0/fields/tally/asset", "no asset has the id \"tally/zzz\""},
      {"reference of the wrong type",
       R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"buddy": {"asset": "tally/a"}}}]})",
       "/objects/0/components/0/fields/buddy", "expected a reference to a Widget"},
      {"path that leaves the content folder",
       R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"tally": {"prefab": "../outside-sibling"}}}]})",
       "/objects/0/components/0/fields/tally/prefab", "leaves the content folder"},
      {"unknown key", R"({"name": "Broken", "colour": "red"})", "/objects/0/colour", "unknown key"},
      {"duplicate local id", R"({"id": 5, "name": "Broken", "components": [{"id": 5, "type": "Widget"}]})",
       "/objects/0/id", "used twice"},
      // Finite in JSON, beyond the floats the game keeps.
      {"number beyond a float", R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"speed": 1e39}}]})",
       "/objects/0/components/0/fields/speed", "expected a finite number"},
      {"vector component beyond a float",
       R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"offset": [0, -4e38, 0]}}]})",
       "/objects/0/components/0/fields/offset", "expected a vector of three finite numbers"},
      {"position beyond a float", R"({"name": "Broken", "position": [3.5e38, 0, 0]})", "/objects/0/position",
       "expected a vector of three finite numbers"},
      {"list element of the wrong type",
       R"({"name": "Broken", "components": [{"type": "Widget", "fields": {"times": [1, "two"]}}]})",
       "/objects/0/components/0/fields/times/1", "expected a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    // The healthy object follows the broken one in the same text, so the error is at index 0 and
    // reading has to go on past it.
    const std::string text = std::string(R"({"objects": [)") + c.broken +
                             R"(, {"name": "Good", "components": [{"type": "Widget", "fields": {"count": 1}}]}]})";
    const auto roots = library.loadSceneText("bad.scene.json", text, scene);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "Good");
    EXPECT_EQ(roots[0]->getComponent<Widget>()->count, 1);
    // The colon after the path makes the match exact: an error reported deeper, at a longer path,
    // would not count.
    EXPECT_EQ(log.count(LogLevel::Error, std::string("Content error in bad.scene.json at ") + c.path + ": "), 1)
        << (log.lines().empty() ? std::string("no error") : log.lines().front().text);
    // Each broken object must give its error once, followed by one line saying that it is left
    // out.
    EXPECT_EQ(log.count(LogLevel::Error, c.expected), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "the object \"Broken\" is left out"), 1);
    // Empties the scene before the next case, which loads into it again.
    TearDown();
  }

  engine::LogCapture log;
  // Text that breaks off cannot be split into good and bad objects, so nothing is loaded and the
  // error is given at the root path.
  EXPECT_TRUE(library.loadSceneText("junk.scene.json", "{\"objects\": [", scene).empty());
  EXPECT_EQ(log.count(LogLevel::Error, "Content error in junk.scene.json at /: expected valid JSON"), 1);
  // Beyond a double: the whole file is refused, like any other invalid JSON.
  EXPECT_TRUE(
      library.loadSceneText("huge.scene.json", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", scene)
          .empty());
  EXPECT_EQ(log.count(LogLevel::Error, "Content error in huge.scene.json at /: expected valid JSON"), 1);
  // The same holds for a prefab: -1e999 does not fit a double, so no prefab comes back.
  EXPECT_EQ(library.loadPrefabText("Huge/Prefab", R"({"root": {"scale": [1, 1, -1e999]}})"), nullptr);
  EXPECT_EQ(library.loadPrefab("../outside-sibling"), nullptr);
  // Counts the "../outside-sibling" prefab alone, since this capture began after the cases above.
  EXPECT_EQ(log.count(LogLevel::Error, "leaves the content folder"), 1);
  EXPECT_EQ(library.loadPrefab("Nowhere/Nothing"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "no prefab at the Resources path \"Nowhere/Nothing\""), 1);
}

TEST_F(Content, ReferencesToContentThatFailedReadEmptyAndAreReported) {
  engine::ContentLibrary library(folder.root());
  engine::LogCapture log;
  // The text given as an amount makes "bad" fail, "good" then refers to it, and a second "good"
  // repeats the id. The first "good" stays, with an empty reference, and the repeat is reported.
  library.loadAssetText("t.assets.json", R"({"assets": [
    {"id": "bad", "type": "Tally", "fields": {"amount": "lots"}},
    {"id": "good", "type": "Tally", "fields": {"next": {"asset": "bad"}}},
    {"id": "good", "type": "Tally"}]})");
  ASSERT_NE(library.findAsset<Tally>("good"), nullptr);
  EXPECT_EQ(library.findAsset("bad"), nullptr);
  EXPECT_EQ(library.findAsset<Tally>("good")->next.get(), nullptr);
  EXPECT_EQ(
      log.count(LogLevel::Error, "/assets/1/fields/next/asset: refers to asset \"bad\", which could not be loaded"), 1);
  EXPECT_EQ(log.count(LogLevel::Error, "/assets/2/id: the asset id \"good\" is used twice"), 1);

  // 0.5 is not an integer, so "Broken" is left out together with its component 1. "Pointer" refers
  // to that component and to the failed asset, yet it is kept with both references empty. An id
  // that was never written, such as 77 in the test above, costs the referring object instead.
  const auto roots = library.loadSceneText("s.scene.json", R"({"objects": [
    {"name": "Broken", "components": [{"id": 1, "type": "Widget", "fields": {"count": 0.5}}]},
    {"name": "Pointer", "components": [{"type": "Widget", "fields": {"buddy": {"ref": 1}, "tally": {"asset": "bad"}}}]}]})",
                                           scene);
  ASSERT_EQ(roots.size(), 1u);
  Widget& pointer = *roots[0]->getComponent<Widget>();
  EXPECT_EQ(pointer.buddy.get(), nullptr);
  EXPECT_EQ(pointer.tally.get(), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error,
                      "/objects/1/components/0/fields/buddy: refers to a component of the object \"Broken\""),
            1);
  EXPECT_EQ(log.count(LogLevel::Error, "/objects/1/components/0/fields/tally/asset: refers to asset \"bad\""), 1);
}

TEST(ContentPath, PathsStayInsideTheContentFolder) {
  ContentFolder folder("paths");
  folder.write("Tracks/Track 1.prefab.json", "{}");
  // This link leads out of the folder without any ".." in the path, so checking the text alone
  // would let it through. Removing the folder later deletes the link and not what it points to.
  std::filesystem::create_directory_symlink("/tmp", folder.root() / "escape");
  struct Case {
    const char* path;
    bool inside;
  };
  // "Tracks/../Tracks/x" would end up inside and is refused all the same, and backslashes count as
  // separators in the last case. "Tracks//x" passes although no such file exists: resolving a path
  // does not require its target to be there.
  const Case cases[] = {{"Tracks/Track 1.prefab.json", true},
                        {"Tracks/../Tracks/x", false},
                        {"../x", false},
                        {"/etc/passwd", false},
                        {"", false},
                        {"escape/x", false},
                        {"Tracks//x", true},
                        {"a\\..\\..\\x", false}};
  for (const Case& c : cases)
    EXPECT_EQ(engine::resolveContentPath(folder.root(), c.path).has_value(), c.inside) << c.path;
}

TEST_F(Content, AResourcesPathIsLookedUpFromTheFolderThenFromItsPrefabsFolder) {
  // Track 2 lies only under prefabs and Track 3 in both places. Each root's name tells which file
  // was read, so Track 3 has to come out as "At the top".
  folder.write("prefabs/Tracks/Track 2.prefab.json", R"({"root": {"name": "Under prefabs"}})");
  folder.write("Tracks/Track 3.prefab.json", R"({"root": {"name": "At the top"}})");
  folder.write("prefabs/Tracks/Track 3.prefab.json", R"({"root": {"name": "Shadowed"}})");
  engine::ContentLibrary library(folder.root());
  engine::LogCapture log;
  engine::Prefab* two = library.loadPrefab("Tracks/Track 2");
  engine::Prefab* three = library.loadPrefab("Tracks/Track 3");
  ASSERT_NE(two, nullptr);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(two->instantiate(scene).name(), "Under prefabs");
  EXPECT_EQ(three->instantiate(scene).name(), "At the top");
  // The file is given relative to the content folder, with the prefabs part that the Resources
  // path leaves out.
  EXPECT_EQ(library.prefabFileFor("Tracks/Track 2"), std::optional<std::string>("prefabs/Tracks/Track 2.prefab.json"));
  EXPECT_EQ(library.loadPrefab("Tracks/Track 4"), nullptr);
  // When neither place has the prefab, the error names the file under prefabs, the last one looked
  // for.
  EXPECT_EQ(log.count(engine::LogLevel::Error, "prefabs/Tracks/Track 4.prefab.json"), 1);
  EXPECT_EQ(library.loadPrefab("../Tracks/Track 2"), nullptr);
}

TEST(JsonNesting, CountsBracketsOutsideStringsOnly) {
  struct Case {
    std::string text;
    int maxDepth;
    bool within;
  };
  // In the second text the brackets open to depth 1, 2, 3 and 4, so a limit of 4 passes and 3 does
  // not. After the escaped backslash the quote does end the string; the two list brackets then
  // reach depth 2, over the limit of 1. The last two rows fix the edge: a depth equal to the limit
  // is within it.
  const Case cases[] = {
      {"", 0, true},
      {R"({"a": [1, {"b": []}]})", 4, true},
      {R"({"a": [1, {"b": []}]})", 3, false},
      {R"({"a": "[[[{{{"})", 1, true},                         // brackets inside a string
      {R"({"a": "say \"[[[\" twice"})", 1, true},              // escaped quotes do not end the string
      {R"({"a": "ends in a backslash \\"}, [[]])", 1, false},  // the string ends: the list counts
      {R"(["unclosed [[[)", 1, true},  // an unfinished string holds the rest (the parser refuses it)
      {std::string(129, '[') + std::string(129, ']'), 128, false},
      {std::string(128, '[') + std::string(128, ']'), 128, true},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::nestingWithin(c.text, c.maxDepth), c.within) << c.text;
}
