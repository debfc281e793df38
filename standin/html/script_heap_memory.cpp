#include "standin/html/script_heap_memory.h"

#include <cstdlib>
#include <new>

namespace trenmoor::html {

ScriptHeapMemory::~ScriptHeapMemory() {
  for (void* chunk : chunks_) std::free(chunk);
}

void* ScriptHeapMemory::allocate(std::size_t size) {
  if (!kPooled || size > kLargestPooled) return std::malloc(size);
  const std::size_t which = classOf(size);
  if (FreeBlock* block = free_[which]) {
    free_[which] = block->next;
    return block;
  }
  const std::size_t rounded = (which + 1) * kGrain;
  if (carveLeft_ < rounded) {
    void* chunk = std::malloc(kChunkBytes);
    if (!chunk) return nullptr;
    try {
      chunks_.push_back(chunk);
    } catch (const std::bad_alloc&) {
      std::free(chunk);
      return nullptr;
    }
    carve_ = static_cast<unsigned char*>(chunk);
    carveLeft_ = kChunkBytes;
  }
  void* block = carve_;
  carve_ += rounded;
  carveLeft_ -= rounded;
  return block;
}

void ScriptHeapMemory::release(void* block, std::size_t size) {
  if (!block) return;
  if (!kPooled || size > kLargestPooled) {
    std::free(block);
    return;
  }
  const std::size_t which = classOf(size);
  free_[which] = new (block) FreeBlock{free_[which]};
}

}  // namespace trenmoor::html
