#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace sf {

/// A timed routine: a C++20 coroutine owned by a component and run by the world's
/// scheduler. Write one as a member function returning `Routine` and start it with
/// `Component::StartRoutine(MyRoutine())`. Starting runs the first step at once, before
/// the start call returns. `co_await sf::Wait(seconds)` waits in game time (frozen while
/// the time scale is 0); `co_await sf::NextFrame()` resumes in the next frame.
/// A routine ends with its object (destroyed or deactivated) and is never resumed after.
class Routine {
 public:
  struct promise_type {
    float waitSeconds = 0.0f;  ///< Requested by the last co_await, in game seconds.
    bool waitFrameOnly = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// Awaitable: suspends the routine for `seconds` of game time.
struct Wait {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitSeconds = seconds;
    h.promise().waitFrameOnly = false;
  }
  void await_resume() const noexcept {}
};

/// Awaitable: suspends the routine until the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitSeconds = 0.0f;
    h.promise().waitFrameOnly = true;
  }
  void await_resume() const noexcept {}
};

}  // namespace sf
