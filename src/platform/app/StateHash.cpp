/*
 * Boils the running world down to eight part digests and one total that two runs can compare.
 * HashState walks the objects once, feeding identities, transforms, velocities and component
 * fields to separate hashers, then adds the progress store, the flags, the random generator and
 * the clock from outside that walk. Mixing depends on order, so equal states match only when they
 * are visited in the same order. Because the parts stay separate, a StateHash comparison can name
 * what drifted.
 */
#include "platform/app/StateHash.h"

#include <cstring>

#include "platform/core/Flags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/ProgressStore.h"

namespace sf::app {

namespace {

/// A running 64-bit hash: each word is mixed in (splitmix64's finaliser), so order matters.
class Hasher {
 public:
  void Add(std::uint64_t word) {
    std::uint64_t z = (state_ ^ word) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    state_ = z ^ (z >> 31);
  }
  // Floats by their bits (memcpy rather than std::bit_cast, which the browser
  // toolchain's library lacks).
  void Add(float value) {
    // Equality here is stricter than ==: 0.0f and -0.0f compare equal but have different bits, so
    // they hash differently.
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
  }
  void Add(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
  }
  void Add(bool value) { Add(static_cast<std::uint64_t>(value ? 1 : 2)); }
  // Widened through a signed type first, so -1 becomes 64 set bits.
  void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
  void Add(std::string_view text) {
    // The length goes in first to keep neighbouring strings apart: "ab" then "c" adds 2 and 1 as
    // lengths, "a" then "bc" adds 1 and 2. It also tells a short tail from one that really ends in
    // zero bytes.
    Add(static_cast<std::uint64_t>(text.size()));
    std::uint64_t word = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
      std::memcpy(&word, text.data() + i, 8);
      Add(word);
    }
    if (i < text.size()) {
      // Cleared so that no bytes of the previous word remain beside the tail. A text of 11
      // characters adds its length, one full word, then 3 characters padded with zeros.
      word = 0;
      std::memcpy(&word, text.data() + i, text.size() - i);
      Add(word);
    }
  }
  std::uint64_t Value() const { return state_; }

 private:
  // Every Hasher starts from this same value, so a part that receives no words still has a fixed
  // digest.
  std::uint64_t state_ = 0x736e61636b66616cull;
};

// Reads each described field through its address function and casts the slot by the declared type,
// so the two must agree. Lists, fields without an address and components without type info add
// nothing.
void AddFields(Hasher& h, Component& component) {
  const TypeInfo* info = component.Info();
  if (!info) return;
  for (const FieldInfo& field : info->fields) {
    if (field.isList || !field.address) continue;
    void* slot = field.address(component);
    if (!slot) continue;
    switch (field.type) {
      case FieldType::Bool: h.Add(*static_cast<bool*>(slot)); break;
      case FieldType::Int: h.Add(*static_cast<int*>(slot)); break;
      case FieldType::Float: h.Add(*static_cast<float*>(slot)); break;
      case FieldType::String: h.Add(std::string_view(*static_cast<std::string*>(slot))); break;
      case FieldType::Vec2: {
        const Vec2& v = *static_cast<Vec2*>(slot);
        h.Add(v.x);
        h.Add(v.y);
        break;
      }
      case FieldType::LayerMask: h.Add(static_cast<std::uint64_t>(static_cast<LayerMask*>(slot)->bits)); break;
      default: break;  // references: the object set covers what they point at
    }
  }
}

}  // namespace

// Compares the parts only, not the total. The "none" result is one past the last part, so check it
// before indexing kPartNames.
std::size_t StateHash::FirstDifference(const StateHash& other) const {
  for (std::size_t i = 0; i < kParts; ++i)
    if (parts[i] != other.parts[i]) return i;
  return kParts;
}

// With parts 1 and 7 different this gives "transforms, time"; with equal parts it is empty.
std::string StateHash::Differences(const StateHash& other) const {
  std::string names;
  for (std::size_t i = 0; i < kParts; ++i)
    if (parts[i] != other.parts[i]) names += (names.empty() ? "" : ", ") + std::string(kPartNames[i]);
  return names;
}

StateHash HashState(const World& world) {
  Hasher objects, transforms, velocities, fields, storeHash, flags, rng, time;
  for (const auto& owned : world.Objects()) {
    const GameObject& object = *owned;
    objects.Add(static_cast<std::uint64_t>(object.Id()));
    objects.Add(std::string_view(object.Name()));
    objects.Add(std::string_view(object.Tag()));
    objects.Add(object.Layer());
    objects.Add(object.ActiveSelf());
    objects.Add(object.IsDestroyed());
    objects.Add(static_cast<std::uint64_t>(object.Parent() ? object.Parent()->Id() : 0));
    const Transform& t = object.GetTransform();
    const Vec3 p = t.LocalPosition();
    transforms.Add(p.x);
    transforms.Add(p.y);
    transforms.Add(p.z);
    transforms.Add(t.LocalAngle());
    transforms.Add(t.LocalTurned());
    for (const auto& component : object.Components()) {
      objects.Add(component->TypeName());
      objects.Add(component->Enabled());
      // Only bodies add words to this part, so a world without any leaves it at its starting
      // value.
      if (const auto* body = component->As<physics::Rigidbody2D>()) {
        const Vec2 v = body->Velocity();
        velocities.Add(v.x);
        velocities.Add(v.y);
        velocities.Add(body->AngularVelocity());
      }
      AddFields(fields, *component);
    }
  }
  for (const auto& [key, value] : store::Get().All()) {
    storeHash.Add(std::string_view(key));
    storeHash.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
  }
  const FlagRegistry& registry = FlagRegistry::Instance();
  for (const std::string& name : registry.Names()) {
    flags.Add(std::string_view(name));
    // The name is already mixed in, so a flag with no value, or one that is neither bool nor int,
    // still counts by its name.
    if (const auto value = registry.Get(name)) {
      if (const bool* b = std::get_if<bool>(&*value)) flags.Add(*b);
      else if (const int* i = std::get_if<int>(&*value)) flags.Add(*i);
    }
  }
  rng.Add(random::CurrentSeed());
  rng.Add(random::Draws());
  const GameTime& clock = world.Time();
  time.Add(clock.time);
  time.Add(clock.unscaledTime);
  time.Add(clock.timeScale);
  time.Add(clock.frameCount);
  time.Add(clock.fixedStepCount);

  StateHash hash;
  // The order must match kPartNames, since the comparisons use one index for both.
  hash.parts = {objects.Value(), transforms.Value(), velocities.Value(), fields.Value(),
                storeHash.Value(), flags.Value(), rng.Value(), time.Value()};
  Hasher total;
  for (const std::uint64_t part : hash.parts) total.Add(part);
  hash.total = total.Value();
  return hash;
}

std::string Hex(std::uint64_t value) {
  static const char* digits = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, four bits at a time, so leading zeros stay: 42 ends in "2a" after
  // fourteen zeros.
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 15];
  return text;
}

}  // namespace sf::app
