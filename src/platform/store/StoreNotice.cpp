/*
 * Hands the store's pending notice to the toast queue as a problem when the component starts, and
 * queues nothing when the text is empty.
 */
#include "platform/store/StoreNotice.h"

#include "platform/store/ProgressStore.h"
#include "platform/ui/Toast.h"

namespace sf::store {

void StoreNotice::Describe(TypeBuilder<StoreNotice>& t) { t.Field("seconds", &StoreNotice::seconds); }

void StoreNotice::Start() {
  std::string notice = Get().TakeNotice();
  if (!notice.empty()) ui::ShowToast(std::move(notice), ui::ToastKind::Problem, seconds);
}

void RegisterComponents() { ComponentRegistry::Instance().Add<StoreNotice>(); }

}  // namespace sf::store
