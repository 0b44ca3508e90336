// The TLSF pool on caller-owned buffers.
//
// Figures on a 64-bit host (header of two 8-byte words, payloads aligned to 16):
// - a request becomes at least 16 bytes (room for the two free-list links), rounded up to 16;
// - from 128 bytes on it is rounded up to the start of its class, a class being 1/32 of its
//   power of two: 4 bytes wide at 128..255, 8 at 256.., 16 at 512.., 32 at 1024.., 128 at
//   4096..8191. Below 1024 the rounding to 16 already lands on a class start, so class rounding
//   first shows at 1024: 1040 -> 1056; 5000 -> 5008 -> 5120;
// - a remainder is split off as a free block from 32 bytes on (its header plus 16 bytes of
//   payload), so a 16-byte remainder stays with the block handed out;
// - two neighbouring free blocks join into one of their sizes plus 16 (the header between them);
// - the control structure takes 6264 bytes: signature 4 (+4 padding), area list head 8,
//   first-level bitmap 4, 24 second-level bitmaps of 4 (+4 padding), 24 x 32 list heads of 8; the
//   first area must hold it plus 8 headers, 6392 bytes;
// - an area's own structure takes 64 bytes: initial block (header + 16-byte area record), the main
//   block's header and the sentinel; the least area is that plus one least payload, 80 bytes;
// - blocks stay below 2^30, the top of first-level class 23: the largest class start served is
//   2^30 - 2^24 (class 23/31); anything that rounds above it is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cvnTestShadowHeap.h"
#include "cvnTlsf.h"

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kHeader = cvnTlsf::kHeaderSize;

// Caller-owned memory, page-aligned and zeroed: the allocator may hand back the buffer of an
// earlier test, and a pool left in it would be taken over by Init.
class Buffer {
 public:
  explicit Buffer(std::size_t size)
      : m_size(size), m_bytes(static_cast<char*>(std::aligned_alloc(4096, (size + 4095) / 4096 * 4096))) {
    std::memset(m_bytes, 0, m_size);
  }
  ~Buffer() { std::free(m_bytes); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  char* get() const { return m_bytes; }
  std::size_t size() const { return m_size; }

 private:
  std::size_t m_size;
  char* m_bytes;
};

char* Bytes(void* p) { return static_cast<char*>(p); }

// A first area of 16 KiB in the front half of its buffer: a buffer the allocator places right
// behind it then cannot join it.
constexpr std::size_t kFirstAreaBuffer = 32 * kKiB;
cvnTlsfPool* FirstArea(Buffer& memory) { return cvnTlsf::Init(memory.get(), kFirstAreaBuffer / 2); }

class cvnTlsfPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pool = cvnTlsf::Init(m_memory.get(), m_memory.size());
    ASSERT_NE(m_pool, nullptr);
  }
  void TearDown() override { ExpectConsistent(); }

  void ExpectConsistent() {
    const char* fault = cvnTlsf::Check(m_pool);
    EXPECT_TRUE(fault == nullptr) << fault;
  }
  void* Malloc(std::size_t n) { return cvnTlsf::Malloc(m_pool, n); }
  void Free(void* p) { cvnTlsf::Free(m_pool, p); }
  void* Realloc(void* p, std::size_t n) { return cvnTlsf::Realloc(m_pool, p, n); }

  Buffer m_memory{1024 * kKiB};
  cvnTlsfPool* m_pool = nullptr;
};

TEST(cvnTlsfLayout, StructureSizesFollowTheWordSize) {
  EXPECT_EQ(sizeof(cvnTlsfPool), 6264u);
  EXPECT_EQ(cvnTlsf::kMinPoolSize, 6392u);
  EXPECT_EQ(cvnTlsf::kAreaOverhead, 64u);
  EXPECT_EQ(cvnTlsf::kMinAreaSize, 80u);
  EXPECT_EQ(cvnTlsf::kMinSplit, 32u);
}

TEST_F(cvnTlsfPoolTest, BlockSizesFollowTheClassRounding) {
  const struct {
    std::size_t request;
    std::size_t block;
  } cases[] = {
      {0, 16},     {1, 16},      {9, 16},      {16, 16},     {17, 32},     {100, 112},
      {127, 128},  {200, 208},   {1000, 1008}, {1040, 1056}, {5000, 5120}, {300000, 303104},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    void* p = Malloc(c.request);
    void* behind = Malloc(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(cvnTlsf::BlockSize(p), c.block);
    EXPECT_EQ(cvnTlsf::RoundedSize(c.request), c.block);
    EXPECT_EQ(Bytes(behind), Bytes(p) + c.block + kHeader) << "remainder split off right behind";
    Free(p);
    Free(behind);
    ExpectConsistent();
  }
}

TEST_F(cvnTlsfPoolTest, SmallRemaindersStayWithTheBlock) {
  const struct {
    std::size_t freeBlock;
    std::size_t request;
    std::size_t handedOut;
  } cases[] = {
      {64, 48, 64},  // remainder 16: kept
      {64, 33, 64},  // 33 -> 48, remainder 16: kept
      {64, 32, 32},  // remainder 32: split off
      {96, 64, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    void* hole = Malloc(c.freeBlock);
    void* guard = Malloc(16);
    Free(hole);
    void* p = Malloc(c.request);
    EXPECT_EQ(p, hole) << "the smallest fitting free block is taken";
    EXPECT_EQ(cvnTlsf::BlockSize(p), c.handedOut);
    ExpectConsistent();
    Free(p);
    Free(guard);
  }
}

// A run of used blocks of one size carved from one free block: they lie one behind the other,
// each of exactly the size but the last, which keeps a remainder too small to split off; a larger
// remainder goes back as a free block behind the run. Released, the run joins again.
TEST_F(cvnTlsfPoolTest, RunsAreCarvedFromOneFreeBlock) {
  const struct {
    std::size_t size;
    std::size_t count;
    std::size_t freeBlock;  // the hole the run goes into
    std::size_t last;       // the last block's size
  } cases[] = {
      {48, 4, 240, 48},   // 4 x (16 + 48) - 16: an exact fit
      {48, 4, 256, 64},   // remainder 16: kept by the last block
      {48, 4, 272, 48},   // remainder 32: split off
      {16, 1, 32, 32},    // one block keeps the remainder too
      {16, 32, 1008, 16},
      {1008, 3, 3072, 1024},  // 3056 bytes, looked for in the class of 3072
      {1008, 3, 3136, 1008},  // split at 3056, not at the class rounding
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " x " + std::to_string(c.count) + " in " + std::to_string(c.freeBlock));
    void* hole = Malloc(c.freeBlock);
    void* guard = Malloc(16);
    ASSERT_EQ(cvnTlsf::BlockSize(hole), c.freeBlock);
    Free(hole);
    std::vector<void*> run(c.count);
    ASSERT_EQ(cvnTlsf::MallocRun(m_pool, c.size, c.count, run.data()), c.count);
    EXPECT_EQ(run[0], hole) << "the smallest free block that holds the run";
    for (std::size_t i = 0; i < c.count; ++i) {
      SCOPED_TRACE(i);
      if (i > 0) {
        EXPECT_EQ(Bytes(run[i]), Bytes(run[i - 1]) + kHeader + c.size);
      }
      EXPECT_EQ(cvnTlsf::BlockSize(run[i]), i + 1 == c.count ? c.last : c.size);
      EXPECT_FALSE(cvnTlsf::BlockIsFree(run[i]));
      EXPECT_EQ(cvnTlsf::BlockTag(run[i]), 0u);
    }
    ExpectConsistent();
    for (void* p : run) Free(p);
    ExpectConsistent();
    void* joined = Malloc(c.freeBlock);
    EXPECT_EQ(joined, hole) << "the run joined into its hole again";
    Free(joined);
    Free(guard);
  }
}

TEST_F(cvnTlsfPoolTest, RunsThatFitNoFreeBlockOrNoSizeAreRefused) {
  const std::size_t free = cvnTlsf::FreeSize(m_pool);
  std::vector<void*> out(1000);
  const struct {
    const char* name;
    std::size_t size;
    std::size_t count;
  } cases[] = {
      {"larger than the pool", 4096, 1000},
      {"beyond any block", 4096, std::size_t{1} << 40},
      {"no blocks", 64, 0},
      {"below the least payload", 8, 2},
      {"not a multiple of the alignment", 40, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cvnTlsf::MallocRun(m_pool, c.size, c.count, out.data()), 0u);
    EXPECT_EQ(cvnTlsf::FreeSize(m_pool), free) << "the pool unchanged";
    ExpectConsistent();
  }
}

TEST_F(cvnTlsfPoolTest, ReleasedNeighboursJoin) {
  const struct {
    const char* name;
    int order[3];
  } cases[] = {
      {"forward", {0, 1, 2}},
      {"backward", {2, 1, 0}},
      {"middle last", {0, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* blocks[3];
    for (void*& b : blocks) b = Malloc(64);
    void* guard = Malloc(16);
    Free(nullptr);
    for (int i : c.order) Free(blocks[i]);
    ExpectConsistent();
    void* joined = Malloc(3 * 64 + 2 * kHeader);
    EXPECT_EQ(joined, blocks[0]);
    EXPECT_EQ(cvnTlsf::BlockSize(joined), 224u);
    Free(joined);
    Free(guard);
  }
}

// A used block's tag: kept while neighbours come and go, invisible in its size and to the joins,
// gone once the block is released or reallocated (a block the pool hands out has none).
TEST_F(cvnTlsfPoolTest, TagsStayWithTheUsedBlockAndGoWithItsRelease) {
  const struct {
    const char* name;
    bool realloc;
  } cases[] = {{"released", false}, {"reallocated in place", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* front = Malloc(64);
    void* tagged = Malloc(100);
    void* behind = Malloc(64);
    void* guard = Malloc(16);
    EXPECT_EQ(cvnTlsf::BlockTag(tagged), 0u);
    cvnTlsf::SetBlockTag(tagged, cvnTlsf::kTagMask);
    EXPECT_EQ(cvnTlsf::BlockSize(tagged), 112u);
    Free(front);  // sets the tagged block's previous-free bit
    EXPECT_EQ(cvnTlsf::BlockTag(tagged), cvnTlsf::kTagMask);
    EXPECT_EQ(cvnTlsf::BlockSize(tagged), 112u);
    ExpectConsistent();
    front = Malloc(64);  // clears it again
    EXPECT_EQ(cvnTlsf::BlockTag(tagged), cvnTlsf::kTagMask);
    cvnTlsf::SetBlockTag(tagged, 7);
    EXPECT_EQ(cvnTlsf::BlockTag(tagged), 7u);
    if (c.realloc) {
      EXPECT_EQ(Realloc(tagged, 100), tagged);
      EXPECT_EQ(cvnTlsf::BlockTag(tagged), 0u);
      EXPECT_EQ(cvnTlsf::BlockSize(tagged), 112u);
    }
    Free(tagged);
    Free(behind);
    Free(front);
    ExpectConsistent();  // also: no free block keeps a tag
    void* joined = Malloc(64 + 112 + 64 + 2 * kHeader);
    EXPECT_EQ(joined, front);
    EXPECT_EQ(cvnTlsf::BlockTag(joined), 0u);
    Free(joined);
    void* whole = Malloc(100);
    EXPECT_EQ(cvnTlsf::BlockTag(whole), 0u);
    Free(whole);
    Free(guard);
  }
}

TEST_F(cvnTlsfPoolTest, FreeSizeCountsTheFreeBlocks) {
  const std::size_t whole = m_memory.size() - 6272 - cvnTlsf::kAreaOverhead;  // control structure rounded to 16
  EXPECT_EQ(cvnTlsf::FreeSize(m_pool), whole);
  void* a = Malloc(1000);
  void* b = Malloc(100);
  EXPECT_EQ(cvnTlsf::FreeSize(m_pool), whole - (1008 + kHeader) - (112 + kHeader));
  Free(a);
  EXPECT_EQ(cvnTlsf::FreeSize(m_pool), whole - (112 + kHeader) - kHeader) << "two free blocks, two headers";
  Free(b);
  EXPECT_EQ(cvnTlsf::FreeSize(m_pool), whole) << "joined again";
}

TEST_F(cvnTlsfPoolTest, ReallocKeepsTheAddressWhereTheBlockAllows) {
  // Shrinking keeps the address and frees the tail.
  char* p = static_cast<char*>(Malloc(1000));
  std::memset(p, 'a', 1000);
  EXPECT_EQ(Realloc(p, 100), p);
  EXPECT_EQ(cvnTlsf::BlockSize(p), 112u);
  EXPECT_EQ(Malloc(800), p + 112 + kHeader);
  ExpectConsistent();

  // Growing into a free neighbour keeps the address.
  char* q = static_cast<char*>(Malloc(100));
  void* neighbour = Malloc(500);
  void* guard = Malloc(16);
  std::memset(q, 'b', 100);
  Free(neighbour);
  EXPECT_EQ(Realloc(q, 400), q);
  EXPECT_EQ(cvnTlsf::BlockSize(q), 400u);
  EXPECT_EQ(std::string(q, 100), std::string(100, 'b'));
  ExpectConsistent();

  // Shrinking next to a free neighbour hands the slack to it: 400 + 224 + a header, less 208.
  EXPECT_EQ(Realloc(q, 208), q);
  EXPECT_EQ(Malloc(400 + 224 + kHeader - 208 - kHeader), q + 208 + kHeader);
  ExpectConsistent();

  // Growing past a used neighbour moves the content and frees the old block.
  char* r = static_cast<char*>(Malloc(100));
  void* used = Malloc(100);
  std::memset(r, 'c', 100);
  char* moved = static_cast<char*>(Realloc(r, 1000));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, r);
  EXPECT_EQ(std::string(moved, 100), std::string(100, 'c'));
  EXPECT_EQ(Malloc(100), r) << "the old block was released";
  (void)used;
  (void)guard;
}

TEST_F(cvnTlsfPoolTest, ReallocOfNullOrToZero) {
  EXPECT_EQ(Realloc(nullptr, 0), nullptr);
  void* p = Realloc(nullptr, 50);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Realloc(p, 0), nullptr);
  EXPECT_EQ(Malloc(50), p) << "realloc to 0 released the block";
}

TEST_F(cvnTlsfPoolTest, CallocZeroesAndRefuses) {
  void* dirty = Malloc(256);
  std::memset(dirty, 0xAB, 256);
  Free(dirty);
  auto* zeroed = static_cast<unsigned char*>(cvnTlsf::Calloc(m_pool, 16, 16));
  ASSERT_EQ(static_cast<void*>(zeroed), dirty);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(zeroed[i], 0) << i;

  const struct {
    std::size_t count, size;
  } refused[] = {{0, 8}, {8, 0}, {SIZE_MAX / 2, 3}, {1 << 15, 1 << 15}};
  for (const auto& c : refused) EXPECT_EQ(cvnTlsf::Calloc(m_pool, c.count, c.size), nullptr);
}

TEST_F(cvnTlsfPoolTest, RequestsOfOneGibiByteAreRefused) {
  constexpr std::size_t kLargestClassStart = cvnTlsf::kMaxAreaSize - (std::size_t{1} << 24);
  EXPECT_EQ(cvnTlsf::RoundedSize(kLargestClassStart), kLargestClassStart);
  for (std::size_t n : {kLargestClassStart + 1, cvnTlsf::kMaxAreaSize - 1, cvnTlsf::kMaxAreaSize,
                        SIZE_MAX}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(cvnTlsf::RoundedSize(n), 0u);
    EXPECT_EQ(Malloc(n), nullptr);
  }
  char* p = static_cast<char*>(Malloc(64));
  std::memset(p, 'k', 64);
  EXPECT_EQ(Realloc(p, cvnTlsf::kMaxAreaSize), nullptr);
  EXPECT_EQ(std::string(p, 64), std::string(64, 'k')) << "failed realloc keeps the block";
}

TEST(cvnTlsfInit, RefusesUnusableAreas) {
  Buffer memory(64 * kKiB);
  const struct {
    const char* name;
    void* area;
    std::size_t size;
  } cases[] = {
      {"null", nullptr, memory.size()},
      {"empty", memory.get(), 0},
      {"below the control structure and 8 headers", memory.get(), cvnTlsf::kMinPoolSize - 1},
      {"misaligned", memory.get() + 8, memory.size() - 8},
      // Refused on its size alone, before the memory is touched.
      {"1 GiB", memory.get(), cvnTlsf::kMaxAreaSize},
  };
  for (const auto& c : cases) EXPECT_EQ(cvnTlsf::Init(c.area, c.size), nullptr) << c.name;

  cvnTlsfPool* least = cvnTlsf::Init(memory.get(), cvnTlsf::kMinPoolSize);
  ASSERT_NE(least, nullptr);
  EXPECT_NE(cvnTlsf::Malloc(least, 48), nullptr) << "room for one block of 48 bytes";
  EXPECT_EQ(cvnTlsf::Malloc(least, 16), nullptr);
  EXPECT_EQ(cvnTlsf::Check(least), nullptr);
}

TEST(cvnTlsfInit, KeepsThePoolAlreadyThere) {
  Buffer memory(64 * kKiB);
  cvnTlsfPool* pool = cvnTlsf::Init(memory.get(), memory.size());
  char* p = static_cast<char*>(cvnTlsf::Malloc(pool, 100));
  std::memset(p, 'z', 100);
  EXPECT_EQ(cvnTlsf::Init(memory.get(), memory.size()), pool);
  EXPECT_EQ(std::string(p, 100), std::string(100, 'z'));
  EXPECT_NE(cvnTlsf::Malloc(pool, 100), p) << "the block is still in use";
  EXPECT_EQ(cvnTlsf::Check(pool), nullptr);
}

TEST(cvnTlsfAddArea, RefusesUnusableAreas) {
  Buffer poolMemory(kFirstAreaBuffer);
  Buffer memory(16 * kKiB);
  cvnTlsfPool* pool = FirstArea(poolMemory);
  const struct {
    const char* name;
    cvnTlsfPool* pool;
    void* area;
    std::size_t size;
  } cases[] = {
      {"no pool", nullptr, memory.get(), memory.size()},
      {"null", pool, nullptr, memory.size()},
      {"misaligned", pool, memory.get() + 8, 1024},
      {"below its structure and one least block", pool, memory.get(), cvnTlsf::kMinAreaSize - 1},
      {"1 GiB", pool, memory.get(), cvnTlsf::kMaxAreaSize},
  };
  for (const auto& c : cases) EXPECT_EQ(cvnTlsf::AddArea(c.pool, c.area, c.size), 0u) << c.name;
  EXPECT_EQ(cvnTlsf::AddArea(pool, memory.get(), cvnTlsf::kMinAreaSize), cvnTlsf::kMinPayload);
  EXPECT_EQ(cvnTlsf::Check(pool), nullptr);
}

// An area that shares a byte with the pool would be built over live structure: refused, and the
// pool is as it was.
TEST(cvnTlsfAddArea, RefusesAreasOverlappingThePool) {
  constexpr std::size_t kPiece = 16 * kKiB;
  Buffer poolMemory(32 * kKiB);  // the first area is its middle half
  Buffer region(4 * kPiece);
  char* first = poolMemory.get() + 8 * kKiB;
  cvnTlsfPool* pool = cvnTlsf::Init(first, 16 * kKiB);
  char* added = region.get() + kPiece;  // the area [kPiece, 2 kPiece) of the region
  ASSERT_NE(cvnTlsf::AddArea(pool, added, kPiece), 0u);
  char* inUse = static_cast<char*>(cvnTlsf::Malloc(pool, 12 * kKiB));
  ASSERT_GE(inUse, added);
  ASSERT_LT(inUse, added + kPiece);
  std::memset(inUse, 'u', 12 * kKiB);

  const struct {
    const char* name;
    char* area;
    std::size_t size;
  } cases[] = {
      {"the same area again", added, kPiece},
      {"its first half", added, kPiece / 2},
      {"starting inside it", added + kPiece / 2, kPiece},
      {"ending inside it", region.get() + kPiece / 2, kPiece},
      {"around it", region.get(), 3 * kPiece},
      {"its last 16 bytes and beyond", added + kPiece - 16, kPiece},
      {"inside the first area", first + 8 * kKiB, 4 * kKiB},
      {"over the control structure", first - 4 * kKiB, 8 * kKiB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cvnTlsf::AddArea(pool, c.area, c.size), 0u);
    ASSERT_EQ(cvnTlsf::Check(pool), nullptr);
    EXPECT_EQ(std::string(inUse, 12 * kKiB), std::string(12 * kKiB, 'u'));
  }

  // Right next to it on either side is no overlap: both join it (and the walk ends).
  EXPECT_EQ(cvnTlsf::AddArea(pool, region.get(), kPiece), kPiece - kHeader)
      << "joined in front: the new room up to the used block";
  EXPECT_NE(cvnTlsf::AddArea(pool, added + kPiece, kPiece), 0u) << "joined behind";
  EXPECT_EQ(cvnTlsf::AddArea(pool, added, kPiece), 0u) << "still refused once joined";
  EXPECT_EQ(cvnTlsf::Check(pool), nullptr);
}

// Pieces of one region added in different orders join into one area whose free block spans the
// seams; the first area lies elsewhere.
TEST(cvnTlsfAddArea, JoinsAreasInFrontAndBehind) {
  constexpr std::size_t kPiece = 16 * kKiB;
  const struct {
    const char* name;
    std::vector<int> order;  // pieces of the region, in the order added
    std::size_t spanning;    // a request (a class start) that needs every piece
  } cases[] = {
      {"new area in front of an existing one", {1, 0}, 24 * kKiB},
      {"new area behind an existing one", {0, 1}, 24 * kKiB},
      {"new area between two", {0, 2, 1}, 40 * kKiB},
      {"new area between two, added last from the front", {2, 0, 1}, 40 * kKiB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer poolMemory(kFirstAreaBuffer);
    Buffer region(3 * kPiece);
    cvnTlsfPool* pool = FirstArea(poolMemory);
    std::size_t freeBlock = 0;
    for (int piece : c.order) freeBlock = cvnTlsf::AddArea(pool, region.get() + piece * kPiece, kPiece);
    EXPECT_EQ(freeBlock, c.order.size() * kPiece - cvnTlsf::kAreaOverhead) << "one free block";
    ASSERT_EQ(cvnTlsf::Check(pool), nullptr);
    char* p = static_cast<char*>(cvnTlsf::Malloc(pool, c.spanning));
    ASSERT_NE(p, nullptr);
    EXPECT_GE(p, region.get());
    EXPECT_LE(p + c.spanning, region.get() + c.order.size() * kPiece);
    std::memset(p, 1, c.spanning);
    cvnTlsf::Free(pool, p);
    EXPECT_EQ(cvnTlsf::Check(pool), nullptr);
  }
}

// A used block at the seam stays: the joined area's free room is what is left around it.
TEST(cvnTlsfAddArea, JoinsAnAreaWhoseLastBlockIsUsed) {
  constexpr std::size_t kPiece = 16 * kKiB;
  Buffer poolMemory(kFirstAreaBuffer);
  Buffer region(2 * kPiece);
  cvnTlsfPool* pool = FirstArea(poolMemory);
  cvnTlsf::AddArea(pool, region.get(), kPiece);
  // Fill the first piece so that its last block is used.
  std::vector<void*> blocks;
  while (void* p = cvnTlsf::Malloc(pool, 1024)) blocks.push_back(p);
  while (void* p = cvnTlsf::Malloc(pool, 16)) blocks.push_back(p);
  EXPECT_EQ(cvnTlsf::AddArea(pool, region.get() + kPiece, kPiece), kPiece - kHeader)
      << "the new room joins the first piece's sentinel and our initial block";
  EXPECT_EQ(cvnTlsf::Check(pool), nullptr);
  for (void* p : blocks) cvnTlsf::Free(pool, p);
  EXPECT_NE(cvnTlsf::Malloc(pool, 24 * kKiB), nullptr);
  EXPECT_EQ(cvnTlsf::Check(pool), nullptr);
}

struct PoolHeap {
  cvnTlsfPool* pool;
  void* Malloc(std::size_t n) { return cvnTlsf::Malloc(pool, n); }
  void Free(void* p) { cvnTlsf::Free(pool, p); }
  void* Realloc(void* p, std::size_t n) { return cvnTlsf::Realloc(pool, p, n); }
  void* Calloc(std::size_t c, std::size_t s) { return cvnTlsf::Calloc(pool, c, s); }
  const char* Check() { return cvnTlsf::Check(pool); }
};

TEST(cvnTlsfShadow, RandomTrafficKeepsBlocksAndPool) {
  Buffer first(256 * kKiB);
  Buffer joined(1024 * kKiB);
  Buffer apart(256 * kKiB);
  PoolHeap heap{cvnTlsf::Init(first.get(), first.size())};
  cvnTlsf::AddArea(heap.pool, joined.get() + 512 * kKiB, 512 * kKiB);
  cvnTlsf::AddArea(heap.pool, apart.get(), apart.size());
  cvnTlsf::AddArea(heap.pool, joined.get(), 512 * kKiB);
  cvnTestShadowHeap<PoolHeap> shadow(heap, 20240601);
  shadow.Run(40000, 300, 16 * kKiB, 50);
  if (HasFatalFailure()) return;
  shadow.Run(5000, 3000, 1 * kKiB, 50);  // many small blocks, pool fuller
  if (HasFatalFailure()) return;
  shadow.ReleaseAll();
  // Everything released: the joined area is one free block again.
  char* whole = static_cast<char*>(cvnTlsf::Malloc(heap.pool, 768 * kKiB));
  EXPECT_GE(whole, joined.get());
  EXPECT_LT(whole, joined.get() + joined.size());
}

}  // namespace
