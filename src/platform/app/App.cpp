#include "platform/app/App.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>

#include "platform/app/Autopilot.h"
#include "platform/app/DataDir.h"
#include "platform/app/Engine.h"
#include "platform/app/LocalServices.h"
#include "platform/app/Replay.h"
#include "platform/app/ScenarioRunner.h"
#include "platform/app/SettingsLink.h"
#include "platform/app/WindowRunner.h"
#include "platform/app/demo/DemoComponents.h"
#include "platform/app/showcase/Showcase.h"
#include "platform/anim/AnimScenario.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioScenario.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/LayerTable.h"
#include "platform/core/Autopilots.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputScenario.h"
#include "platform/input/Registration.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesScenario.h"
#include "platform/store/StoreNotice.h"
#include "platform/ui/Registration.h"
#include "platform/ui/UiScenario.h"

namespace sf::app {

namespace {

constexpr int kUsageError = 2;

/// A data folder that lives for one run (replays), removed at the end.
struct TempDataDir {
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snackfall-replay-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDataDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

std::string SceneList(World& world) {
  std::string list;
  for (const std::string& name : world.Scenes().Names()) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none" : list;
}

/// The folders and tables every mode but --help and --version needs.
struct Content {
  std::filesystem::path assets;
  content::LayerTable layers;
};

bool FindContent(const char* argv0, Content& out, std::string& error) {
  out.assets = content::FindAssets(argv0 ? argv0 : "");
  if (out.assets.empty()) {
    error = "cannot find the assets folder; set SNACKFALL_ASSETS to it";
    return false;
  }
  const auto layers = content::LayerTable::Load(out.assets / "config" / "layers.json", error);
  if (!layers) return false;
  out.layers = *layers;
  return true;
}

/// Prepares every new world: the systems (physics with the layer table, input, UI,
/// sound, animation, the services' callbacks), then scenes and templates. A broken
/// file is logged and refuses to load by itself; the others stay usable.
EngineConfig MakeConfig(const Content& content, const std::string& dataDir, audio::BackendChoice sound) {
  EngineConfig config;
  if (!dataDir.empty()) config.storePath = (std::filesystem::path(dataDir) / "progress.json").string();
  config.setUpWorld = [&content, sound](World& world, std::string&) {
    physics::PhysicsSystem& physics = physics::Install(world);
    for (const auto& [a, b] : content.layers.NonCollidingPairs()) physics.SetLayersCollide(a, b, false);
    services::Install(world);
    input::Install(world);
    audio::Install(world, sound, content.assets);
    anim::Install(world, content.assets);
    const settings::Store& settings = settings::Get();
    ApplySettings(world, settings.Get(), settings.Path().empty() ? "settings" : settings.Path().string());
    std::string broken;
    if (!content::RegisterAssets(world, content.assets, content.layers, broken)) log::Error(broken);
    return true;
  };
  return config;
}

int RunHeadless(Engine& engine, const Options& options) {
  const double seconds = options.seconds.value_or(kDefaultHeadlessSeconds);
  const long long limit = seconds > 0.0 ? std::llround(seconds / kFrameSeconds) : -1;
  long long frames = 0;
  while (limit < 0 || frames < limit) {
    engine.Frame();
    ++frames;
    if (engine.GetWorld().QuitRequested()) break;
  }
  const std::string scene = engine.GetWorld().ActiveSceneName();
  const bool quit = engine.GetWorld().QuitRequested();
  const bool saved = engine.Shutdown();
  std::cout << "snackfall: headless run of " << frames << " frames (" << static_cast<double>(frames) * kFrameSeconds
            << " s) ended in scene '" << scene << "'" << (quit ? " when the game quit" : "")
            << (saved ? "" : "; the progress could not be saved") << "\n";
  return saved ? 0 : 1;
}

}  // namespace

void RegisterEngineComponents() {
  physics::RegisterComponents();
  ui::RegisterComponents();
  input::RegisterComponents();
  render::RegisterComponents();
  audio::RegisterComponents();
  anim::RegisterComponents();
  services::RegisterComponents();
  demo::RegisterComponents();
  store::RegisterComponents();
  showcase::RegisterComponents();
}

void AddModuleScenarioCommands() {
  ScenarioRunner::AddOwnCommands();
  ui::scenario::RegisterCommands();
  input::scenario::RegisterCommands();
  services::scenario::RegisterCommands();
  anim::scenario::RegisterCommands();
  audio::scenario::RegisterCommands();
  AddAutopilotCommand();
}

int Run(int argc, char** argv, const AppSetup& setup) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  static const WindowMode windowMode = MakeWindowMode();
  const WindowFlags* windowFlags = &windowMode.flags;
  Options options;
  std::string error;
  if (!ParseCommandLine(args, options, error, windowFlags)) {
    std::cerr << "snackfall: " << error << "\n\n" << Usage(windowFlags);
    return kUsageError;
  }
  if (options.mode == Mode::Help) {
    std::cout << Usage(windowFlags);
    return 0;
  }
  if (options.mode == Mode::Version) {
    std::cout << "snackfall " << SNACKFALL_VERSION << "\n";
    return 0;
  }

  // A replay starts as its recording did: its seed, scene and autopilot, its settings
  // and progress, in a data folder of its own unless one is given.
  Recording recording;
  std::unique_ptr<TempDataDir> replayDir;
  if (options.mode == Mode::Replay) {
    if (!ReadRecording(options.replayFile, recording, error)) {
      std::cerr << "snackfall: " << error << "\n";
      return kUsageError;
    }
    options.seed = recording.start.seed;
    options.scene = recording.start.scene;
    options.autopilot = recording.start.autopilot != "none";
    options.autopilotStyle = recording.start.autopilotStyle;
    if (options.dataDir.empty()) {
      replayDir = std::make_unique<TempDataDir>();
      if (replayDir->path.empty()) {
        std::cerr << "snackfall: cannot make a data folder for the replay\n";
        return kUsageError;
      }
      options.dataDir = replayDir->path;
    }
  }

  if (options.mode == Mode::Window) {
    if (const std::string why = windowMode.unavailable(); !why.empty()) {
      std::cerr << why << "\n";
      return kUsageError;
    }
  }

  RegisterEngineComponents();
  if (setup.registerGame) setup.registerGame();

  Content content;
  if (!FindContent(argc > 0 ? argv[0] : nullptr, content, error)) {
    std::cerr << "snackfall: " << error << "\n";
    return kUsageError;
  }

  if (options.mode == Mode::ListScenes) {
    log::SetQuiet(true);
    Engine engine(MakeConfig(content, "", audio::BackendChoice::Null));
    if (!engine.Start(error)) {
      std::cerr << "snackfall: " << error << "\n";
      return kUsageError;
    }
    for (const std::string& name : engine.GetWorld().Scenes().Names()) std::cout << name << "\n";
    return 0;
  }

  std::string dataDir;
  if (!ResolveDataDir(options.dataDir, dataDir, error)) {
    std::cerr << "snackfall: " << error << "\n";
    return kUsageError;
  }
  // The player's terminal shows only what matters; the log file keeps everything.
  log::SetInfoOnStderr(options.mode != Mode::Window || options.verbose);
  const std::string logPath = (std::filesystem::path(dataDir) / "snackfall.log").string();
  if (options.mode == Mode::Replay && !WriteStartFiles(recording.start, dataDir, error)) {
    std::cerr << "snackfall: " << error << "\n";
    return kUsageError;
  }
  if (!log::OpenFile(logPath)) log::Warning("cannot open the log file '" + logPath + "'; logging to stderr only");

  // Without --seed a window run gets a fresh seed, logged so the run can be replayed;
  // headless and scripted runs keep the fixed default so that they repeat exactly.
  if (options.seed) random::Seed(*options.seed);
  else if (options.mode == Mode::Window) {
    const std::uint64_t seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    random::Seed(seed);
    log::Info("random seed " + std::to_string(seed));
  }

  // Headless and scripted runs make no sound; scripted runs talk to the services'
  // test doubles, which the script steers.
  const bool window = options.mode == Mode::Window;
  ServicesConfig servicesConfig;
  {
    const std::string path = (content.assets / "config" / "services.json").string();
    if (!LoadServicesConfig(path, servicesConfig, error)) log::Error(error);
    if (options.mode == Mode::Scenario) {
      services::scenario::InstallDoubles(servicesConfig);
      AddModuleScenarioCommands();
      if (setup.addScenarioCommands) setup.addScenarioCommands();
    } else {
      services::SetConfig(servicesConfig);
    }
  }
  if (setup.configureGame) setup.configureGame(content.assets);
  // The player's settings file is the window's; headless and scripted runs keep theirs
  // in memory, so that they neither depend on it nor change it.
  RunSettings runSettings(window ? std::optional(settings::SettingsPathFromEnvironment()) : std::nullopt);
  if (options.mode == Mode::Replay && !ApplyStartSettings(recording.start, runSettings.Store(), error)) {
    std::cerr << "snackfall: " << options.replayFile << ": " << error << "\n";
    return kUsageError;
  }
  Engine engine(MakeConfig(content, dataDir, window ? audio::BackendChoice::Deferred : audio::BackendChoice::Null));
  if (!engine.Start(error)) {
    std::cerr << "snackfall: " << error << "\n";
    return kUsageError;
  }
  // The services hold the world; on every way out they go before it does.
  struct WithdrawServices {
    Engine& engine;
    ~WithdrawServices() { WithdrawLocalServices(engine); }
  } withdrawServices{engine};
  runSettings.Follow([&engine]() -> World& { return engine.GetWorld(); });
  if (options.mode == Mode::Replay) LoadStore(recording.start, engine);
  // The start as the run finds it, before the first scene can change the progress.
  const RecordingStart recordedStart = CaptureStart(engine, options, dataDir);
  // The local services keep their results in the data folder and draw their screens
  // in the world; a window run opens links in the browser, a headless one only logs.
  if (options.mode != Mode::Scenario) ProvideLocalServices(engine, servicesConfig, dataDir, window);
  if (!options.scene.empty() && !engine.GetWorld().Scenes().Find(options.scene)) {
    std::cerr << "snackfall: unknown scene '" << options.scene << "' for --scene (scenes: "
              << SceneList(engine.GetWorld()) << ")\n\n"
              << Usage(windowFlags);
    return kUsageError;
  }
  if (!engine.LoadScene(options.scene, error)) {
    if (options.mode == Mode::Scenario) std::cout << options.scenarioFile << ": " << error << "\n";
    else std::cerr << "snackfall: " << error << "\n";
    return kUsageError;
  }
  if (options.autopilot) {
    // A scene no autopilot plays (the menu, the sandbox) runs on without one.
    if (AutopilotRegistry::Instance().Kinds().empty()) {
      std::cerr << "snackfall: --autopilot: this game registers no autopilot\n";
      return kUsageError;
    }
    if (!AutopilotRegistry::Instance().AnyPlaysAs(options.autopilotStyle)) {
      std::cerr << "snackfall: --autopilot: no autopilot of this game plays as '" << options.autopilotStyle << "'\n";
      return kUsageError;
    }
    // A run the autopilot plays ends with its level, in a window too.
    const bool quitWhenDone = options.mode == Mode::Replay
                                  ? recording.start.autopilot == "quits"
                                  : options.mode == Mode::Headless || options.mode == Mode::Window;
    if (!AttachAutopilot(engine.GetWorld(), quitWhenDone, error, options.autopilotStyle))
      std::cout << "autopilot: " << error << "; nothing to play\n";
  }

  Recorder recorder;
  if (!options.recordFile.empty()) {
    if (!recorder.Open(options.recordFile, error)) {
      std::cerr << "snackfall: " << error << "\n";
      return kUsageError;
    }
    recorder.Begin(recordedStart);
  }

  int code = 0;
  switch (options.mode) {
    case Mode::Headless:
      code = options.monkey || recorder.IsOpen()
                 ? RunHeadlessDriven(engine, options, recorder.IsOpen() ? &recorder : nullptr, std::cout)
                 : RunHeadless(engine, options);
      break;
    case Mode::Replay: code = PlayRecording(engine, recording, options.hashEvery, std::cout); break;
    case Mode::Scenario: {
      ScenarioRunner runner(engine);
      code = runner.RunFile(options.scenarioFile, std::cout);
      break;
    }
    case Mode::Window:
      SetActiveRecorder(recorder.IsOpen() ? &recorder : nullptr);
      code = windowMode.run(engine, options, content.assets.string(), dataDir);
      SetActiveRecorder(nullptr);
      if (recorder.IsOpen() && !recorder.Finish(engine.GetWorld())) {
        std::cerr << "snackfall: the recording " << options.recordFile << " could not be written whole\n";
        if (code == 0) code = 1;
      }
      break;
    default: break;
  }
  engine.Shutdown();
  return code;
}

}  // namespace sf::app
