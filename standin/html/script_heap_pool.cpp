#include "standin/html/script_heap_pool.h"

#include <utility>

namespace trenmoor::html {

ScriptHeapPool::ScriptHeapPool(MakeHeap make, RenewHeap renew, FreeHeap free)
    : make_(make), renew_(renew), free_(free) {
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
  helperWakes_.notify_one();
  heapReady_.notify_all();
  if (helper_.joinable()) helper_.join();
}

ScriptHeapPool::Heap ScriptHeapPool::take() {
  Heap heap;
  {
    std::unique_lock lock(mutex_);
    makingFailed_ = false;
    if (ready_.empty()) {
      // Waiting for the helper's heap costs less than making one here.
      helperWakes_.notify_one();
      heapReady_.wait(lock, [this] { return stopping_ || !ready_.empty() || (!busy_ && leftBehind_.empty()); });
    }
    if (!ready_.empty()) {
      heap = std::move(ready_.front());
      ready_.pop_front();
      return heap;
    }
  }
  heap = make_();
  if (heap) {
    std::lock_guard lock(mutex_);
    ++alive_;
  }
  return heap;
}

void ScriptHeapPool::giveBack(Heap heap) {
  if (!heap) return;
  bool queued = false;
  {
    std::lock_guard lock(mutex_);
    if (!stopping_ && leftBehind_.size() < kWaitingToBeRenewed) {
      leftBehind_.push_back(std::move(heap));
      queued = true;
    } else if (alive_ > 0) {
      --alive_;
    }
  }
  if (queued) helperWakes_.notify_one();
  else free_(std::move(heap));
}

bool ScriptHeapPool::helperHasWork() const { return !leftBehind_.empty() || (!makingFailed_ && alive_ < kHeaps); }

// Heaps left behind come first: renewing one is cheaper than making one. Heaps are made until
// kHeaps exist, so that while one page has a heap and the heap of the page before is being
// renewed, one more waits ready for the next page. A heap that could not be made is not tried
// again before the next take.
void ScriptHeapPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    helperWakes_.wait(lock, [this] { return stopping_ || helperHasWork(); });
    if (stopping_) return;
    Heap heap;
    const bool renewing = !leftBehind_.empty();
    if (renewing) {
      heap = std::move(leftBehind_.front());
      leftBehind_.pop_front();
    }
    // Heaps beyond kHeaps (pages that had heaps at once) go as they come back.
    const bool surplus = renewing && alive_ > kHeaps;
    busy_ = true;
    lock.unlock();
    if (!renewing) heap = make_();
    else if (surplus || !renew_(*heap)) free_(std::move(heap));
    lock.lock();
    busy_ = false;
    if (heap) {
      ready_.push_back(std::move(heap));
      if (!renewing) ++alive_;
    } else if (renewing) {
      --alive_;
    } else {
      makingFailed_ = true;
    }
    heapReady_.notify_all();
  }
}

}  // namespace trenmoor::html
