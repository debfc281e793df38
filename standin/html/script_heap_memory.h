// The memory of one script heap. Small blocks come from the heap's own free lists, carved from
// chunks it owns, so that a heap used by a page on one thread and renewed on another never
// contends for the process's allocator; larger blocks come from the process's allocator. A heap
// is used by one thread at a time, so nothing here is locked. Under AddressSanitizer every block
// comes from the process's allocator, so that the engine's use of memory stays checked.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace trenmoor::html {

class ScriptHeapMemory {
 public:
  // Blocks up to this size come from the free lists, unless under AddressSanitizer.
  static constexpr std::size_t kLargestPooled = 1024;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif

  ScriptHeapMemory() = default;
  // Frees every chunk: every block of the heap must have been released, or be dropped with it.
  ~ScriptHeapMemory();
  ScriptHeapMemory(const ScriptHeapMemory&) = delete;
  ScriptHeapMemory& operator=(const ScriptHeapMemory&) = delete;

  // A block of at least `size` bytes aligned for any type, or null when there is no memory.
  void* allocate(std::size_t size);
  // Gives back a block that allocate(size) gave.
  void release(void* block, std::size_t size);
  // Bytes of chunks held for small blocks.
  std::size_t chunkBytes() const { return chunks_.size() * kChunkBytes; }

 private:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kClasses = kLargestPooled / kGrain;
  static constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
  struct FreeBlock {
    FreeBlock* next;
  };
  static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

  std::array<FreeBlock*, kClasses> free_{};
  std::vector<void*> chunks_;
  unsigned char* carve_ = nullptr;  // the rest of the newest chunk
  std::size_t carveLeft_ = 0;
};

}  // namespace trenmoor::html
