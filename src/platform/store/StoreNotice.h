#pragma once

#include "platform/core/Component.h"

namespace sf::store {

/// Tells the player when the saved progress is at risk: at its start it takes the
/// store's notice (ProgressStore::TakeNotice: a damaged file set aside, the backup
/// restored, a failed save) and shows it as a problem toast for `seconds`.
class StoreNotice : public Component {
  SF_COMPONENT(StoreNotice)
  static void Describe(TypeBuilder<StoreNotice>& t);

  void Start() override;

  float seconds = 6.0f;
};

/// Registers StoreNotice with the component registry (idempotent).
void RegisterComponents();

}  // namespace sf::store
