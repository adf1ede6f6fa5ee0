/*
 * Turns a checked document into live objects, in passes that share the document's indices.
 * `made[i]` is the object for entry i and `components[i][k]` its k-th component, which is how an
 * index stored in a reference becomes a pointer. Values are written through an untyped field
 * address, and the field's FieldType selects the C++ type behind it. Nothing here reports an
 * error, so the document must already have passed the reader's checks.
 */
#include "platform/content/DocumentBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"

namespace sf::content {
namespace {

// std::get throws when the item holds another alternative, so the item must have been read for the
// same field type.
template <class T>
const T& As(const PreparedItem& item) {
  return std::get<T>(item);
}

// `slot` must point to a T, or to a std::vector<T> for a list field, since the casts are
// unchecked. A list is cleared first, so the file's items replace the component's defaults instead
// of following them. A scalar needs its one item, because front() of an empty vector is undefined.
template <class T>
void WritePlain(void* slot, const PreparedField& field) {
  if (field.field->isList) {
    auto& list = *static_cast<std::vector<T>*>(slot);
    list.clear();
    for (const PreparedItem& item : field.items) list.push_back(As<T>(item));
  } else {
    *static_cast<T*>(slot) = As<T>(field.items.front());
  }
}

// A null item holds no string and becomes a reference with an empty name.
template <class Ref>
Ref NamedAsset(const PreparedItem& item) {
  const auto* name = std::get_if<std::string>(&item);
  return Ref{name ? *name : std::string()};
}

template <class Ref>
void WriteAsset(void* slot, const PreparedField& field) {
  if (field.field->isList) {
    auto& list = *static_cast<std::vector<Ref>*>(slot);
    list.clear();
    for (const PreparedItem& item : field.items) list.push_back(NamedAsset<Ref>(item));
  } else {
    *static_cast<Ref*>(slot) = NamedAsset<Ref>(field.items.front());
  }
}

// Plain values and asset names: everything that needs no other object of the file.
void WriteValue(void* slot, const PreparedField& field) {
  switch (field.field->type) {
    case FieldType::Bool: WritePlain<bool>(slot, field); break;
    case FieldType::Int: WritePlain<int>(slot, field); break;
    case FieldType::Float: WritePlain<float>(slot, field); break;
    case FieldType::String: WritePlain<std::string>(slot, field); break;
    case FieldType::Vec2: WritePlain<Vec2>(slot, field); break;
    case FieldType::Color: WritePlain<Color>(slot, field); break;
    case FieldType::LayerMask: WritePlain<LayerMask>(slot, field); break;
    case FieldType::Sprite: WriteAsset<SpriteRef>(slot, field); break;
    case FieldType::Sound: WriteAsset<SoundRef>(slot, field); break;
    // Reference types never get here: BuildDocument leaves them to WriteReference.
    default: break;
  }
}

// Null for an empty reference or an index below zero. Otherwise the index must lie within `made`,
// which has to be complete by then.
GameObject* ObjectOf(const PreparedItem& item, const std::vector<GameObject*>& made) {
  const auto* ref = std::get_if<ObjectIndex>(&item);
  return ref && ref->index >= 0 ? made[static_cast<std::size_t>(ref->index)] : nullptr;
}

TemplateRef TemplateOf(const PreparedItem& item, const TemplateRegistry& templates) {
  const auto* name = std::get_if<std::string>(&item);
  return name ? templates.Find(*name) : nullptr;
}

void WriteReference(void* slot, const PreparedField& field, const std::vector<GameObject*>& made, World& world) {
  const FieldInfo& info = *field.field;
  switch (info.type) {
    case FieldType::Object:
      if (info.isList) {
        auto& list = *static_cast<std::vector<GameObject*>*>(slot);
        list.clear();
        for (const PreparedItem& item : field.items) list.push_back(ObjectOf(item, made));
      } else {
        *static_cast<GameObject**>(slot) = ObjectOf(field.items.front(), made);
      }
      break;
    case FieldType::Component: {
      GameObject* target = ObjectOf(field.items.front(), made);
      // The slot's concrete pointer type is not known here, so the field's own assignComponent
      // does the write. An empty reference is written as null.
      info.assignComponent(slot, target ? target->GetComponentByType(info.componentType) : nullptr);
      break;
    }
    case FieldType::Template:
      // By name at build time, so that templates may name each other in a cycle.
      if (info.isList) {
        auto& list = *static_cast<std::vector<TemplateRef>*>(slot);
        list.clear();
        for (const PreparedItem& item : field.items) list.push_back(TemplateOf(item, world.Templates()));
      } else {
        *static_cast<TemplateRef*>(slot) = TemplateOf(field.items.front(), world.Templates());
      }
      break;
    default: break;
  }
}

// Decides which pass writes a field, so a new reference type needs adding here as well as in
// WriteReference.
bool IsReference(FieldType type) {
  return type == FieldType::Object || type == FieldType::Component || type == FieldType::Template;
}

}  // namespace

std::vector<GameObject*> BuildDocument(World& world, const PreparedDocument& document) {
  std::vector<GameObject*> made;
  std::vector<GameObject*> roots;
  made.reserve(document.objects.size());
  for (const PreparedObject& p : document.objects) {
    // Parents come before their children in the document, so the parent's entry is already filled.
    // An object with parent 0 reads made[0].
    GameObject* parent = p.parent >= 0 ? made[static_cast<std::size_t>(p.parent)] : nullptr;
    GameObject& o = world.CreateObject(p.name, parent);
    o.SetTag(p.tag);
    o.SetLayer(p.layer);
    Transform& t = o.GetTransform();
    t.SetLocalPosition(p.position);
    t.SetLocalTurned(p.turned);
    t.SetLocalAngle(p.angle);
    made.push_back(&o);
    if (!parent) roots.push_back(&o);
  }
  // Components are attached only after every object exists, and references filled
  // only after every component exists; none of them is woken before the caller asks.
  std::vector<std::vector<Component*>> components(document.objects.size());
  for (std::size_t i = 0; i < document.objects.size(); ++i) {
    for (const PreparedComponent& pc : document.objects[i].components) {
      // Plain fields are set while the component is still detached, so Attach receives it with the
      // file's values in place.
      std::unique_ptr<Component> c = pc.type->create();
      for (const PreparedField& field : pc.fields)
        if (!IsReference(field.field->type)) WriteValue(field.field->address(*c), field);
      components[i].push_back(&made[i]->Attach(std::move(c)));
    }
  }
  for (std::size_t i = 0; i < document.objects.size(); ++i) {
    const auto& prepared = document.objects[i].components;
    // Position k matches `components[i][k]` because the pass above attached one component per
    // entry, in the same order.
    for (std::size_t k = 0; k < prepared.size(); ++k)
      for (const PreparedField& field : prepared[k].fields)
        if (IsReference(field.field->type)) WriteReference(field.field->address(*components[i][k]), field, made, world);
  }
  // Objects are switched off last, once their components and references are in place. Active ones
  // are left as they were created.
  for (std::size_t i = 0; i < document.objects.size(); ++i)
    if (!document.objects[i].active) made[i]->SetActive(false);
  return roots;
}

}  // namespace sf::content
