// Small registered types and a temporary content folder for the content loader's tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content_library.h"
#include "platform/content/content_types.h"
#include "platform/core/callback_list.h"
#include "platform/core/core.h"

// A plain record without identity of its own: content writes it in place, as an object inside the
// field that holds it.
struct Gauge {
  float low = 0.0f;  // (m)
  engine::Ref<engine::Object> source;
};

// An asset that can point to another of its kind, which lets the tests link assets within a file
// and across files.
class Tally : public engine::Asset {
 public:
  float amount = 0.0f;
  engine::Ref<Tally> next;
  // Not registered as a field, so content cannot set it; it only counts the onEnable() calls.
  int enables = 0;
  void onEnable() override { ++enables; }
};

// A component with one field of every kind, and methods of every argument kind.
class Widget : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string label;
  engine::Vec3 offset{0.0f};
  engine::Ref<Widget> buddy;
  engine::Ref<engine::GameObject> holder;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<Tally> tally;
  std::vector<float> times;
  std::vector<engine::Ref<Widget>> crew;
  Gauge gauge;
  engine::CallbackList onPoke;

  // Each method except Fail adds its name and argument here, so a test can read which calls
  // arrived and in what order.
  std::vector<std::string> calls;
  void Poke() {
    // Recorded before the list runs, so this entry stands ahead of those made by the calls it sets
    // off.
    calls.push_back("Poke");
    onPoke.invoke();
  }
  void SetFlag(bool b) { calls.push_back(b ? "SetFlag true" : "SetFlag false"); }
  void SetCount(int i) { calls.push_back("SetCount " + std::to_string(i)); }
  // std::to_string writes six decimals: 1.25 is recorded as "SetSpeed 1.250000".
  void SetSpeed(float f) { calls.push_back("SetSpeed " + std::to_string(f)); }
  void SetLabel(const std::string& s) { calls.push_back("SetLabel " + s); }
  void SetBuddy(engine::Ref<engine::Object> o) { calls.push_back("SetBuddy " + (o ? o->name() : std::string("none"))); }
  // Throws without recording anything, so it shows up in the log and not in the calls.
  void Fail() { throw engine::MissingReferenceError("nothing there"); }
};

// The registry is global and this runs again for every Content test, so registering the same names
// repeatedly has to work. Content can use only the names given here; a new Widget field needs its
// line below as well.
inline void registerContentTestTypes() {
  auto& r = engine::TypeRegistry::global();
  engine::registerContentTypes(r);
  r.addRecord<Gauge>("Gauge").field("low", &Gauge::low).field("source", &Gauge::source);
  r.add<Tally>("Tally").field("amount", &Tally::amount).field("next", &Tally::next);
  r.add<Widget>("Widget")
      .field("flag", &Widget::flag)
      .field("count", &Widget::count)
      .field("speed", &Widget::speed)
      .field("label", &Widget::label)
      .field("offset", &Widget::offset)
      .field("buddy", &Widget::buddy)
      .field("holder", &Widget::holder)
      .field("anchor", &Widget::anchor)
      .field("tally", &Widget::tally)
      .field("times", &Widget::times)
      .field("crew", &Widget::crew)
      .field("gauge", &Widget::gauge)
      .field("onPoke", &Widget::onPoke)
      .method("Poke", &Widget::Poke)
      .method("SetFlag", &Widget::SetFlag)
      .method("SetCount", &Widget::SetCount)
      .method("SetSpeed", &Widget::SetSpeed)
      .method("SetLabel", &Widget::SetLabel)
      .method("SetBuddy", &Widget::SetBuddy)
      .method("Fail", &Widget::Fail);
}

// A fresh folder under the system's temporary directory, removed afterwards.
class ContentFolder {
 public:
  // The process id keeps test processes running side by side apart, and whatever an earlier run
  // left under the same name is deleted first.
  explicit ContentFolder(const std::string& name)
      : root_(std::filesystem::temp_directory_path() / ("bk_content_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~ContentFolder() { std::filesystem::remove_all(root_); }
  void write(const std::string& relative, const std::string& text) const {
    const auto path = root_ / relative;
    // An ofstream does not create missing folders, so they are made first. The unnamed stream
    // below closes at the end of its statement, which puts the text on disk before write()
    // returns.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};
