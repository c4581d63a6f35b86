/*
 * Compiles a scene or prefab document into a flat table of object entries, from which live objects
 * can then be built repeatedly. compile() first reads the shape of the whole tree, then checks
 * component fields, settles which objects can be built, and walks the fields again to report
 * references to those left out. build() creates the objects and components before it fills their
 * fields, so references may point forwards or in circles. The entries, the local ids and the Built
 * tables share the same object and component indexes, which is what ties the passes together.
 */
#include "platform/content/object_document.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

using nlohmann::json;

namespace {
// Roots have depth 0, so depth 64 is still accepted and 65 is refused. This bounds the recursion
// in readObject() and, since a refused object gets no children, in visitTree() and buildObject()
// too.
constexpr int kMaxHierarchyDepth = 64;
}

// The live results of one build() call, indexed like objects_ and each entry's component list. A
// null object means that entry was not built.
struct ObjectDocument::Built {
  std::vector<GameObject*> objects;
  std::vector<std::vector<Component*>> components;
};

// Local ids of this file, on top of the asset and prefab references every file may use.
class ObjectDocument::Resolver : public ContentResolver {
 public:
  Resolver(const ObjectDocument& doc, ContentErrors* errors, ResolveMode mode, const Built* built)
      : ContentResolver(doc.assets_, doc.file_, errors, mode), doc_(doc), built_(built) {}

 protected:
  // Check and Report answer with type information from the entries, because no live object exists
  // yet; Build answers with the live pointer. A component index below zero stands for the object
  // itself.
  ResolvedRef local(long long id, const JsonPath& path) override {
    const auto it = doc_.ids_.find(id);
    if (it == doc_.ids_.end()) {
      return failed(path.key("ref"), "no object or component has the local id " + std::to_string(id) + " in this file");
    }
    const LocalId target = it->second;
    const ObjectEntry& object = doc_.objects_[static_cast<std::size_t>(target.object)];
    const std::string what = (target.component < 0 ? "the object \"" : "a component of the object \"") + object.name +
                             "\" (local id " + std::to_string(id) + ")";
    ResolvedRef found;
    found.status = ResolvedRef::Status::Found;
    switch (mode()) {
      case ResolveMode::Check:
        // Already known to be unbuildable from its own shape; the referrer is not at fault.
        if (object.broken) return notBuilt(path, what);
        break;
      // buildable_ also takes broken ancestors into account, so a target that passed Check can
      // still be refused here, and this is the pass that tells the referrer.
      case ResolveMode::Report:
        if (!doc_.buildable_[static_cast<std::size_t>(target.object)]) return notBuilt(path, what);
        break;
      case ResolveMode::Build: {
        // build() creates its objects before it reads any field, so null means the target was left
        // out, not that it comes later.
        GameObject* go = built_->objects[static_cast<std::size_t>(target.object)];
        if (!go) return notBuilt(path, what);
        found.object = target.component < 0 ? static_cast<Object*>(go)
                                            : built_->components[static_cast<std::size_t>(target.object)]
                                                                [static_cast<std::size_t>(target.component)];
        return found;
      }
    }
    if (target.component < 0) {
      found.isGameObject = true;
      // Points into the entry itself, which stays in place because objects_ stops growing before
      // the first field walk.
      found.objectComponents = &object.componentTypes;
    } else {
      // The type cannot be null here: a component without one makes its object broken, and both
      // modes have already returned for such an object.
      found.type = object.components[static_cast<std::size_t>(target.component)].type;
    }
    return found;
  }

 private:
  const ObjectDocument& doc_;
  const Built* built_;
};

// Visits a parent before its children and extends the JSON path in step, so the second child of a
// scene's first object is reported at objects, 0, children, 1.
template <class Visit>
void ObjectDocument::visitTree(int index, const JsonPath& path, Visit& visit) const {
  visit(index, path);
  const ObjectEntry& entry = objects_[static_cast<std::size_t>(index)];
  const JsonPath children = path.key("children");
  for (std::size_t i = 0; i < entry.children.size(); ++i) visitTree(entry.children[i], children.index(i), visit);
}

template <class Visit>
void ObjectDocument::forEachObject(Visit&& visit) const {
  const JsonPath top;
  if (kind_ == Kind::Prefab) {
    if (!roots_.empty()) visitTree(roots_.front(), top.key("root"), visit);
    return;
  }
  const JsonPath list = top.key("objects");
  for (std::size_t i = 0; i < roots_.size(); ++i) visitTree(roots_[i], list.index(i), visit);
}

// Returns nullptr when the top level is unusable or when there are roots but none can be built; a
// scene with an empty list still compiles. Other errors are reported and cost only the objects
// they affect.
std::shared_ptr<const ObjectDocument> ObjectDocument::compile(json document, std::string file, Kind kind,
                                                              const TypeRegistry& registry, AssetSource& assets,
                                                              ContentErrors& errors) {
  // The JSON moves into the document before anything is read, because the entries keep raw
  // pointers to its nodes. From here on `document` is moved from and only `top` may be used.
  std::shared_ptr<ObjectDocument> doc(new ObjectDocument(std::move(document), std::move(file), kind, registry, assets));
  const json& top = doc->document_;
  const JsonPath topPath;
  const char* rootKey = kind == Kind::Scene ? "objects" : "root";
  if (!top.is_object()) {
    errors.report(doc->file_, topPath.str(),
                  std::string("expected an object with \"") + rootKey + "\", got " + describeJson(top));
    return nullptr;
  }
  for (auto it = top.begin(); it != top.end(); ++it) {
    if (it.key() != rootKey) {
      errors.report(doc->file_, topPath.key(it.key()).str(),
                    "unknown key (a " + std::string(kind == Kind::Scene ? "scene" : "prefab") + " file holds \"" +
                        rootKey + "\")");
    }
  }
  const auto roots = top.find(rootKey);
  if (roots == top.end()) {
    errors.report(doc->file_, topPath.str(), std::string("expected the key \"") + rootKey + "\"");
    return nullptr;
  }
  if (kind == Kind::Scene) {
    if (!roots->is_array()) {
      errors.report(doc->file_, topPath.key(rootKey).str(), "expected a list of objects, got " + describeJson(*roots));
      return nullptr;
    }
    for (std::size_t i = 0; i < roots->size(); ++i) {
      doc->roots_.push_back(doc->readObject((*roots)[i], -1, 0, topPath.key(rootKey).index(i), errors));
    }
  } else {
    doc->roots_.push_back(doc->readObject(*roots, -1, 0, topPath.key(rootKey), errors));
  }

  // Values are checked once every local id of the file is known.
  doc->forEachObject([&](int index, const JsonPath& path) {
    ObjectEntry& entry = doc->objects_[static_cast<std::size_t>(index)];
    // Objects whose shape was already bad are skipped. The flag changes while the pass runs, so a
    // later referrer may see a target as broken that an earlier one saw as whole; the Report walk
    // settles both cases.
    if (!entry.broken && !doc->walkFields(index, path, ResolveMode::Check, &errors, nullptr)) entry.broken = true;
  });
  // Children follow their parents in the table, so one pass settles what can be built.
  doc->buildable_.resize(doc->objects_.size());
  for (std::size_t i = 0; i < doc->objects_.size(); ++i) {
    const ObjectEntry& entry = doc->objects_[i];
    // With a sound root 0, a broken child 1 and a sound grandchild 2 under it, the table becomes
    // true, false, false.
    doc->buildable_[i] = !entry.broken && (entry.parent < 0 || doc->buildable_[static_cast<std::size_t>(entry.parent)]);
  }
  doc->forEachObject([&](int index, const JsonPath& path) {
    const ObjectEntry& entry = doc->objects_[static_cast<std::size_t>(index)];
    // Names only the topmost broken object of a branch; anything below it is covered by that
    // message.
    if (entry.broken && (entry.parent < 0 || doc->buildable_[static_cast<std::size_t>(entry.parent)])) {
      errors.report(doc->file_, path.str(),
                    "the object \"" + entry.name + "\" is left out, with its children, because of the errors above");
    }
    // The result is ignored on purpose of the rule that a reference to something left out reads
    // empty: the referrer itself is still built.
    if (doc->buildable_[static_cast<std::size_t>(index)])
      doc->walkFields(index, path, ResolveMode::Report, &errors, nullptr);
  });
  if (doc->buildableRootCount() == 0 && !doc->roots_.empty()) return nullptr;
  return doc;
}

// Appends an entry before looking at the node and returns its index even when the node is invalid,
// so parents always precede their children in the table. Failure shows only in the entry's broken
// flag.
int ObjectDocument::readObject(const json& node, int parent, int depth, const JsonPath& path, ContentErrors& errors) {
  const int index = static_cast<int>(objects_.size());
  objects_.emplace_back();
  objects_.back().parent = parent;
  objects_.back().node = &node;
  // Marks the object broken without stopping the read, so one load can report several mistakes in
  // the same object.
  auto fail = [&](const JsonPath& at, std::string message) {
    errors.report(file_, at.str(), std::move(message));
    objects_[static_cast<std::size_t>(index)].broken = true;
  };
  if (!node.is_object()) {
    fail(path, "expected an object, got " + describeJson(node));
    return index;
  }
  if (depth > kMaxHierarchyDepth) {
    fail(path, "the hierarchy is nested deeper than " + std::to_string(kMaxHierarchyDepth) + " objects");
    return index;
  }
  // This reader is used only for flags and vectors, which hold no references, so a resolver that
  // answers empty is enough.
  class NoReferences : public ReferenceResolver {
    ResolvedRef resolve(const json&, const JsonPath&) override { return {}; }
  } none;
  ValueReader reader(registry_, file_, &errors, none);
  static const ValueType vec3 = describeValue<Vec3>();

  // Objects and components share one set of ids, so an object and a component with the same number
  // clash. The first holder keeps the id, and the object that repeats it becomes broken.
  auto readId = [&](const json& value, const JsonPath& at, LocalId id) {
    if (!value.is_number_integer() && !value.is_number_unsigned())
      return fail(at, "expected a local id (an integer), got " + describeJson(value));
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return fail(at, "expected a local id that fits in 64 bits");
    }
    if (!ids_.emplace(value.get<long long>(), id).second)
      fail(at, "the local id " + value.dump() + " is used twice in this file");
  };

  const json* children = nullptr;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    const json& value = it.value();
    const JsonPath at = path.key(key);
    // Entries may move while this object is read (children are appended), so they are re-read.
    auto entry = [&]() -> ObjectEntry& { return objects_[static_cast<std::size_t>(index)]; };
    if (key == "id") {
      readId(value, at, LocalId{index, -1});
    } else if (key == "name" || key == "tag") {
      if (!value.is_string()) {
        fail(at, "expected text, got " + describeJson(value));
      } else {
        (key == "name" ? entry().name : entry().tag) = value.get<std::string>();
      }
    } else if (key == "active") {
      if (!reader.read(value, describeValue<bool>(), &entry().active, at)) entry().broken = true;
    } else if (key == "position" || key == "rotation" || key == "scale") {
      Vec3& slot = key == "position" ? entry().position : key == "rotation" ? entry().eulerDegrees : entry().scale;
      if (!reader.read(value, vec3, &slot, at)) entry().broken = true;
    } else if (key == "components") {
      if (!value.is_array()) {
        fail(at, "expected a list of components, got " + describeJson(value));
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        const json& c = value[i];
        const JsonPath cp = at.index(i);
        if (!c.is_object()) {
          fail(cp, "expected a component object, got " + describeJson(c));
          continue;
        }
        ComponentEntry component;
        component.node = &c;
        // The slot this component will take when it is pushed below. Its id is recorded with this
        // index before the push, so each component object read here must end up in the list, even
        // a bad one.
        const int componentIndex = static_cast<int>(entry().components.size());
        bool ok = true;
        for (auto ci = c.begin(); ci != c.end(); ++ci) {
          const JsonPath cat = cp.key(ci.key());
          if (ci.key() == "type") {
            const TypeInfo* type = ci->is_string() ? registry_.find(ci->get<std::string>()) : nullptr;
            if (!ci->is_string()) {
              fail(cat, "expected a component type name, got " + describeJson(*ci));
              ok = false;
            } else if (!type) {
              fail(cat, "unknown type \"" + ci->get<std::string>() + "\"");
              // buildObject() calls the factory and casts its result to Component without
              // checking, so both conditions must hold here. Transform is refused because an
              // object already has its own, set from position, rotation and scale.
              ok = false;
            } else if (!type->isComponent || !type->factory || type->type == std::type_index(typeid(Transform))) {
              fail(cat, "\"" + type->name + "\" is not a component type that content can add");
              ok = false;
            } else {
              component.type = type;
            }
          } else if (ci.key() == "id") {
            readId(*ci, cat, LocalId{index, componentIndex});
          } else if (ci.key() == "enabled") {
            if (!reader.read(*ci, describeValue<bool>(), &component.enabled, cat)) ok = false;
          } else if (ci.key() != "fields") {
            fail(cat, "unknown key in a component (expected type, id, enabled, fields)");
            ok = false;
          }
        }
        if (ok && !component.type) {
          fail(cp, "expected the component's \"type\"");
          ok = false;
        }
        if (!ok) {
          entry().broken = true;
          // Keeps the id table consistent: the slot exists, but its object is never built.
          component.type = nullptr;
        }
        entry().components.push_back(component);
        if (component.type) entry().componentTypes.push_back(component.type);
      }
    } else if (key == "children") {
      if (!value.is_array()) {
        fail(at, "expected a list of objects, got " + describeJson(value));
      } else {
        children = &value;
      }
    } else {
      fail(
          at,
          "unknown key in an object (expected id, name, tag, active, position, rotation, scale, components, children)");
    }
  }
  // Children wait until the loop is done, so an object's own ids and errors come before those of
  // its descendants whatever the order of the keys.
  if (children) {
    const JsonPath at = path.key("children");
    for (std::size_t i = 0; i < children->size(); ++i) {
      const int child = readObject((*children)[i], index, depth + 1, at.index(i), errors);
      objects_[static_cast<std::size_t>(index)].children.push_back(child);
    }
  }
  return index;
}

// Runs the same field reading for all three modes. Without `built` there is no owner and the
// values are only checked; with it they go into the live components. A component with no "fields"
// key is passed over.
bool ObjectDocument::walkFields(int index, const JsonPath& path, ResolveMode mode, ContentErrors* errors,
                                Built* built) const {
  const ObjectEntry& entry = objects_[static_cast<std::size_t>(index)];
  Resolver resolver(*this, errors, mode, built);
  ValueReader reader(registry_, file_, errors, resolver);
  bool ok = true;
  const JsonPath list = path.key("components");
  for (std::size_t i = 0; i < entry.components.size(); ++i) {
    const ComponentEntry& component = entry.components[i];
    if (!component.type) continue;
    const auto fields = component.node->find("fields");
    if (fields == component.node->end()) continue;
    Object* owner = built ? built->components[static_cast<std::size_t>(index)][i] : nullptr;
    // readFields() stands before `&& ok` so that it still runs, and reports, after an earlier
    // component has failed.
    ok = reader.readFields(*fields, *component.type, owner, list.index(i).key("fields")) && ok;
  }
  return ok;
}

int ObjectDocument::buildableRootCount() const {
  int count = 0;
  for (int root : roots_) count += buildable_[static_cast<std::size_t>(root)] ? 1 : 0;
  return count;
}

// The caller must have checked that the entry is buildable. Creates the object, its components and
// then its buildable children, recording each in `built`; field values and the inactive state are
// left to build().
GameObject* ObjectDocument::buildObject(int index, Scene& scene, Transform* parent, Built& built) const {
  const ObjectEntry& entry = objects_[static_cast<std::size_t>(index)];
  GameObject& object = scene.createObject(entry.name, parent);
  object.setTag(entry.tag);
  Transform& t = object.transform();
  t.setLocalPosition(entry.position);
  t.setLocalEulerAngles(entry.eulerDegrees);
  t.setLocalScale(entry.scale);
  built.objects[static_cast<std::size_t>(index)] = &object;
  auto& components = built.components[static_cast<std::size_t>(index)];
  components.reserve(entry.components.size());
  for (const ComponentEntry& c : entry.components) {
    std::unique_ptr<Object> made = c.type->factory();
    // Ownership passes from the Object pointer to a Component pointer. The downcast relies on
    // readObject() having accepted only component types.
    std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
    Component& attached = object.attachComponent(std::move(component));
    attached.setEnabled(c.enabled);
    // Pushed in entry order, so that the component index stored with a local id finds the matching
    // live component.
    components.push_back(&attached);
  }
  for (int child : entry.children) {
    if (buildable_[static_cast<std::size_t>(child)]) buildObject(child, scene, &t, built);
  }
  return &object;
}

std::vector<GameObject*> ObjectDocument::build(Scene& scene, Transform* parent,
                                               const std::optional<Pose>& rootPose) const {
  std::vector<GameObject*> roots;
  Built built{std::vector<GameObject*>(objects_.size(), nullptr),
              std::vector<std::vector<Component*>>(objects_.size())};
  {
    // The inner braces keep the batch open across creation, field filling and deactivation, and
    // close it before the roots are returned.
    Scene::ConstructionBatch batch(scene);
    for (int root : roots_) {
      if (!buildable_[static_cast<std::size_t>(root)]) continue;
      GameObject* object = buildObject(root, scene, parent, built);
      // Only the first root built takes the pose, since the list is still empty until the push
      // below. It comes after buildObject(), so it replaces the position and rotation from the
      // file.
      if (rootPose && roots.empty()) object->transform().setPositionAndRotation(rootPose->position, rootPose->rotation);
      roots.push_back(object);
    }
    // Every object that will exist does so by now, so a field of object 0 can point to object 5.
    // No error list is passed, as compile() has already reported the problems.
    forEachObject([&](int index, const JsonPath& path) {
      if (built.objects[static_cast<std::size_t>(index)]) walkFields(index, path, ResolveMode::Build, nullptr, &built);
    });
    // Deactivated last, so that a hidden object is still complete when something shows it.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      if (built.objects[i] && !objects_[i].active) built.objects[i]->setActive(false);
    }
  }
  return roots;
}

}  // namespace engine
