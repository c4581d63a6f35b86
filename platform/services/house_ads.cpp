/*
 * Turns JSON text into house-ad settings, checking the type of the fields it knows and the range
 * of the numbers. Each JSON object is wrapped in a Reader that knows its path in the document, and
 * nested objects get Readers of their own. The first bad field throws a BadField, which
 * parseHouseAds catches and turns into the error text. Keys that nobody asks for are ignored.
 * loadHouseAds puts the file reading in front of the same parser.
 */
#include "platform/services/house_ads.h"

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/files/checked_file.h"

namespace engine {

namespace {

using nlohmann::json;

// A bad field: thrown inside the reader only, turned into the error text at its boundary.
struct BadField {
  std::string path;
  std::string expected;
};

// Typed access to one JSON object. A field that is absent leaves the output argument as it was,
// which is how defaults survive. The object is held by reference, so the parsed document must
// outlive the Reader.
class Reader {
 public:
  Reader(const json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) throw BadField{path_, "an object"};
  }
  // An explicit JSON null counts as present, so it fails the type checks instead of keeping the
  // default.
  const json* field(const char* name) const {
    const auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
  }
  // "creatives[0]" and "picture" give "creatives[0].picture"; the root has an empty path, so its
  // fields get no leading dot.
  std::string at(const char* name) const { return path_.empty() ? name : path_ + "." + name; }

  void number(const char* name, double& out, double lo, double hi) const {
    if (const json* v = field(name)) {
      // The type test has to come first: get<double>() on a text would throw the JSON library's
      // own exception, which parseHouseAds does not catch. Both bounds are allowed values.
      if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi) {
        throw BadField{at(name), "a number from " + trim(lo) + " to " + trim(hi)};
      }
      out = v->get<double>();
    }
  }
  void number(const char* name, float& out, double lo, double hi) const {
    // Starts from the current value, so an absent field writes back the same number.
    double d = out;
    number(name, d, lo, hi);
    out = static_cast<float>(d);
  }
  void integer(const char* name, int& out, int lo, int hi) const {
    if (const json* v = field(name)) {
      // Compared as long long, so 3000000000 is rejected by the range instead of being squeezed
      // into an int first. 2.0 is refused too, as it is not stored as an integer.
      if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
        throw BadField{at(name), "an integer from " + std::to_string(lo) + " to " + std::to_string(hi)};
      }
      out = v->get<int>();
    }
  }
  void text(const char* name, std::string& out) const {
    if (const json* v = field(name)) {
      if (!v->is_string()) throw BadField{at(name), "a text"};
      out = v->get<std::string>();
    }
  }
  void flag(const char* name, bool& out) const {
    if (const json* v = field(name)) {
      if (!v->is_boolean()) throw BadField{at(name), "true or false"};
      out = v->get<bool>();
    }
  }
  void colour(const char* name, Rgb& out) const {
    if (const json* v = field(name)) {
      bool ok = v->is_array() && v->size() == 3;
      // All three channels are checked before the first is written, so a bad colour never leaves
      // out half changed.
      for (std::size_t i = 0; ok && i < 3; ++i) {
        ok = (*v)[i].is_number() && (*v)[i].get<double>() >= 0.0 && (*v)[i].get<double>() <= 1.0;
      }
      if (!ok) throw BadField{at(name), "an array of 3 numbers from 0 to 1"};
      for (std::size_t i = 0; i < 3; ++i) out[i] = (*v)[i].get<float>();
    }
  }

 private:
  static std::string trim(double v) {
    std::ostringstream s;
    // Stream output keeps the messages short: 600.0 prints as "600", where std::to_string would
    // give "600.000000".
    s << v;
    return s.str();
  }
  const json& object_;
  std::string path_;
};

void readBehaviour(const json& node, HouseAdsBehaviour& b) {
  const Reader r(node, "behaviour");
  r.number("initLatencySeconds", b.initLatencySeconds, 0.0, 600.0);
  r.text("initFailure", b.initFailure);
  r.number("loadLatencySeconds", b.loadLatencySeconds, 0.0, 600.0);
  r.number("fillRate", b.fillRate, 0.0, 1.0);
  r.text("loadFailure", b.loadFailure);
  r.text("showFailure", b.showFailure);
  r.number("closeButtonDelaySeconds", b.closeButtonDelaySeconds, 0.0, 60.0);
  r.flag("impressionData", b.impressionData);
  // The mask makes the current seed fit a non-negative int, the type that integer() works on.
  int seed = static_cast<int>(b.seed & 0x7fffffff);
  r.integer("seed", seed, 0, 0x7fffffff);
  b.seed = static_cast<unsigned>(seed);
  // The upper bounds equal the renderer's own limit, so an accepted size is not clamped later.
  r.integer("pictureWidth", b.pictureWidth, 1, 4096);
  r.integer("pictureHeight", b.pictureHeight, 1, 4096);
}

HouseAdCreative readCreative(const json& node, const std::string& path) {
  const Reader r(node, path);
  HouseAdCreative c;
  r.text("id", c.id);
  r.text("headline", c.headline);
  r.text("callToAction", c.callToAction);
  // Catches a missing id as well as an empty one, since c.id starts empty.
  if (c.id.empty()) throw BadField{r.at("id"), "a non-empty text"};
  if (const json* picture = r.field("picture")) {
    const Reader p(*picture, r.at("picture"));
    CreativePictureParams& pic = c.picture;
    p.colour("top", pic.top);
    p.colour("bottom", pic.bottom);
    if (const json* stripes = p.field("stripes")) {
      const Reader s(*stripes, p.at("stripes"));
      // The presence of the object switches the stripes on, so "stripes": {} draws them with the
      // default values. The disc works the same way.
      pic.stripes = true;
      s.colour("colour", pic.stripeColour);
      s.number("opacity", pic.stripeOpacity, 0.0, 1.0);
      s.number("period", pic.stripePeriod, 0.01, 1.0);
      s.number("angle", pic.stripeAngle, -360.0, 360.0);
    }
    if (const json* disc = p.field("disc")) {
      const Reader d(*disc, p.at("disc"));
      pic.disc = true;
      d.colour("colour", pic.discColour);
      // The centre may lie outside the picture, so that an edge can cut the disc.
      d.number("x", pic.discX, -1.0, 2.0);
      d.number("y", pic.discY, -1.0, 2.0);
      d.number("radius", pic.discRadius, 0.0, 2.0);
    }
  }
  return c;
}

}  // namespace

bool parseHouseAds(std::string_view text, HouseAdsSettings& out, std::string& error) {
  // The last argument turns parse exceptions off; bad text gives a discarded value instead.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  // Fields are read into a copy that replaces out only at the end, so an error in a later creative
  // cannot leave earlier ones behind.
  HouseAdsSettings result = out;
  try {
    const Reader root(document, "");
    if (const json* behaviour = root.field("behaviour")) readBehaviour(*behaviour, result.behaviour);
    if (const json* creatives = root.field("creatives")) {
      if (!creatives->is_array()) throw BadField{"creatives", "an array"};
      // A given list replaces the old creatives rather than adding to them; an empty array leaves
      // none.
      result.creatives.clear();
      for (std::size_t i = 0; i < creatives->size(); ++i) {
        result.creatives.push_back(readCreative((*creatives)[i], "creatives[" + std::to_string(i) + "]"));
      }
    }
  } catch (const BadField& bad) {
    error = (bad.path.empty() ? std::string("the document") : bad.path) + ": expected " + bad.expected;
    return false;
  }
  out = std::move(result);
  return true;
}

bool loadHouseAds(const std::string& path, HouseAdsSettings& out, std::string& error) {
  const std::filesystem::path file(path);
  const FileRead read = readCheckedFile(file.parent_path(), file.filename().string(), kMaxHouseAdsBytes);
  if (!read.ok) {
    error = read.error;
    return false;
  }
  if (!parseHouseAds(read.bytes, out, error)) {
    // The parser knows only the path inside the document, so the file path is put in front here.
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace engine
