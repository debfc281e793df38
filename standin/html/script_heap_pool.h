// Script heaps made ahead of need and freed out of the way. Making a script heap (its built-in
// objects) and freeing one cost more than the rest of an ordinary page's scripting, so a helper
// thread keeps a few fresh heaps ready and frees the heaps of pages that were left. A page still
// gets a heap of its own, never used by another page before it.
//
// A heap handed back must no longer reach any object of ours (the engine cuts its wrappers'
// references first), so freeing it on the helper thread touches nothing of the pages.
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
  using FreeHeap = void (*)(Heap);

  // Heaps kept ready, and heaps waiting to be freed before the caller frees one itself (so that
  // memory stays bounded when pages are left faster than the helper frees them).
  static constexpr std::size_t kReady = 2;
  static constexpr std::size_t kWaitingToBeFreed = 4;

  ScriptHeapPool(MakeHeap make, FreeHeap free);
  // Stops the helper and frees every heap still held.
  ~ScriptHeapPool();
  ScriptHeapPool(const ScriptHeapPool&) = delete;
  ScriptHeapPool& operator=(const ScriptHeapPool&) = delete;

  // A fresh heap: a ready one, or one made now when none is ready. Null when it cannot be made.
  Heap take();
  // Frees `heap` on the helper thread, or here when too many wait already or the helper stopped.
  void giveBack(Heap heap);
  // Stops the helper (it finishes the heap in hand); from then on heaps are made and freed by
  // the caller.
  void stop();

 private:
  void work();
  bool wantsAnotherReady() const;  // with the lock held

  MakeHeap make_;
  FreeHeap free_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Heap> ready_;
  std::deque<Heap> leftBehind_;
  bool makingFailed_ = false;
  bool stopping_ = false;
  std::thread helper_;
};

}  // namespace trenmoor::html
