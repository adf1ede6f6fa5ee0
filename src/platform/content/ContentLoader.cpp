/*
 * Turns scene and template JSON into entries of a World's registries. A scene entry is two
 * closures over one shared state: prepare reads and checks the text and leaves the result there,
 * and build turns that result into objects and drops it. Templates go in as FileTemplate objects
 * owned by the registry. RegisterAssets does both for a whole folder, templates first because
 * checking a scene asks about the templates it names, and it gathers problems instead of stopping
 * at the first.
 */
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/content/DocumentBuilder.h"
#include "platform/content/FileTemplate.h"
#include "platform/content/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sf::content {
namespace {

// Where a scene's text comes from: a file read at each load, or text held here.
struct SceneText {
  // PrepareState chooses by this path: when it is empty, `text` is used as it stands, even if that
  // is empty too.
  std::filesystem::path file;
  std::string text;
  std::string origin;
};

// Shared by the prepare and build closures of one scene, so it lives as long as either does. The
// world is held by address, so it must outlive both.
struct SceneState {
  World* world = nullptr;
  SceneText source;
  std::shared_ptr<const LoadOptions> options;
  std::optional<PreparedDocument> prepared;
};

bool PrepareScene(World& world, std::string_view text, const std::string& origin, const LoadOptions& options,
                  PreparedDocument& out, std::string& error) {
  ReadContext context;
  context.options = &options;
  context.templates = &world.Templates();
  // With this set, a scene is refused when a template it names exists but is itself broken. The
  // lambda borrows `world`, which is fine because `context` ends with this call.
  context.templateUsable = [&world](const Template& t, std::string& why) {
    return CheckTemplateUsable(t, world.Templates(), why);
  };
  return ReadSceneDocument(text, origin, context, out, error);
}

bool PrepareState(SceneState& state, std::string& error) {
  // Dropped before anything can fail, so a failed check never leaves an older document for build
  // to use.
  state.prepared.reset();
  std::string text;
  if (!state.source.file.empty()) {
    if (!ReadTextFile(state.source.file, text, error)) return false;
  } else {
    text = state.source.text;
  }
  // Filled as a local and moved into the state on success, so `prepared` holds a value only for a
  // document that passed.
  PreparedDocument document;
  if (!PrepareScene(*state.world, text, state.source.origin, *state.options, document, error)) return false;
  state.prepared = std::move(document);
  return true;
}

void RegisterScene(World& world, std::string name, SceneText source, std::shared_ptr<const LoadOptions> options) {
  auto state = std::make_shared<SceneState>();
  state->world = &world;
  state->source = std::move(source);
  state->options = std::move(options);
  SceneSource scene;
  scene.prepare = [state](std::string& error) { return PrepareState(*state, error); };
  // Captures its own copy of `name`, which has to happen before the name is moved into Add below.
  scene.build = [state, name](World& target) {
    std::string error;
    if (!state->prepared && !PrepareState(*state, error)) {
      // Only reached when build is called without prepare; World never does that.
      log::Error("scene '" + name + "' is broken, built nothing: " + error);
      return;
    }
    BuildDocument(target, *state->prepared);
    // Used once: the next load has to prepare again, which is how an edited file gets picked up.
    state->prepared.reset();
  };
  world.Scenes().Add(std::move(name), std::move(scene));
}

// The *.json files of a folder, by name.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  // The error_code overload makes a missing folder an empty list rather than an exception, so
  // assets without a templates or scenes folder still register.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no specified order. Sorting makes the registration order the same on
  // every machine and puts scenes that the order file leaves out in alphabetical order.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void RegisterSceneFile(World& world, std::string name, std::filesystem::path file,
                       std::shared_ptr<const LoadOptions> options) {
  SceneText source;
  // Taken before `file` is moved from on the next line.
  source.origin = file.string();
  source.file = std::move(file);
  RegisterScene(world, std::move(name), std::move(source), std::move(options));
}

void RegisterSceneText(World& world, std::string name, std::string json, const LoadOptions& options,
                       std::string origin) {
  SceneText source;
  source.origin = origin.empty() ? name + ".json" : std::move(origin);
  source.text = std::move(json);
  // The options are copied to the heap because the scene keeps them after this call, while the
  // caller's may be a temporary, as the default argument is.
  RegisterScene(world, std::move(name), std::move(source), std::make_shared<LoadOptions>(options));
}

const Template& RegisterTemplateText(World& world, std::string name, std::string json, const LoadOptions& options,
                                     std::string origin) {
  // Built before `name` is moved into the template below.
  if (origin.empty()) origin = name + ".json";
  return world.Templates().Add(std::make_unique<FileTemplate>(std::move(name), std::move(origin), std::move(json),
                                                              std::make_shared<LoadOptions>(options),
                                                              world.Templates()));
}

bool CheckSceneText(World& world, std::string_view json, const std::string& origin, const LoadOptions& options,
                    std::string& error) {
  // Filled and thrown away: the verdict and the message are the whole result.
  PreparedDocument unused;
  return PrepareScene(world, json, origin, options, unused, error);
}

bool CheckTemplate(World& world, const Template& t, std::string& error) {
  return CheckTemplateUsable(t, world.Templates(), error);
}

bool ReadSceneOrder(const std::filesystem::path& file, std::vector<std::string>& names, std::string& error) {
  std::string text;
  if (!ReadTextFile(file, text, error)) return false;
  const std::string origin = file.string();
  nlohmann::json document;
  if (!ReadFormatDocument(text, origin, "scenes", document, error)) return false;
  // Dereferenced below without an end check, which relies on ReadFormatDocument having refused a
  // document that lacks the key.
  const auto scenes = document.find("scenes");
  if (!scenes->is_array()) {
    error = origin + ": field \"scenes\": expected a list of scene names";
    return false;
  }
  // Faults above leave the caller's list as it was. A fault in the loop leaves the names read
  // before it: for ["A", "B", 3] the call fails and `names` holds A and B.
  names.clear();
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const nlohmann::json& name = (*scenes)[i];
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
      error = origin + ": field \"scenes\": item " + std::to_string(i) + ": expected a scene name, got " + Quote(name);
      return false;
    }
    if (std::find(names.begin(), names.end(), name.get<std::string>()) != names.end()) {
      error = origin + ": field \"scenes\": item " + std::to_string(i) + ": \"" + name.get<std::string>() +
              "\" is listed twice";
      return false;
    }
    names.push_back(name.get<std::string>());
  }
  return true;
}

bool RegisterAssets(World& world, const std::filesystem::path& assetsDir, const LayerTable& layers,
                    std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(assetsDir, ec)) {
    error = assetsDir.string() + ": no assets folder there";
    return false;
  }
  // One options object is shared by all templates and scenes of the folder, and they keep it alive
  // after this function returns.
  auto options = std::make_shared<LoadOptions>();
  options->layers = layers;
  options->spriteDir = assetsDir / "sprites";
  options->soundDir = assetsDir / "sounds";
  options->assetsDir = assetsDir;
  std::vector<std::string> problems;

  // Every template is registered before any is checked, so that templates may name
  // each other (even in a cycle) whatever their file order.
  std::vector<const FileTemplate*> templates;
  for (const auto& file : JsonFiles(assetsDir / "templates")) {
    std::string text;
    std::string why;
    std::unique_ptr<FileTemplate> t;
    if (ReadTextFile(file, text, why))
      t = std::make_unique<FileTemplate>(file.stem().string(), file.string(), std::move(text), options,
                                         world.Templates());
    else
      t = FileTemplate::Unreadable(file.stem().string(), file.string(), why, world.Templates());
    // The registry takes ownership and the plain pointer is kept for the checking pass. A file
    // that could not be read is added as well, so its name is taken and its fault is reported
    // along with the others.
    templates.push_back(static_cast<const FileTemplate*>(&world.Templates().Add(std::move(t))));
  }
  for (const FileTemplate* t : templates) {
    std::string why;
    if (!t->Prepare(why)) problems.push_back(why);
  }

  std::vector<std::filesystem::path> sceneFiles = JsonFiles(assetsDir / "scenes");
  std::vector<std::filesystem::path> ordered;
  const std::filesystem::path orderFile = assetsDir / "config" / "scenes.json";
  if (std::filesystem::exists(orderFile, ec)) {
    std::vector<std::string> names;
    std::string why;
    // A faulty order file is reported but does not stop registration. Names read before the fault
    // still order their scenes.
    if (!ReadSceneOrder(orderFile, names, why)) problems.push_back(why);
    for (const std::string& name : names) {
      const auto it = std::find_if(sceneFiles.begin(), sceneFiles.end(),
                                   [&](const std::filesystem::path& f) { return f.stem().string() == name; });
      if (it == sceneFiles.end()) {
        problems.push_back(orderFile.string() + ": scene \"" + name + "\" has no file in " +
                           (assetsDir / "scenes").string());
        continue;
      }
      ordered.push_back(*it);
      // Taken out so that what remains is exactly the unlisted files. With files A, B, C and the
      // order [C, A], `ordered` becomes C, A and then B is appended.
      sceneFiles.erase(it);
    }
  }
  ordered.insert(ordered.end(), sceneFiles.begin(), sceneFiles.end());
  for (const auto& file : ordered) {
    const std::string name = file.stem().string();
    RegisterSceneFile(world, name, file, options);
    std::string why;
    // Runs the same closure that a load runs, so the check here and the later refusal give the
    // same message. A failing scene stays registered.
    if (!world.Scenes().Find(name)->prepare(why)) problems.push_back(why);
  }

  // Cleared so that the first problem gets no newline in front; later ones are joined by one.
  error.clear();
  for (const std::string& p : problems) error += (error.empty() ? "" : "\n") + p;
  return problems.empty();
}

}  // namespace sf::content
