// Where a request lets the window process its pending events: at the
// request's own event points and, while a transfer waits, between polling
// slices of about 20 ms. The net layer knows no toolkit: the program installs
// a hook, and with no hook installed processing events does nothing.
#pragma once

#include <functional>
#include <utility>

namespace jixia {

using EventHook = std::function<void()>;

// Installs `hook` (an empty function removes it). Returns the previous hook.
EventHook SetEventHook(EventHook hook);

// Runs the installed hook, if any. Called by WebRequest at its event points.
void ProcessPendingEvents();

// Installs a hook for the lifetime of the guard and puts the previous one
// back when it ends. Guards nest like scopes.
class ScopedEventHook {
 public:
  explicit ScopedEventHook(EventHook hook) : previous_(SetEventHook(std::move(hook))) {}
  ~ScopedEventHook() { SetEventHook(std::move(previous_)); }
  ScopedEventHook(const ScopedEventHook&) = delete;
  ScopedEventHook& operator=(const ScopedEventHook&) = delete;

 private:
  EventHook previous_;
};

}  // namespace jixia
