/*
 * Checks parsed json against registered field types and, when given somewhere to write, stores the
 * values there. readFields walks an object's fields, and read branches on the field kind, going
 * down into lists, records, references and callback lists. A null owner, slot or list means check
 * without storing, so the same code serves a checking pass and a building pass. Problems go to the
 * error list if there is one, and one bad value does not stop its neighbours in the same list or
 * object from being checked.
 */
#include "platform/content/value_reader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

using nlohmann::json;

std::string describeJson(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "the number " + value.dump();
    case json::value_t::string: {
      // The replace handler matters because dump throws on invalid UTF-8 by default, and this text
      // is itself part of an error message. The limit counts the quotes that dump adds: 50 plain
      // letters dump to 52 characters, of which 37 are kept before the dots.
      std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
      if (text.size() > 40) text = text.substr(0, 37) + "...";
      return "text " + text;
    }
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "an unreadable value";
  }
}

// Counts lists and objects together and stops at the first opener beyond maxDepth: [{"a":[1]}]
// reaches depth 3, so a limit of 2 refuses it at the inner list. Whether brackets match is not
// judged here, and an unclosed string simply ends the scan.
bool nestingWithin(std::string_view text, int maxDepth) {
  // Every content file passes through here before it is parsed: a tight scan that skips whole
  // strings (their brackets do not nest; a backslash escapes the character after it).
  int depth = 0;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    const char c = *at++;
    // In "a\"[" the backslash steps over the inner quote, so the bracket stays part of the string.
    // The step is 2 only when a character follows the backslash, which keeps the pointer from
    // passing the end.
    if (c == '"') {
      while (at != end && *at != '"') at += (*at == '\\' && at + 1 != end) ? 2 : 1;
      if (at != end) ++at;  // the closing quote
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

ValueReader::ValueReader(const TypeRegistry& registry, std::string_view file, ContentErrors* errors,
                         ReferenceResolver& resolver)
    : registry_(registry), file_(file), errors_(errors), resolver_(resolver) {}

// Returns false whatever happens, so a caller can report and give up in one return statement. With
// a null error list the same checks run without a report.
bool ValueReader::fail(const JsonPath& path, std::string message) {
  if (errors_) errors_->report(file_, path.str(), std::move(message));
  return false;
}

namespace {

bool readFloat(const json& value, float& out) {
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  // The range is tested as a double because converting a value beyond float range is undefined:
  // 1e38 passes, 1e39 does not. On failure the output is left untouched.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

bool readInt(const json& value, int& out) {
  // Unsigned values are handled first since is_number_integer is true for them too, and reading a
  // huge one as signed would wrap: 18446744073709551615 would turn into -1 and pass the range test
  // below.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  // A number written as 3.0 is stored as a float by the parser, so it is refused here even though
  // it is whole.
  if (!value.is_number_integer()) return false;
  const auto i = value.get<std::int64_t>();
  if (i < INT_MIN || i > INT_MAX) return false;
  out = static_cast<int>(i);
  return true;
}

// The target a reference picks: the object itself, or, when a component is asked for and the
// content names a scene object, the first fitting component of that object.
Object* pickTarget(const ValueType& type, Object* object) {
  if (!object) return nullptr;
  // Testing the object itself first means a reference that accepts game objects keeps the game
  // object and does not go on to its components.
  if (type.acceptsObject(object)) return object;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    for (const auto& c : go->components()) {
      if (c->isAlive() && type.acceptsObject(c.get())) return c.get();
    }
  }
  return nullptr;
}

// Whether a reference of `type` can hold an object of the class `throwNull` stands for. The
// answer comes from throwing and catching a null pointer, thousands of instructions each time,
// and a scene asks the same few pairs of classes hundreds of times: each pair is asked once.
bool accepts(const ValueType& type, void (*throwNull)()) {
  struct Answer {
    bool (*asked)(void (*)());
    void (*of)();
    bool accepted;
  };
  // One list per thread, so lookups need no lock; the cost is that a pair is asked again in
  // another thread.
  thread_local std::vector<Answer> answers;  // a few dozen pairs at most
  for (const Answer& a : answers) {
    // The two function pointers together are the key: one stands for the class the reference
    // wants, the other for the class being offered.
    if (a.asked == type.acceptsClass && a.of == throwNull) return a.accepted;
  }
  const bool accepted = type.acceptsClass(throwNull);
  answers.push_back({type.acceptsClass, throwNull, accepted});
  return accepted;
}

// Answers from the best knowledge at hand: a live object is tested directly, otherwise the known
// class decides, otherwise the component types listed for a game object. That last case lets a
// reference be checked before its target exists, by the same rule pickTarget uses on a live one.
bool fits(const ValueType& type, const ResolvedRef& ref) {
  if (ref.object) return pickTarget(type, ref.object) != nullptr;
  if (ref.type) return accepts(type, ref.type->throwNull);
  if (ref.isGameObject) {
    // A Transform reference is accepted for a game object without looking for one in its component
    // list.
    if (accepts(type, &throwNullOf<GameObject>) || accepts(type, &throwNullOf<Transform>)) return true;
    if (ref.objectComponents) {
      for (const TypeInfo* c : *ref.objectComponents) {
        if (accepts(type, c->throwNull)) return true;
      }
    }
  }
  return false;
}

const char* kindWord(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::Text: return "text";
    case ArgKind::Object: return "an object reference";
  }
  return "?";
}

}  // namespace

// The slot must point to the C++ type that belongs to the kind, since the casts below are
// unchecked. Simple values and vectors are written only after they pass their checks, so a refused
// one leaves the slot as it was.
bool ValueReader::read(const json& value, const ValueType& type, void* slot, const JsonPath& path) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!value.is_boolean()) return fail(path, "expected true or false, got " + describeJson(value));
      if (slot) *static_cast<bool*>(slot) = value.get<bool>();
      return true;
    case FieldKind::Int: {
      int i = 0;
      if (!readInt(value, i)) return fail(path, "expected an integer (32-bit), got " + describeJson(value));
      if (type.range && !type.range->contains(i)) return fail(path, type.range->problem(i));
      if (slot) *static_cast<int*>(slot) = i;
      return true;
    }
    case FieldKind::Float: {
      float f = 0.0f;
      if (!readFloat(value, f)) return fail(path, "expected a finite number, got " + describeJson(value));
      if (type.range && !type.range->contains(f)) return fail(path, type.range->problem(f));
      if (slot) *static_cast<float*>(slot) = f;
      return true;
    }
    case FieldKind::Text:
      if (!value.is_string()) return fail(path, "expected text, got " + describeJson(value));
      if (slot) *static_cast<std::string*>(slot) = value.get<std::string>();
      return true;
    case FieldKind::Vec3: {
      Vec3 v{0.0f};
      // The size is tested before the elements because indexing a const json array past its end is
      // undefined. Components are gathered in a local vector, so [1, 2, "x"] does not leave a
      // half-written slot.
      if (!value.is_array() || value.size() != 3 || !readFloat(value[0], v.x) || !readFloat(value[1], v.y) ||
          !readFloat(value[2], v.z)) {
        return fail(path, "expected a vector of three finite numbers [x, y, z], got " + describeJson(value));
      }
      // An empty text from problem means the vector is in range; a field without a range skips the
      // test.
      if (std::string why = type.range ? type.range->problem(v) : std::string(); !why.empty()) return fail(path, why);
      if (slot) *static_cast<Vec3*>(slot) = v;
      return true;
    }
    case FieldKind::Vec2: {
      Vec2 v{0.0f};
      if (!value.is_array() || value.size() != 2 || !readFloat(value[0], v.x) || !readFloat(value[1], v.y)) {
        return fail(path, "expected a vector of two finite numbers [x, y], got " + describeJson(value));
      }
      if (std::string why = type.range ? type.range->problem(v) : std::string(); !why.empty()) return fail(path, why);
      if (slot) *static_cast<Vec2*>(slot) = v;
      return true;
    }
    case FieldKind::Vec4: {
      Vec4 v{0.0f};
      if (!value.is_array() || value.size() != 4 || !readFloat(value[0], v.x) || !readFloat(value[1], v.y) ||
          !readFloat(value[2], v.z) || !readFloat(value[3], v.w)) {
        return fail(path, "expected a vector of four finite numbers [x, y, z, w] (a colour is [r, g, b, a]), got " +
                              describeJson(value));
      }
      if (std::string why = type.range ? type.range->problem(v) : std::string(); !why.empty()) return fail(path, why);
      if (slot) *static_cast<Vec4*>(slot) = v;
      return true;
    }
    case FieldKind::Reference: return readReference(value, type, slot, path);
    case FieldKind::CallbackList: return readCallbacks(value, type.passedArgument, slot, path);
    case FieldKind::Record: {
      const RecordInfo* record = registry_.findRecord(type.record);
      if (!record) return fail(path, "this field's record type is not registered");
      return readRecord(value, *record, slot, path);
    }
    case FieldKind::List: {
      if (!value.is_array()) return fail(path, "expected a list, got " + describeJson(value));
      // Resizing comes before taking element addresses, as growing the list can move its storage.
      // A list with a bad entry therefore still ends up with the length given in the file.
      if (slot) type.listResize(slot, value.size());
      bool ok = true;
      for (std::size_t i = 0; i < value.size(); ++i) {
        void* element = slot ? type.listElement(slot, i) : nullptr;
        // The read stands to the left of the && so that it runs even after a failure: if entries 0
        // and 2 are wrong, both are reported.
        ok = read(value[i], *type.element, element, path.index(i)) && ok;
      }
      return ok;
    }
  }
  return fail(path, "unsupported field kind");
}

bool ValueReader::readFields(const json& fields, const TypeInfo& type, Object* owner, const JsonPath& path) {
  if (!fields.is_object()) return fail(path, "expected an object of field values, got " + describeJson(fields));
  bool ok = true;
  // Unknown names are looked for in a pass of their own, because the loop further down goes by
  // registered fields and would not notice an extra key.
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (!type.findField(it.key()))
      ok = fail(path.key(it.key()), type.name + " has no editable field named \"" + it.key() + "\"");
  }
  // Values go in the order the type registered its fields (bases first), whatever their order in
  // the file: setters may depend on one another (a rectangle's anchored position on its pivot).
  std::vector<const TypeInfo*> chain;
  // The chain starts at the derived type: for C based on B based on A it holds C, B, A, and the
  // reverse walk below visits A, B, C.
  for (const TypeInfo* t = &type; t; t = t->base) chain.push_back(t);
  for (auto t = chain.rbegin(); t != chain.rend(); ++t) {
    for (const FieldInfo& field : (*t)->fields) {
      // A field a derived type declares again hides the base's one.
      if (type.findField(field.name) != &field) continue;
      const auto it = fields.find(field.name);
      // A field missing from the file is no error and keeps the value the object already has.
      if (it == fields.end()) continue;
      const JsonPath at = path.key(field.name);
      // A property has to go through its setter, so it gets no slot address; the owner is passed
      // on instead.
      if (field.isProperty()) {
        ok = readProperty(*it, field, owner, at) && ok;
        continue;
      }
      void* slot = owner ? field.address(static_cast<void*>(owner)) : nullptr;
      ok = read(*it, field.value, slot, at) && ok;
    }
  }
  return ok;
}

// The property hands the callback a temporary copy to read into, and returns a text that is empty
// when the value was accepted. readOk is kept apart from that text to tell an unreadable value
// from a refused one.
bool ValueReader::readProperty(const json& value, const FieldInfo& field, Object* owner, const JsonPath& path) {
  bool readOk = false;
  const std::string problem = field.property(owner ? static_cast<void*>(owner) : nullptr, [&](void* copy) {
    readOk = read(value, field.value, copy, path);
    return readOk;
  });
  // The read has already failed on its own account, so the property's text is dropped instead of
  // being reported as a second problem.
  if (!readOk) return false;
  if (problem.empty()) return true;
  // Building content that was checked already reports to nobody, yet a setter may still refuse
  // what no check could foresee; the log keeps that from passing silently.
  if (!errors_) Log::error(ContentError{std::string(file_), path.str(), problem}.describe());
  return fail(path, problem);
}

// Fields are stored straight to their addresses with no setter involved, so unlike readFields this
// follows the json's own key order. Members the json does not mention are left alone.
bool ValueReader::readRecord(const json& fields, const RecordInfo& record, void* slot, const JsonPath& path) {
  if (!fields.is_object()) return fail(path, "expected a " + record.name + " object, got " + describeJson(fields));
  bool ok = true;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const JsonPath at = path.key(it.key());
    const FieldInfo* field = record.findField(it.key());
    if (!field) {
      ok = fail(at, record.name + " has no field named \"" + it.key() + "\"");
      continue;
    }
    ok = read(it.value(), field->value, slot ? field->address(slot) : nullptr, at) && ok;
  }
  return ok;
}

bool ValueReader::readReference(const json& value, const ValueType& type, void* slot, const JsonPath& path) {
  const ResolvedRef ref = resolver_.resolve(value, path);
  switch (ref.status) {
    // No message is added here and the slot stays as it was.
    case ResolvedRef::Status::Failed: return false;
    case ResolvedRef::Status::Empty:
    case ResolvedRef::Status::NotBuilt:
      // A null reference and one whose target was not built both clear the field and count as
      // success, so a lost target does not make its owner fail.
      if (slot) type.assign(slot, nullptr);
      return true;
    case ResolvedRef::Status::Found: break;
  }
  if (!fits(type, ref))
    return fail(path, "expected a reference to a " + type.referencedName + ", got one to something else");
  // fits only said that a match exists; pickTarget now finds it. For a game object named where a
  // component is wanted, this stores the component.
  if (slot) type.assign(slot, pickTarget(type, ref.object));
  return true;
}

bool ValueReader::readCallbacks(const json& value, ArgKind passed, void* slot, const JsonPath& path) {
  if (!value.is_array()) return fail(path, "expected a list of calls, got " + describeJson(value));
  // A BoolCallbackList has CallbackList as its only base and adds no members.
  auto* list = static_cast<CallbackList*>(slot);
  // The file's calls replace those already in the list, so calls set up earlier are not kept
  // beside them.
  if (list) list->clear();
  bool ok = true;
  for (std::size_t i = 0; i < value.size(); ++i) ok = readCall(value[i], passed, list, path.index(i)) && ok;
  return ok;
}

// Works in a fixed order: keys, method name, target, overload, then constant. The call is added at
// the very end, so one that fails part way leaves nothing in the list.
bool ValueReader::readCall(const json& entry, ArgKind passed, CallbackList* list, const JsonPath& path) {
  if (!entry.is_object()) {
    return fail(path,
                "expected a call {\"target\": ..., \"method\": ..., \"argument\": ...}, got " + describeJson(entry));
  }
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    if (it.key() != "target" && it.key() != "method" && it.key() != "argument") {
      return fail(path.key(it.key()), "unknown key in a call (expected target, method, argument)");
    }
  }
  const auto method = entry.find("method");
  if (method == entry.end() || !method->is_string()) {
    return fail(path.key("method"), "expected the method name as text");
  }
  const auto targetJson = entry.find("target");
  if (targetJson == entry.end()) return fail(path.key("target"), "expected the call's target");
  const ResolvedRef target = resolver_.resolve(*targetJson, path.key("target"));
  // A target with status NotBuilt is not stopped by these two tests and goes on to the method
  // lookup, with whatever class the resolver supplied.
  if (target.status == ResolvedRef::Status::Failed) return false;
  if (target.status == ResolvedRef::Status::Empty)
    return fail(path.key("target"), "expected the call's target, got null");

  // The constant decides which overload is meant; an integer may also feed a float parameter.
  const auto argument = entry.find("argument");
  // Kinds are listed in order of preference. The constant 5 tries an int overload, then a float
  // one, while 5.0 tries float alone. An explicit null asks for an object parameter, which differs
  // from leaving the argument out.
  std::vector<ArgKind> kinds;
  if (argument == entry.end()) kinds = {ArgKind::None};
  else if (argument->is_boolean()) kinds = {ArgKind::Bool};
  else if (argument->is_number_integer() || argument->is_number_unsigned()) kinds = {ArgKind::Int, ArgKind::Float};
  else if (argument->is_number_float()) kinds = {ArgKind::Float};
  else if (argument->is_string()) kinds = {ArgKind::Text};
  else if (argument->is_null() || argument->is_object()) kinds = {ArgKind::Object};
  else
    return fail(path.key("argument"),
                "expected a bool, number, text or reference constant, got " + describeJson(*argument));

  // Without a constant, a method taking the value the list is invoked with receives that value.
  if (argument == entry.end() && passed != ArgKind::None) kinds = {passed, ArgKind::None};

  const std::string& name = method->get_ref<const std::string&>();
  const TypeInfo* type = nullptr;
  // A live target gives its own registered class; without one, the class the resolver knows is
  // used, so a method can be checked before the target is built.
  if (target.object) {
    type = registry_.typeOf(*target.object);
  } else if (target.type) {
    type = target.type;
  } else if (target.isGameObject) {
    // Methods are sought on GameObject itself and not on its components, so a call to a
    // component's method has to name that component as target.
    type = registry_.find(std::type_index(typeid(GameObject)));
  }
  const MethodInfo* chosen = nullptr;
  if (type) {
    for (ArgKind kind : kinds) {
      if ((chosen = type->findMethod(name, kind))) break;
    }
  }
  if (!chosen) {
    const std::string typeName = type ? type->name : std::string("the target");
    // The method may exist with another parameter, so the other kinds are tried to give a more
    // useful message: the constant 5 for a method taking text yields "takes text, not an integer".
    if (type) {
      for (ArgKind kind :
           {ArgKind::None, ArgKind::Bool, ArgKind::Int, ArgKind::Float, ArgKind::Text, ArgKind::Object}) {
        if (type->findMethod(name, kind)) {
          std::string problem = typeName;
          problem.append(".").append(name).append(" takes ");
          problem += kindWord(kind);
          problem += ", not ";
          problem += kindWord(kinds.front());
          return fail(path.key("method"), problem);
        }
      }
    }
    return fail(path.key("method"), typeName + " has no method named \"" + name + "\" that a callback may call");
  }

  // True when no constant was given and the overload found takes the value the list is invoked
  // with. The switch then goes to None, which matters because argument is the end iterator here
  // and must not be dereferenced.
  const bool passesValue = argument == entry.end() && chosen->argument != ArgKind::None;
  Argument constant;
  switch (passesValue ? ArgKind::None : chosen->argument) {
    case ArgKind::None: break;
    case ArgKind::Bool: constant = argument->get<bool>(); break;
    case ArgKind::Int: {
      int i = 0;
      // The overload is already settled, so a constant too large for it is an error and does not
      // fall back to float: 3000000000 fails here if an int overload exists, but is accepted if
      // there is only a float one.
      if (!readInt(*argument, i))
        return fail(path.key("argument"), "expected an integer (32-bit), got " + describeJson(*argument));
      constant = i;
      break;
    }
    case ArgKind::Float: {
      float f = 0.0f;
      if (!readFloat(*argument, f))
        return fail(path.key("argument"), "expected a finite number, got " + describeJson(*argument));
      constant = f;
      break;
    }
    case ArgKind::Text: constant = argument->get<std::string>(); break;
    case ArgKind::Object: {
      const ResolvedRef ref = resolver_.resolve(*argument, path.key("argument"));
      // Only a failed reference stops the call; a null constant is allowed.
      if (ref.status == ResolvedRef::Status::Failed) return false;
      constant = Ref<Object>(ref.object);
      break;
    }
  }
  // The method is kept by name, and passesValue tells the list to hand over the invoked value in
  // place of the constant, which is then still empty.
  if (list) list->add(Ref<Object>(target.object), name, std::move(constant), passesValue);
  return true;
}

}  // namespace engine
