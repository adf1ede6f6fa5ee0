// The run's settings: game code reaches them through settings::Get() in every mode, and
// the audio and input of the world of the moment follow every change.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/app/SettingsLink.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Registration.h"
#include "platform/settings/SettingsStore.h"

namespace sf::app {
namespace {

/// A world with the two systems that follow the settings.
struct FollowingWorld {
  // The pointers are taken from the references Install returns, so they own nothing and must not
  // outlive the world. The null backend and a folder that does not exist let the tests run with no
  // sound device and no sound files.
  FollowingWorld() {
    audio = &audio::Install(world, audio::BackendChoice::Null, "/nonexistent-assets");
    input = &input::Install(world);
  }
  // Compares only the first half of each stickKeys pair, so it tells whether the key is bound to
  // the stick at all, not which direction it gives.
  bool HasStickKey(SDL_Keycode key) const {
    const auto& keys = input->Bindings().stickKeys;
    return std::any_of(keys.begin(), keys.end(), [key](const auto& k) { return k.first == key; });
  }
  EngineWorld world;
  audio::AudioSystem* audio = nullptr;
  input::InputSystem* input = nullptr;
};

TEST(RunSettings, GameCodeChangesThemAndTheWorldOfTheMomentFollows) {
  log::SetQuiet(true);
  // Kept as a reference because the test compares addresses: the same store object must be in
  // force again after the run ends.
  settings::Store& before = settings::Get();
  EXPECT_TRUE(before.Path().empty()) << "with no run, a store in memory";
  FollowingWorld first;
  FollowingWorld second;
  // The lambda given to Follow captures this pointer by reference. Assigning to it later redirects
  // the changes without a second call to Follow.
  World* current = &first.world;
  {
    RunSettings run(std::nullopt);
    EXPECT_EQ(&settings::Get(), &run.Store());
    run.Follow([&current]() -> World& { return *current; });

    settings::Get().SetMusicVolume(0.25f);
    settings::Get().SetEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(first.audio->MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(first.audio->EffectsVolume(), 0.5f);
    // Asserts that the default binding is there first. Without it, the check that Right is gone
    // after SetKeys would also pass if Right had never been bound.
    ASSERT_TRUE(first.HasStickKey(SDLK_RIGHT));
    settings::Get().SetKeys("right", {"L"});
    EXPECT_TRUE(first.HasStickKey(SDLK_l));
    EXPECT_FALSE(first.HasStickKey(SDLK_RIGHT)) << "the new keys replace the old ones";

    // A restart puts a new world in place: changes go to it, and it takes the settings
    // in force when it is set up.
    current = &second.world;
    // The second world was built before any change was made, so it needs the current settings
    // pushed into it once: 0.25 for the music and L for moving right. Later changes then reach it
    // through the followed pointer.
    ApplySettings(second.world, settings::Get().Get(), "settings");
    EXPECT_FLOAT_EQ(second.audio->MusicVolume(), 0.25f);
    EXPECT_TRUE(second.HasStickKey(SDLK_l));
    settings::Get().SetMusicVolume(0.75f);
    EXPECT_FLOAT_EQ(second.audio->MusicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(first.audio->MusicVolume(), 0.25f) << "the old world is not followed";
  }
  EXPECT_EQ(&settings::Get(), &before) << "the run's store is given back when the run ends";
  settings::Get().SetMusicVolume(0.1f);
  EXPECT_FLOAT_EQ(second.audio->MusicVolume(), 0.75f) << "nothing follows once the run is over";
  // The store from outside the run lives on after this test, so the 0.1 just written is replaced
  // by the defaults to keep it from reaching later tests in the same process.
  settings::Get().Set(settings::Settings::Defaults());
}

TEST(RunSettings, AWindowRunReadsAndWritesThePlayersFile) {
  log::SetQuiet(true);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("snackfall-run-settings-" + std::to_string(::getpid()));
  // A process id can come round again, so a folder left by an earlier run is cleared before use.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "settings.json";
  settings::Settings stored = settings::Settings::Defaults();
  stored.musicVolume = 0.4f;
  stored.keys["left"] = {"L"};
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before RunSettings reads it.
  std::ofstream(file) << settings::ToJson(stored);
  {
    RunSettings run(file);
    FollowingWorld w;
    ApplySettings(w.world, settings::Get().Get(), file.string());
    EXPECT_FLOAT_EQ(w.audio->MusicVolume(), 0.4f);
    EXPECT_TRUE(w.HasStickKey(SDLK_l));
    run.Follow([&w]() -> World& { return w.world; });
    EXPECT_TRUE(settings::Get().SetFullscreen(true));
  }
  // A separate store on the same path has to get its values from disk, so the checks below cannot
  // be met by what the run held in memory. The volume of 0.4 shows that writing one changed field
  // keeps the others.
  settings::Store reread(file);
  reread.Load();
  EXPECT_TRUE(reread.Get().fullscreen) << "a change is in the file at once";
  EXPECT_FLOAT_EQ(reread.Get().musicVolume, 0.4f);
  std::filesystem::remove_all(dir);
}

TEST(RunSettings, AFileWithBindingsThatCannotBePlayedIsRefusedWithTheReason) {
  log::SetQuiet(true);
  log::ClearHistory();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("snackfall-run-bindings-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "settings.json";
  // Each case pairs a file's text with the reason expected in the log. In the first, D is listed
  // for both jump and right, and the complaint is placed on jump.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"version":1,"keys":{"jump":["D"],"right":["Right","D"]}})", "keys.jump: D already moves right"},
      {R"({"version":1,"keys":{"left":["Escape"]}})", "keys.left: Escape is kept for the menus"},
      {R"({"version":1,"gamepad":{"attack":["x"],"pause":["x"]}})", "gamepad.attack: x already pauses"},
      {R"({"version":1,"keys":{"attack":["Thrust"]}})", "keys.attack: Thrust is not a key"},
  };
  for (const auto& [text, problem] : cases) {
    // Starts each case with an empty folder, so a ".broken" file from the case before cannot
    // satisfy the check at the end of the loop.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(file) << text;
    {
      RunSettings run(file);
      // One bad binding rejects the file as a whole: the store then equals the defaults, and D
      // moves the stick again as it does by default.
      EXPECT_EQ(settings::Get().Get(), settings::Settings::Defaults()) << text;
      FollowingWorld w;
      ApplySettings(w.world, settings::Get().Get(), file.string());
      EXPECT_TRUE(w.HasStickKey(SDLK_d)) << text;
    }
    const auto& history = log::History();
    // The history is cleared once, before the loop, so lines of earlier cases are still in it. The
    // four reasons differ, so a match can only come from the case at hand.
    EXPECT_TRUE(std::any_of(history.begin(), history.end(), [&](const std::string& line) {
      return line.find(file.string() + " is broken (" + problem + ")") != std::string::npos;
    })) << text << "\nlast logged: " << (history.empty() ? "nothing" : history.back());
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".broken")) << "the player's file is kept, not lost";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sf::app
