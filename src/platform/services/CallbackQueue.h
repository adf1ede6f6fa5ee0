#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace sf::services {

/// Callbacks waiting for the frame loop. A service posts a callback where it decides
/// the answer and the next Deliver() runs it, so that no callback ever runs inside the
/// call that asked for it.
class CallbackQueue {
 public:
  /// Queues `callback` (empty ones are dropped) for the next Deliver().
  void Post(std::function<void()> callback);
  /// Runs the callbacks posted before this call, oldest first. Those posted while they
  /// run wait for the next Deliver().
  void Deliver();
  std::size_t Pending() const { return pending_.size(); }

 private:
  std::vector<std::function<void()>> pending_;
};

/// The engine's face of a service: the frame loop delivers its queued callbacks.
class Pumped {
 public:
  virtual ~Pumped() = default;
  /// Delivers the callbacks queued before this call.
  virtual void Pump() = 0;
};

}  // namespace sf::services
