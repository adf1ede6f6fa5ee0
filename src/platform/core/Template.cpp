#include "platform/core/Template.h"

namespace sf {

const Template& TemplateRegistry::Add(std::unique_ptr<Template> t) {
  const std::string name = t->Name();
  auto& slot = templates_[name];
  // References to a replaced template must stay valid: keep the old one alive.
  if (slot) retired_.push_back(std::move(slot));
  slot = std::move(t);
  return *slot;
}

const Template* TemplateRegistry::Find(std::string_view name) const {
  const auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TemplateRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, t] : templates_) names.push_back(name);
  return names;
}

}  // namespace sf
