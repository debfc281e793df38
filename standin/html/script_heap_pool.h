// Script heaps made ahead of need and renewed out of the way. Making a script heap (its built-in
// objects and our prototypes) costs more than the rest of an ordinary page's scripting, so one
// heap serves page after page: when a page is left, a helper thread readies its heap for the
// next page (a fresh global object, nothing of the page left reachable), or frees it when the
// page changed what every page shares. The helper also makes heaps while too few are ready.
//
// A heap handed back must no longer reach any object of ours (the engine cuts its wrappers'
// references first), so renewing or freeing it on the helper thread touches nothing of the pages.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "standin/html/script_engine.h"

namespace trenmoor::html {

class ScriptHeapPool {
 public:
  using Heap = std::shared_ptr<ScriptEngine::State>;
  using MakeHeap = Heap (*)();
  // Readies a heap a page has left for another page; false when it cannot serve another.
  using RenewHeap = bool (*)(ScriptEngine::State&);
  using FreeHeap = void (*)(Heap);

  // Heaps the pool keeps in all (in use, ready or being renewed), and heaps waiting to be renewed
  // before the caller frees one itself (so that memory stays bounded when pages are left faster
  // than the helper renews them).
  static constexpr std::size_t kHeaps = 3;
  static constexpr std::size_t kWaitingToBeRenewed = 4;

  ScriptHeapPool(MakeHeap make, RenewHeap renew, FreeHeap free);
  // Stops the helper and frees every heap still held.
  ~ScriptHeapPool();
  ScriptHeapPool(const ScriptHeapPool&) = delete;
  ScriptHeapPool& operator=(const ScriptHeapPool&) = delete;

  // A heap no page uses: a ready one, or the one the helper is readying, or one made now when
  // the helper has none in hand. Null when it cannot be made.
  Heap take();
  // Renews `heap` on the helper thread (or frees it), or frees it here when too many wait
  // already or the helper stopped.
  void giveBack(Heap heap);
  // Stops the helper (it finishes the heap in hand); from then on heaps are made and freed by
  // the caller.
  void stop();

 private:
  void work();
  bool helperHasWork() const;  // with the lock held

  MakeHeap make_;
  RenewHeap renew_;
  FreeHeap free_;
  std::mutex mutex_;
  std::condition_variable helperWakes_;  // work for the helper
  std::condition_variable heapReady_;    // a heap became ready, or the helper put one down
  std::deque<Heap> ready_;
  std::deque<Heap> leftBehind_;
  std::size_t alive_ = 0;  // heaps made and not freed
  bool busy_ = false;  // the helper has a heap in hand that will be ready
  bool makingFailed_ = false;
  bool stopping_ = false;
  std::thread helper_;
};

}  // namespace trenmoor::html
