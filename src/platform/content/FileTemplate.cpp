/*
 * Builds game objects from the JSON text of a template, checking that text only when it is first
 * needed. Build and CheckTemplateUsable both go through Prepare, which keeps the checked document
 * in prepared_ after its first success and repeats the work after a failure. The template holds
 * its registry by reference, so the registry must outlive it.
 */
#include "platform/content/FileTemplate.h"

#include <set>
#include <vector>

#include "platform/content/DocumentBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sf::content {

FileTemplate::FileTemplate(std::string name, std::string origin, std::string text,
                           std::shared_ptr<const LoadOptions> options, const TemplateRegistry& registry)
    : name_(std::move(name)),
      origin_(std::move(origin)),
      text_(std::move(text)),
      options_(std::move(options)),
      registry_(registry) {}

std::unique_ptr<FileTemplate> FileTemplate::Unreadable(std::string name, std::string origin, std::string error,
                                                       const TemplateRegistry& registry) {
  auto t = std::make_unique<FileTemplate>(std::move(name), std::move(origin), std::string(),
                                          std::make_shared<LoadOptions>(), registry);
  // The message must not be empty: Prepare takes an empty readError_ to mean the text was read,
  // and would go on to parse the empty text.
  t->readError_ = std::move(error);
  return t;
}

bool FileTemplate::Prepare(std::string& error) const {
  if (prepared_) return true;
  if (!readError_.empty()) {
    error = readError_;
    return false;
  }
  ReadContext context;
  context.options = options_.get();
  context.templates = &registry_;
  PreparedDocument document;
  if (!ReadTemplateDocument(text_, origin_, context, document, error)) return false;
  // Stored only after a full success, so prepared_ never holds a half-read document.
  prepared_ = std::move(document);
  return true;
}

GameObject& FileTemplate::Build(World& world, Vec3 position) const {
  std::string error;
  if (!Prepare(error)) {
    log::Error("template '" + name_ + "' is broken, made an empty object instead: " + error);
    GameObject& empty = world.CreateObject(name_);
    empty.GetTransform().SetLocalPosition(position);
    return empty;
  }
  const std::vector<GameObject*> roots = BuildDocument(world, *prepared_);
  // Relies on the document having at least one root.
  GameObject& root = *roots.front();
  Transform& t = root.GetTransform();
  // Replaces whatever turn, angle and position the file gave the root; only the root is changed
  // here.
  t.SetLocalTurned(false);
  t.SetLocalAngle(0.0f);
  t.SetLocalPosition(position);
  return root;
}

bool CheckTemplateUsable(const Template& t, const TemplateRegistry& registry, std::string& error) {
  // Starting with `t` in `seen` ends cycles: if A uses B and B uses A, B is queued once and A is
  // not queued again.
  std::set<const Template*> seen{&t};
  std::vector<const Template*> queue{&t};
  while (!queue.empty()) {
    const Template* next = queue.back();
    queue.pop_back();
    const auto* file = dynamic_cast<const FileTemplate*>(next);
    if (!file) continue;
    std::string why;
    if (!file->Prepare(why)) {
      error = next == &t ? why : "it uses template \"" + next->Name() + "\", which is broken: " + why;
      return false;
    }
    for (const TemplateUse& use : file->Prepared()->templates) {
      const Template* used = registry.Find(use.name);
      if (!used) {
        error = "it uses template \"" + use.name + "\", which no longer exists";
        return false;
      }
      if (seen.insert(used).second) queue.push_back(used);
    }
  }
  return true;
}

}  // namespace sf::content
