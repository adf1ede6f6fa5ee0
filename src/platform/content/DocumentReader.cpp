/*
 * Parses scene and template JSON into a flat PreparedDocument, checking everything on the way.
 * ReadObject walks the tree depth first, appending one entry per object, then its components, then
 * its children. References to objects are queued by id and settled by ResolveReferences, which
 * must run after the last object has been read. The first fault ends the walk with a message
 * saying where it is, and the two entry points then empty the output, so no half-read document
 * gets out.
 */
#include <cmath>
#include <map>

#include "platform/content/Document.h"
#include "platform/content/FieldReader.h"
#include "platform/content/JsonText.h"

namespace sf::content {
namespace {

using nlohmann::json;

// Keys outside this list are refused, so a misspelt one is reported instead of ignored. The
// message in ReadObject repeats the list, so the two change together.
constexpr const char* kObjectKeys[] = {"id",   "name",  "tag",    "layer",    "position",
                                       "turn", "angle", "active", "children", "components"};

bool IsObjectKey(const std::string& key) {
  for (const char* k : kObjectKeys)
    if (key == k) return true;
  return false;
}

// Builds the hint for an unknown field, such as "Mover has speed, range" or "Mover has no fields".
std::string FieldList(const TypeInfo& type) {
  if (type.fields.empty()) return type.name + " has no fields";
  std::string list = type.name + " has";
  for (std::size_t i = 0; i < type.fields.size(); ++i) list += (i ? ", " : " ") + type.fields[i].name;
  return list;
}

// Reads one file's objects into a PreparedDocument; the first fault stops it.
class Reader {
 public:
  // Keeps references to all three arguments, so they must outlive the reader. The output is
  // emptied first, because indices into its object list have to start at 0.
  Reader(const std::string& origin, const ReadContext& context, PreparedDocument& out)
      : origin_(origin), context_(context), out_(out) {
    out_ = PreparedDocument{};
    out_.origin = origin;
  }

  // Returns false so that a check can end with `return Fail(...)`. With origin a.json and where
  // `object "A"`, the text is `a.json: object "A": <problem>`.
  bool Fail(const std::string& where, const std::string& problem) {
    error_ = origin_ + ": " + (where.empty() ? problem : where + ": " + problem);
    return false;
  }

  // `parent` is the parent's index, or -1 for a root, and `place` the position in the enclosing
  // list, which identifies the object in messages until its name is known. For A with child B,
  // followed by a root C, the entries are 0, 1, 2 with parents -1, 0, -1, so a parent always
  // precedes its children.
  bool ReadObject(const json& value, int parent, const std::string& parentPath, std::size_t place) {
    const std::string placeName = parentPath.empty() ? "object " + std::to_string(place)
                                                     : "object " + std::to_string(place) + " under \"" + parentPath + "\"";
    if (!value.is_object()) return Fail(placeName, "expected an object {...}, got " + Quote(value));
    const auto name = value.find("name");
    if (name == value.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
      return Fail(placeName, "field \"name\": expected a non-empty string");
    const std::string path = parentPath.empty() ? name->get<std::string>() : parentPath + "/" + name->get<std::string>();
    const std::string where = "object \"" + path + "\"";

    // The index, not a reference, is what gets passed on: reading children appends to the same
    // vector, which may move its elements.
    const int index = static_cast<int>(out_.objects.size());
    out_.objects.emplace_back();
    // Grows in step with `out_.objects`, so one index serves both.
    paths_.push_back(path);
    // Valid until the next object is appended, so it must not be used after the children are read.
    PreparedObject& object = out_.objects.back();
    object.name = name->get<std::string>();
    object.parent = parent;

    // Unknown keys are looked for before any value is read, so a misspelt key is reported ahead of
    // a bad value in the same object.
    for (const auto& [key, field] : value.items()) {
      if (!IsObjectKey(key))
        return Fail(where, "unknown field " + Quote(json(key)) +
                               " (an object has id, name, tag, layer, position, turn, angle, active, children, "
                               "components)");
    }
    if (!ReadObjectFields(value, index, where)) return false;

    if (const auto components = value.find("components"); components != value.end()) {
      if (!components->is_array()) return Fail(where, "field \"components\": expected a list, got " + Quote(*components));
      for (std::size_t i = 0; i < components->size(); ++i)
        if (!ReadComponent((*components)[i], index, i, where)) return false;
    }
    // Children come last, so this object's own fields and components are complete before the
    // recursion adds entries.
    if (const auto children = value.find("children"); children != value.end()) {
      if (!children->is_array()) return Fail(where, "field \"children\": expected a list, got " + Quote(*children));
      for (std::size_t i = 0; i < children->size(); ++i)
        if (!ReadObject((*children)[i], index, path, i)) return false;
    }
    return true;
  }

  // Reads the optional keys of an object already appended at `index`. A key that is absent keeps
  // the default from PreparedObject, such as the tag "Untagged".
  bool ReadObjectFields(const json& value, int index, const std::string& where) {
    PreparedObject& object = out_.objects[static_cast<std::size_t>(index)];
    std::string problem;
    if (const auto id = value.find("id"); id != value.end()) {
      if (!id->is_string() || id->get_ref<const std::string&>().empty())
        return Fail(where, "field \"id\": expected a non-empty string, got " + Quote(*id));
      // emplace leaves an existing entry alone, so on a duplicate `it` is the first holder of the
      // id, whose path goes into the message.
      const auto [it, added] = ids_.emplace(id->get<std::string>(), index);
      if (!added)
        return Fail(where, "field \"id\": duplicate id \"" + it->first + "\" (already on object \"" +
                               paths_[static_cast<std::size_t>(it->second)] + "\")");
    }
    if (const auto tag = value.find("tag"); tag != value.end()) {
      if (!tag->is_string() || tag->get_ref<const std::string&>().empty())
        return Fail(where, "field \"tag\": expected a non-empty string, got " + Quote(*tag));
      object.tag = tag->get<std::string>();
    }
    if (const auto layer = value.find("layer"); layer != value.end()) {
      if (!layer->is_string()) return Fail(where, "field \"layer\": expected a layer name, got " + Quote(*layer));
      object.layer = context_.options->layers.Index(layer->get_ref<const std::string&>());
      // A negative index is the table's answer for a name it does not have.
      if (object.layer < 0) return Fail(where, "field \"layer\": unknown layer " + Quote(*layer));
    }
    if (const auto position = value.find("position"); position != value.end())
      if (!ReadPosition(*position, object.position, problem)) return Fail(where, "field \"position\": " + problem);
    if (const auto turn = value.find("turn"); turn != value.end()) {
      // Compared as doubles, so 180 and 180.0 are both accepted. Both permitted values are exact,
      // so no tolerance is needed.
      if (!turn->is_number() || (turn->get<double>() != 0.0 && turn->get<double>() != 180.0))
        return Fail(where, "field \"turn\": expected 0 or 180, got " + Quote(*turn));
      object.turned = turn->get<double>() == 180.0;
    }
    if (const auto angle = value.find("angle"); angle != value.end()) {
      // The bound keeps the value well within float range before it is narrowed below: 1000000
      // passes and 1000001 is refused, with either sign.
      if (!angle->is_number() || std::fabs(angle->get<double>()) > 1e6)
        return Fail(where, "field \"angle\": expected degrees, got " + Quote(*angle));
      object.angle = static_cast<float>(angle->get<double>());
    }
    if (const auto active = value.find("active"); active != value.end()) {
      if (!active->is_boolean()) return Fail(where, "field \"active\": expected true or false, got " + Quote(*active));
      object.active = active->get<bool>();
    }
    return true;
  }

  bool ReadComponent(const json& value, int objectIndex, std::size_t place, const std::string& objectWhere) {
    // Names the component by its position until its type is known. Later messages use the type
    // name.
    const std::string placeName = objectWhere + ": component " + std::to_string(place);
    if (!value.is_object()) return Fail(placeName, "expected {\"type\": ..., fields}, got " + Quote(value));
    const auto typeName = value.find("type");
    if (typeName == value.end()) return Fail(placeName, "field \"type\": missing");
    if (!typeName->is_string())
      return Fail(placeName, "field \"type\": expected the name of a component type, got " + Quote(*typeName));
    const std::string& name = typeName->get_ref<const std::string&>();
    const TypeInfo* type = ComponentRegistry::Instance().Find(name);
    if (!type) return Fail(objectWhere + ": component " + name, "unknown component type (no class registered by that name)");
    const std::string where = objectWhere + ": component " + name;

    auto& components = out_.objects[static_cast<std::size_t>(objectIndex)].components;
    // Added before its fields are read, so components keep their file order. A fault further down
    // leaves it incomplete, which does no harm because the entry points discard the document.
    components.push_back({type, {}});
    const std::size_t componentIndex = components.size() - 1;
    for (const auto& [key, fieldValue] : value.items()) {
      if (key == "type") continue;
      const FieldInfo* field = type->FindField(key);
      const std::string fieldWhere = where + ": field " + Quote(json(key));
      if (!field) return Fail(fieldWhere, "unknown field (" + FieldList(*type) + ")");
      PreparedField prepared;
      FieldRefs refs;
      std::string problem;
      if (!ReadField(fieldValue, *field, context_, prepared, refs, problem)) return Fail(fieldWhere, problem);
      auto& fields = out_.objects[static_cast<std::size_t>(objectIndex)].components[componentIndex].fields;
      fields.push_back(std::move(prepared));
      // Each queued entry records where the item sits as indices, since the vectors may still grow
      // and move. The location text is stored as well, because the JSON position is no longer at
      // hand when the reference is settled.
      for (auto& [item, id] : refs.objects)
        pending_.push_back({objectIndex, componentIndex, fields.size() - 1, item, std::move(id), fieldWhere});
      for (auto& t : refs.templates) out_.templates.push_back({std::move(t), fieldWhere});
    }
    return true;
  }

  // Object references may point forward in the file, so they are settled once every
  // object is known.
  bool ResolveReferences() {
    for (const Pending& p : pending_) {
      const auto it = ids_.find(p.id);
      if (it == ids_.end()) return Fail(p.where, "unknown object #" + p.id);
      PreparedField& field = out_.objects[static_cast<std::size_t>(p.object)]
                                 .components[p.component]
                                 .fields[p.field];
      // A component field names an object by id, so that object must also carry a component whose
      // type name equals the field's. Several of that type are accepted, as one match is enough.
      if (field.field->type == FieldType::Component) {
        bool found = false;
        for (const PreparedComponent& c : out_.objects[static_cast<std::size_t>(it->second)].components)
          found = found || c.type->name == field.field->componentType;
        if (!found)
          return Fail(p.where, "object #" + p.id + " (\"" + paths_[static_cast<std::size_t>(it->second)] +
                                   "\") has no component " + field.field->componentType);
      }
      // Fills the queued item with the object's place: if id "door" belongs to entry 3, the item
      // becomes ObjectIndex{3}.
      field.items[p.item] = ObjectIndex{it->second};
    }
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  // One reference still to settle: the indices of object, component, field and item lead to the
  // slot, `id` is the target, and `where` opens the message if it cannot be found.
  struct Pending {
    int object;
    std::size_t component;
    std::size_t field;
    std::size_t item;
    std::string id;
    std::string where;
  };

  const std::string& origin_;
  const ReadContext& context_;
  PreparedDocument& out_;
  // From id to index in `out_.objects`. A reader serves one document, so ids need to be unique
  // within a file, not across files.
  std::map<std::string, int, std::less<>> ids_;
  std::vector<std::string> paths_;
  std::vector<Pending> pending_;
  std::string error_;
};

}  // namespace

bool ReadSceneDocument(std::string_view text, const std::string& origin, const ReadContext& context,
                       PreparedDocument& out, std::string& error) {
  json document;
  // A failure here returns before the reader exists, so `out` keeps what it held.
  if (!ReadFormatDocument(text, origin, "objects", document, error)) return false;
  const json& objects = document["objects"];
  if (!objects.is_array()) {
    error = origin + ": field \"objects\": expected a list of objects, got " + Quote(objects);
    return false;
  }
  Reader reader(origin, context, out);
  bool ok = true;
  // `ok` in the loop condition stops at the first broken object, so the error kept is that of the
  // earliest fault. An empty list is valid and gives a document without objects.
  for (std::size_t i = 0; ok && i < objects.size(); ++i) ok = reader.ReadObject(objects[i], -1, "", i);
  ok = ok && reader.ResolveReferences();
  if (!ok) {
    error = reader.Error();
    out = PreparedDocument{};
  }
  return ok;
}

bool ReadTemplateDocument(std::string_view text, const std::string& origin, const ReadContext& context,
                          PreparedDocument& out, std::string& error) {
  json document;
  if (!ReadFormatDocument(text, origin, "object", document, error)) return false;
  Reader reader(origin, context, out);
  // The single root is read as place 0 with no parent. References are settled only if the read
  // succeeded, so a read fault is not overwritten by a later message.
  const bool ok = reader.ReadObject(document["object"], -1, "", 0) && reader.ResolveReferences();
  if (!ok) {
    error = reader.Error();
    out = PreparedDocument{};
  }
  return ok;
}

}  // namespace sf::content
