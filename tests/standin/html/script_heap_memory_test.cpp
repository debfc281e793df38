// A script heap's own memory: blocks aligned, apart and kept, small ones handed out again.
#include "standin/html/script_heap_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace trenmoor::html {
namespace {

TEST(ScriptHeapMemory, BlocksAreAlignedApartAndKeepTheirBytes) {
  ScriptHeapMemory memory;
  struct Block {
    unsigned char* at;
    std::size_t size;
  };
  std::vector<Block> blocks;
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 100u, 1023u, 1024u, 1025u, 5000u, 70000u}) {
    for (int copy = 0; copy < 50; ++copy) {
      auto* at = static_cast<unsigned char*>(memory.allocate(size));
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % 16, 0u) << size;
      std::memset(at, static_cast<int>(blocks.size() & 0xFF), size);
      blocks.push_back({at, size});
    }
  }
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t k = 0; k < blocks[i].size; ++k)
      ASSERT_EQ(blocks[i].at[k], static_cast<unsigned char>(i & 0xFF)) << "block " << i << " of " << blocks[i].size;
  for (const Block& b : blocks) memory.release(b.at, b.size);
}

TEST(ScriptHeapMemory, ReleasedSmallBlocksAreUsedAgain) {
  if (!ScriptHeapMemory::kPooled) GTEST_SKIP() << "every block comes from the process's allocator here";
  ScriptHeapMemory memory;
  void* first = memory.allocate(40);
  memory.release(first, 40);
  void* again = memory.allocate(48);  // the same size class of sixteen bytes
  EXPECT_EQ(again, first);
  memory.release(again, 48);
  std::vector<void*> many;
  for (int i = 0; i < 10000; ++i) many.push_back(memory.allocate(64));
  const std::size_t held = memory.chunkBytes();
  for (void* block : many) memory.release(block, 64);
  for (int i = 0; i < 10000; ++i) many[static_cast<std::size_t>(i)] = memory.allocate(64);
  EXPECT_EQ(memory.chunkBytes(), held);  // no chunk more for blocks given back and taken again
  for (void* block : many) memory.release(block, 64);
}

}  // namespace
}  // namespace trenmoor::html
