/*
 * At scene start, looks for the flag that SkinsPanel has set and hands the matching set name to
 * the Animator found under Player; with no flag set, the Animator is left as it was.
 */
#include "cosmetics/SkinChanger.h"

#include "cosmetics/SkinsPanel.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace game {

void SkinChanger::Describe(sf::TypeBuilder<SkinChanger>& t) {
  t.Field("Player", &SkinChanger::Player)
      .Field("Sk1", &SkinChanger::Sk1)
      .Field("Sk2", &SkinChanger::Sk2)
      .Field("Sk3", &SkinChanger::Sk3)
      .Field("Sk4", &SkinChanger::Sk4)
      .Field("Sk5", &SkinChanger::Sk5);
}

void SkinChanger::Start() {
  auto* animator = Player ? Player->GetComponentInChildren<sf::anim::Animator>() : nullptr;
  if (!animator) return;
  // Skin n sits at index n - 1, so this list needs at least SkinsPanel::kSkins entries.
  const std::string* sets[] = {&Sk1, &Sk2, &Sk3, &Sk4, &Sk5};
  for (int n = 1; n <= SkinsPanel::kSkins; ++n)
    if (SkinsPanel::Flag(n)) animator->SetAnimationSet(*sets[n - 1]);
}

}  // namespace game
