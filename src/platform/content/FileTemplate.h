#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/content/Document.h"
#include "platform/core/Template.h"

namespace sf::content {

/// A template read from a JSON file (or text standing for one). The text is checked
/// on first use and the checked form kept; a broken template keeps its message, is
/// checked again on the next use, and builds an empty object (logged) if asked to.
class FileTemplate : public Template {
 public:
  /// `registry` is the registry that will own this template (templates it names are
  /// looked up there); `origin` names the file in messages.
  FileTemplate(std::string name, std::string origin, std::string text, std::shared_ptr<const LoadOptions> options,
               const TemplateRegistry& registry);
  /// A template whose file could not be read: it stays broken with `error`.
  static std::unique_ptr<FileTemplate> Unreadable(std::string name, std::string origin, std::string error,
                                                  const TemplateRegistry& registry);

  const std::string& Name() const override { return name_; }
  const std::string& Origin() const { return origin_; }
  /// Builds the root at `position` (unturned, roll 0) with its children; not woken.
  GameObject& Build(World& world, Vec3 position) const override;

  /// Reads and checks this template's own file (other templates need only exist).
  bool Prepare(std::string& error) const;
  /// The checked form once Prepare has succeeded, else null.
  const PreparedDocument* Prepared() const { return prepared_ ? &*prepared_ : nullptr; }

 private:
  std::string name_;
  std::string origin_;
  std::string text_;
  std::string readError_;
  std::shared_ptr<const LoadOptions> options_;
  const TemplateRegistry& registry_;
  mutable std::optional<PreparedDocument> prepared_;
};

/// Checks a template and every template it names, directly or through others (each
/// once, so cycles are fine). Templates not made from files are taken as good.
bool CheckTemplateUsable(const Template& t, const TemplateRegistry& registry, std::string& error);

}  // namespace sf::content
