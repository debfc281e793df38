#include "standin/html/script_heap_pool.h"

#include <utility>

namespace trenmoor::html {

ScriptHeapPool::ScriptHeapPool(MakeHeap make, FreeHeap free) : make_(make), free_(free) {
  helper_ = std::thread([this] { work(); });
}

ScriptHeapPool::~ScriptHeapPool() {
  stop();
  for (auto& heap : leftBehind_) free_(std::move(heap));
  for (auto& heap : ready_) free_(std::move(heap));
}

void ScriptHeapPool::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (helper_.joinable()) helper_.join();
}

ScriptHeapPool::Heap ScriptHeapPool::take() {
  Heap heap;
  {
    std::lock_guard lock(mutex_);
    makingFailed_ = false;
    if (!ready_.empty()) {
      heap = std::move(ready_.front());
      ready_.pop_front();
    }
  }
  wake_.notify_all();
  return heap ? heap : make_();
}

void ScriptHeapPool::giveBack(Heap heap) {
  if (!heap) return;
  bool queued = false;
  {
    std::lock_guard lock(mutex_);
    if (!stopping_ && leftBehind_.size() < kWaitingToBeFreed) {
      leftBehind_.push_back(std::move(heap));
      queued = true;
    }
  }
  if (queued) wake_.notify_all();
  else free_(std::move(heap));
}

bool ScriptHeapPool::wantsAnotherReady() const { return !makingFailed_ && ready_.size() < kReady; }

// Making comes first while no heap is ready, so that the next page waits least. A heap that
// could not be made is not tried again before the next take.
void ScriptHeapPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || wantsAnotherReady() || !leftBehind_.empty(); });
    if (stopping_) return;
    const bool making = wantsAnotherReady() && (ready_.empty() || leftBehind_.empty());
    Heap heap;
    if (!making) {
      heap = std::move(leftBehind_.front());
      leftBehind_.pop_front();
    }
    lock.unlock();
    if (making) heap = make_();
    else free_(std::move(heap));
    lock.lock();
    if (!making) continue;
    if (heap) ready_.push_back(std::move(heap));
    else makingFailed_ = true;
  }
}

}  // namespace trenmoor::html
