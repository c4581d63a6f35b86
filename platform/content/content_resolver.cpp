/*
 * Turns one JSON reference into a ResolvedRef by checking its shape and dispatching on its single
 * key. Asset and prefab ids go to the AssetSource, local ids to the virtual local(), which a
 * subclass overrides for files that hold objects. Problems leave through failed() or notBuilt(),
 * which use the mode to decide whether to report, so a file can be walked several times without
 * repeating a message.
 */
#include "platform/content/content_resolver.h"

namespace engine {

using nlohmann::json;

ResolvedRef ContentResolver::failed(const JsonPath& path, std::string message) {
  // Check mode reports; later passes only run over content that passed it.
  if (errors_ && mode_ == ResolveMode::Check) errors_->report(file_, path.str(), std::move(message));
  ResolvedRef r;
  r.status = ResolvedRef::Status::Failed;
  return r;
}

ResolvedRef ContentResolver::notBuilt(const JsonPath& path, const std::string& what) {
  if (errors_ && mode_ == ResolveMode::Report) {
    errors_->report(file_, path.str(),
                    "refers to " + what + ", which could not be loaded; the reference is left empty");
  }
  ResolvedRef r;
  r.status = ResolvedRef::Status::NotBuilt;
  return r;
}

ResolvedRef ContentResolver::local(long long, const JsonPath& path) {
  return failed(path.key("ref"), "an asset cannot refer to objects of a scene or prefab; expected {\"asset\": id}");
}

ResolvedRef ContentResolver::resolve(const json& value, const JsonPath& path) {
  // Null is a valid, empty reference: it yields a default ResolvedRef and no message.
  if (value.is_null()) return {};
  if (!value.is_object() || value.size() != 1) {
    return failed(
        path, "expected a reference: null, {\"ref\": local id}, {\"asset\": \"id\"} or {\"prefab\": \"path\"}, got " +
                  describeJson(value));
  }
  // The size check above leaves exactly one entry, so begin() is the whole reference.
  const auto first = value.begin();
  const std::string& key = first.key();
  const json& target = first.value();
  if (key == "ref") {
    if (!target.is_number_integer() && !target.is_number_unsigned()) {
      return failed(path.key("ref"), "expected a local id (an integer), got " + describeJson(target));
    }
    // Larger values would change in the conversion to long long: 9223372036854775808 would come
    // out negative and could match another object's id.
    if (target.is_number_unsigned() && target.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return failed(path.key("ref"), "no object or component with local id " + target.dump() + " in this file");
    }
    return local(target.get<long long>(), path);
  }
  if (key == "asset" || key == "prefab") {
    if (!target.is_string())
      return failed(path.key(key), "expected " + key + " id as text, got " + describeJson(target));
    const std::string& id = target.get_ref<const std::string&>();
    AssetSource::Lookup found = key == "asset" ? assets_.lookupAsset(id) : assets_.lookupPrefab(id);
    if (found.ref.status == ResolvedRef::Status::Failed) return failed(path.key(key), found.problem);
    if (found.ref.status == ResolvedRef::Status::NotBuilt) return notBuilt(path.key(key), key + " \"" + id + "\"");
    return found.ref;
  }
  return failed(path.key(key), "unknown reference kind \"" + key + "\" (expected ref, asset or prefab)");
}

}  // namespace engine
