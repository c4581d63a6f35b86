// A component that writes every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/core/core.h"

struct Journal {
  std::vector<std::string> entries;
  void add(const std::string& e) { entries.push_back(e); }
  bool has(const std::string& e) const {
    for (const auto& x : entries)
      if (x == e) return true;
    return false;
  }
};

// Hooks write "label.hook" strings, such as "a.fixed", which tests compare with exact sequences.
class Recorder : public engine::Component {
 public:
  Recorder() = default;
  // Only the address of the journal is kept, so the journal must outlive every hook call. In a
  // test, declare it before the scene, which is then destroyed first.
  Recorder(Journal& journal, std::string label, int order = 0) : journal_(&journal), label_(std::move(label)) {
    setExecutionOrder(order);
  }
  void awake() override { log("awake"); }
  void onEnable() override { log("enable"); }
  void start() override { log("start"); }
  void fixedUpdate() override { log("fixed"); }
  void update() override { log("update"); }
  void lateUpdate() override { log("late"); }
  void onDisable() override { log("disable"); }
  void onDestroy() override { log("destroy"); }
  void Ping() { log("ping"); }

  const std::string& label() const { return label_; }

 private:
  void log(const char* what) {
    // A default-constructed recorder has no journal, and its hooks then do nothing.
    if (journal_) journal_->add(label_ + "." + what);
  }
  Journal* journal_ = nullptr;
  std::string label_;
};

// Needed before Ping can be called by name, as delayed calls do.
inline void registerRecorder() {
  engine::TypeRegistry::global().add<Recorder>("Recorder").method("Ping", &Recorder::Ping);
}

// Entries of the journal that end with `suffix`, in order.
inline std::vector<std::string> only(const Journal& j, const std::string& suffix) {
  std::vector<std::string> out;
  // The size test comes first because the unsigned subtraction would wrap for an entry shorter
  // than the suffix. For "a.fixed" and ".fixed" the comparison starts at 7 - 6 = 1.
  for (const auto& e : j.entries)
    if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
  return out;
}
