/*
 * Gives the content tests their shared ground: two component types whose public fields show what a
 * loader wrote and which hooks ran, a folder on disk for each test, and a fixture that owns a
 * world. A test registers a scene or template with Options(), loads or instantiates it in `world`,
 * then reads the fields and counters straight back. SetUp registers both component types before
 * the test body runs, because the JSON refers to them by type name.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/EngineWorld.h"

namespace sf::test {

/// A component that components of other objects point at.
class Marker : public Component {
  SF_COMPONENT(Marker)
  static void Describe(TypeBuilder<Marker>& b) { b.Field("value", &Marker::value); }

  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }

  int value = 0;
  int awakes = 0;
  int enables = 0;
};

/// One field of every kind the loader fills, and what its hooks saw of them.
class Probe : public Component {
  SF_COMPONENT(Probe)
  static void Describe(TypeBuilder<Probe>& b) {
    // These strings are the keys the test JSON uses, so renaming one breaks the scene texts even
    // when the member keeps its name.
    b.Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("loud", &Probe::loud)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("target", &Probe::target)
        .Field("marker", &Probe::marker)
        .Field("spawn", &Probe::spawn)
        .Field("sprite", &Probe::sprite)
        .Field("sound", &Probe::sound)
        .Field("steps", &Probe::steps)
        .Field("weights", &Probe::weights)
        .Field("names", &Probe::names)
        .Field("points", &Probe::points)
        .Field("flags", &Probe::flags)
        .Field("waypoints", &Probe::waypoints)
        .Field("spawns", &Probe::spawns)
        .Field("frames", &Probe::frames)
        .Field("ground", &Probe::ground)
        .Field("mode", &Probe::mode)
        .Check([](const Value& v) -> std::string {
          // A value that is not a string makes get_if return null and lands in the same error
          // branch as a wrong word. The empty string means the value is accepted: "fly" gives "",
          // while "swim" gives a message that lists both choices.
          const std::string* s = std::get_if<std::string>(&v);
          return s && (*s == "walk" || *s == "fly") ? "" : "unknown mode \"" + ValueToString(v) + "\" (walk or fly)";
        })
        .Field("look", &Probe::look)
        .NamesAsset("anims", ".json");
  }

  void Awake() override {
    // Takes a snapshot during the hook, because looking at the fields after the load cannot tell
    // whether they were filled before or after Awake.
    ++awakes;
    sawMarkerAtAwake = marker != nullptr;
    sawCountAtAwake = count;
  }
  void OnEnable() override { ++enables; }

  // A default other than zero lets a test tell a field the loader left alone from one it zeroed.
  int count = 42;
  float speed = 0.0f;
  bool loud = false;
  std::string label = "unset";
  Vec2 offset;
  Color tint;
  GameObject* target = nullptr;
  Marker* marker = nullptr;
  TemplateRef spawn = nullptr;
  SpriteRef sprite;
  SoundRef sound;
  std::vector<int> steps;
  std::vector<float> weights;
  std::vector<std::string> names;
  std::vector<Vec2> points;
  std::vector<bool> flags;
  std::vector<GameObject*> waypoints;
  std::vector<TemplateRef> spawns;
  std::vector<SpriteRef> frames;
  LayerMask ground;
  std::string mode = "walk";  ///< checked: "walk" or "fly"
  std::string look;           ///< names assets/anims/<look>.json

  int awakes = 0;
  int enables = 0;
  bool sawMarkerAtAwake = false;
  int sawCountAtAwake = 0;
};

inline void RegisterTestComponents() {
  ComponentRegistry::Instance().Add<Marker>();
  ComponentRegistry::Instance().Add<Probe>();
}

/// A folder under the system's temporary directory, removed with the object.
class TempDir {
 public:
  TempDir() {
    // Null unless a test is running, so a TempDir has to be created inside a test and not as a
    // global.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps apart test processes running at the same time; suite and test name keep
    // apart the tests within one.
    std::string name = std::string("snackfall-content-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    // Parameterized tests have slashes in their names, which would turn the single folder into
    // nested ones.
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // With an error_code the removal reports failure without throwing; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  /// Writes `text` to `relative` under the folder, making folders as needed.
  std::filesystem::path Write(const std::string& relative, const std::string& text) const {
    // An absolute `relative` would replace path_ entirely in this join, so the file would land
    // outside the folder.
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on file
    // before the path is returned. An existing file is overwritten, which lets a test edit one
    // between loads.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::filesystem::path path_;
};

/// A world with the test components registered and log output kept off stderr.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents();
    log::SetQuiet(true);
    // Failure messages quote the last history entry, which must come from the current test.
    log::ClearHistory();
  }
  void TearDown() override { log::SetQuiet(false); }

  /// Layers used by the test scenes, including one above 15.
  static content::LayerTable Layers() {
    content::LayerTable table;
    std::string error;
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(table.Add("UI", 5, error)) << error;
    EXPECT_TRUE(table.Add("Player", 9, error)) << error;
    EXPECT_TRUE(table.Add("Rain", 16, error)) << error;
    return table;
  }
  static content::LoadOptions Options() {
    content::LoadOptions options;
    options.layers = Layers();
    return options;
  }

  EngineWorld world;
};

}  // namespace sf::test
