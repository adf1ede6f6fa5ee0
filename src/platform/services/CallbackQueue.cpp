#include "platform/services/CallbackQueue.h"

#include <utility>

namespace sf::services {

void CallbackQueue::Post(std::function<void()> callback) {
  if (callback) pending_.push_back(std::move(callback));
}

void CallbackQueue::Deliver() {
  // Swapped out first: a callback that asks the service for something more must get
  // its answer on a later pump, never inside this loop.
  std::vector<std::function<void()>> due;
  due.swap(pending_);
  for (auto& callback : due) callback();
}

}  // namespace sf::services
