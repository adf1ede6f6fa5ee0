#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

// Small engine-side components for the Sandbox scene and engine tests. They know
// nothing of the game: they exercise templates, routines, timed destruction, contacts,
// bodies, flags and the store.
namespace sf::app::demo {

/// Makes `prefab` every `interval` seconds of game time at its own position, shifted
/// by a random x in [-spread, spread], until `limit` objects were made (0: no limit).
/// Each round is a routine that starts the next round before it ends.
class Spawner : public Component {
  SF_COMPONENT(Spawner)
  static void Describe(TypeBuilder<Spawner>& t);

  /// Objects made by every Spawner since the process started (flag "Spawner.total").
  static int total;

  void Start() override;
  /// Makes one object now (counts toward the limit).
  void SpawnOne();
  /// Stops and starts the rounds again.
  void Restart();

  TemplateRef prefab = nullptr;  ///< What to make.
  float interval = 1.0f;         ///< Seconds of game time between two objects.
  float spread = 0.0f;           ///< Half-width of the random x offset, metres.
  int limit = 0;                 ///< Most objects to make; 0 = no limit.
  int spawned = 0;               ///< Objects made so far (read by scenarios).

 private:
  Routine Round();
};

/// Destroys its object `seconds` of game time after it starts.
class Lifetime : public Component {
  SF_COMPONENT(Lifetime)
  static void Describe(TypeBuilder<Lifetime>& t);

  void Start() override;

  float seconds = 1.0f;  ///< Game seconds before the object is destroyed.
};

/// Counts contacts and trigger entries with objects tagged `tag` ("" counts all).
/// On disable (an orderly end, a scene change) it adds its count to the store key
/// `storeKey` when one is given, without saving.
class Counter : public Component {
  SF_COMPONENT(Counter)
  static void Describe(TypeBuilder<Counter>& t);

  void OnContactBegin(const Contact& contact) override;
  void OnTriggerEnter(const Contact& contact) override;
  void OnDisable() override;
  /// Back to zero.
  void ResetCount() { count = 0; }

  std::string tag;       ///< The tag counted; empty counts everything.
  std::string storeKey;  ///< Store key that gets the count on disable; empty: none.
  int count = 0;         ///< Contacts counted so far.

 private:
  void Hit(const Contact& contact);
};

/// Gives its object's body the velocity `velocity` (m/s) every fixed step, unless the
/// flag "Mover.frozen" is set; without a body it moves the transform itself.
class Mover : public Component {
  SF_COMPONENT(Mover)
  static void Describe(TypeBuilder<Mover>& t);

  /// Every Mover stands still while this is true (flag "Mover.frozen").
  static bool frozen;

  void FixedUpdate() override;
  /// Turns the velocity around.
  void Reverse() { velocity = velocity * -1.0f; }

  Vec2 velocity;  ///< m/s.
};

/// Registers Spawner, Lifetime, Counter and Mover and their flags (idempotent).
void RegisterComponents();

}  // namespace sf::app::demo
