/*
 * Runs the state machine of one object over a shared, read-only AnimationSet. Awake and
 * SetAnimationSet load a set and settle on a state; after that LateUpdate drives Step, which
 * advances the time, notes a finished one-shot, lets Choose apply the rules and ends in
 * WriteSprite. `state_`, `enteredBy_` and `spent_` are indexes into the loaded set, so they must
 * be renewed whenever it changes. Bools and triggers are kept by name, apart from the set, and
 * outlast a swap.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sf::anim {
namespace {
// CurrentState and CurrentSprite return references, so the empty answer needs an object that
// outlives the call.
const std::string kEmpty;
}  // namespace

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("animationSet", &Animator::animationSet).NamesAsset("anims", ".json").Field("speed", &Animator::speed);
  t.Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("SetAnimationSet", &Animator::SetAnimationSet);
}

void Animator::Awake() {
  if (!animationSet.empty() && Load(animationSet)) {
    Choose(false);
    WriteSprite();
  }
}

// A speed of 0 stops the frames, but the rules are still applied and can change the state.
void Animator::LateUpdate() { Step(GetWorld().Time().deltaTime * speed); }

// Replaces `set_` only on success. The state indexes are left as they were, so the caller has to
// bring them in line with the new set.
bool Animator::Load(const std::string& name) {
  AnimationLibrary* library = GetWorld().GetSystem<AnimationLibrary>();
  if (!library) {
    log::Error("anim: " + Object().Name() + ": the world has no animation library for set \"" + name + "\"");
    return false;
  }
  auto set = library->Find(name);
  if (!set) return false;
  set_ = std::move(set);
  return true;
}

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
bool Animator::GetTrigger(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

bool Animator::IsTrigger(std::string_view name) const {
  return GetTrigger(name) || (set_ && set_->UsesTrigger(name));
}

bool Animator::HasParameter(std::string_view name) const {
  return bools_.find(name) != bools_.end() || IsTrigger(name) || (set_ && set_->UsesBool(name));
}

void Animator::SetAnimationSet(const std::string& name) {
  // Copied by value, because Load may release the old set that holds the name.
  const std::string previous = state_ >= 0 ? set_->states[static_cast<std::size_t>(state_)].name : std::string();
  if (!Load(name)) return;
  animationSet = name;
  // The index belongs to the old rules and could point at an unrelated rule, or past the end, in
  // the new ones.
  spent_ = -1;
  const int same = previous.empty() ? -1 : set_->StateIndex(previous);
  if (same >= 0) {
    state_ = same;
    // The rule count stands for "chosen by no rule", the lowest priority. If a rule leads to this
    // state, the first such rule supplies the priority instead. `stateTime_` is left alone so the
    // animation goes on.
    enteredBy_ = static_cast<int>(set_->rules.size());
    for (std::size_t i = 0; i < set_->rules.size(); ++i)
      if (set_->rules[i].state == previous) {
        enteredBy_ = static_cast<int>(i);
        break;
      }
  } else {
    state_ = -1;
    stateTime_ = 0.0f;
    Choose(false);
  }
  WriteSprite();
}

// An empty `when` and an empty trigger put up no condition, so such a rule matches every time. A
// bool that was never set reads false and satisfies a condition of false.
bool Animator::Matches(const AnimRule& rule) const {
  if (!rule.trigger.empty() && !GetTrigger(rule.trigger)) return false;
  for (const auto& [name, value] : rule.when)
    if (GetBool(name) != value) return false;
  return true;
}

void Animator::Enter(int state, int rule) {
  state_ = state;
  enteredBy_ = rule;
  stateTime_ = 0.0f;
}

void Animator::Choose(bool onceDone) {
  const AnimationSet& set = *set_;
  // Example: a one-shot entered by rule 2 lets rules 0, 1 and its own rule 2 be tried, and the
  // loop returns at rule 3. After the initial fallback `enteredBy_` equals the rule count, so no
  // rule is cut off.
  const bool locked = state_ >= 0 && !onceDone && set.states[static_cast<std::size_t>(state_)].mode == PlayMode::Once;
  for (std::size_t i = 0; i < set.rules.size(); ++i) {
    const int index = static_cast<int>(i);
    // A one-shot that is still playing gives way only to rules listed before it (and
    // to its own trigger, which restarts it).
    if (locked && index > enteredBy_) return;
    const AnimRule& rule = set.rules[i];
    if (index == spent_ || !Matches(rule)) continue;
    const int target = set.StateIndex(rule.state);
    // Consumes the trigger and enters even if the target is the current state, which restarts it
    // from time 0. Left set, the trigger would restart the state on each step.
    if (!rule.trigger.empty()) {
      triggers_.erase(rule.trigger);
      Enter(target, index);
      return;
    }
    // A bool rule that leads to the current state lets it run on without resetting the time; only
    // the priority moves to this rule.
    if (target == state_) {
      if (onceDone) continue;  // a finished one-shot is left for the next rule that holds
      enteredBy_ = index;
      return;
    }
    Enter(target, index);
    return;
  }
  // Reached when no rule took effect. A state already entered is kept, so the initial one serves
  // just the first choice or a fresh one after a swap.
  if (state_ < 0) Enter(set.StateIndex(set.initial), static_cast<int>(set.rules.size()));
}

void Animator::Step(float seconds) {
  if (!set_) return;
  if (state_ >= 0) {
    stateTime_ += seconds;
    const AnimState& state = set_->states[static_cast<std::size_t>(state_)];
    // The small slack lets a float sum that falls just short of the duration count as finished.
    const bool onceDone = state.mode == PlayMode::Once && stateTime_ + 1e-4f >= state.Duration();
    // A one-shot chosen by bools plays once per time they come true, not over and over
    // while they hold.
    const int rules = static_cast<int>(set_->rules.size());
    // A state entered by the initial fallback has no rule at this index, hence the bound. Trigger
    // rules are left out because consuming the trigger already prevents a repeat.
    if (onceDone && enteredBy_ < rules && set_->rules[static_cast<std::size_t>(enteredBy_)].trigger.empty())
      spent_ = enteredBy_;
    // Must come before Choose, which skips the spent rule: once its conditions fail, the rule is
    // free again.
    if (spent_ >= 0 && !Matches(set_->rules[static_cast<std::size_t>(spent_)])) spent_ = -1;
    Choose(onceDone);
  } else {
    Choose(false);
  }
  WriteSprite();
}

const std::string& Animator::CurrentState() const {
  return state_ >= 0 ? set_->states[static_cast<std::size_t>(state_)].name : kEmpty;
}

std::size_t Animator::CurrentFrame() const {
  return state_ >= 0 ? set_->states[static_cast<std::size_t>(state_)].FrameAt(stateTime_) : 0;
}

const std::string& Animator::CurrentSprite() const {
  if (state_ < 0) return kEmpty;
  const AnimState& state = set_->states[static_cast<std::size_t>(state_)];
  // Indexes without a size test, so a set passed to AnimationLibrary::Add also needs at least one
  // frame per state.
  return state.frames[state.FrameAt(stateTime_)].name;
}

void Animator::WriteSprite() {
  // Found by name so that this module needs nothing of the renderer's.
  Component* renderer = Object().GetComponentByType("SpriteRenderer");
  if (!renderer || !renderer->Info()) return;
  const FieldInfo* field = renderer->Info()->FindField("sprite");
  // Checks the field's type and shape first, since the renderer is known here only by its name.
  if (!field || field->type != FieldType::Sprite || field->isList) return;
  const std::string& sprite = CurrentSprite();
  if (sprite.empty()) return;
  if (const Value current = field->Get(*renderer); std::get_if<std::string>(&current) && std::get<std::string>(current) == sprite)
    return;
  field->Set(*renderer, Value{sprite});
}

}  // namespace sf::anim
