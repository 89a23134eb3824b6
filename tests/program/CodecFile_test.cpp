/*
 * Tests CodecFile's buffering over a host file: the position, the data and the errors a caller
 * sees must not depend on what the buffer holds. The first test shares its byte vector with the
 * memory file, so it can look at what reached the host; the second uses a host whose writes fail.
 */
#include "program/CodecFile.h"

#include <gtest/gtest.h>

#include <numeric>

#include "program/CodecMemoryFile.h"

namespace sheetrun::program {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(CodecFile, ReadsAndWritesMixWithSeeksAcrossTheBuffer) {
  auto bytes = std::make_shared<Bytes>(10000);
  std::iota(bytes->begin(), bytes->end(), 0);
  CodecFile f(std::make_unique<CodecMemoryFile>(bytes));
  uint8_t b[5000];
  EXPECT_EQ(f.Read(b, 10), 10u);
  EXPECT_EQ(b[9], 9);
  // A write after a read lands at the logical position, not where the buffer read ahead to.
  uint8_t w[3] = {0xAA, 0xBB, 0xCC};
  f.Write(w, 3);
  EXPECT_EQ(f.Tell(), 13);
  EXPECT_EQ(f.Read(b, 4000), 4000u) << "a large read straight from the host";
  EXPECT_EQ(b[0], 13);
  // Written bytes may still sit in the buffer, so the vector is checked only after a flush.
  ASSERT_TRUE(f.Flush());
  EXPECT_EQ((*bytes)[10], 0xAA);
  EXPECT_EQ((*bytes)[12], 0xCC);
  ASSERT_TRUE(f.Seek(9998));
  // Only bytes 9998 and 9999 are left of the 10000; a short read at the end is no failure.
  EXPECT_EQ(f.Read(b, 10), 2u);
  EXPECT_TRUE(f.AtEnd());
  EXPECT_FALSE(f.Failed());
  EXPECT_FALSE(f.Seek(-1));
  EXPECT_TRUE(f.Failed()) << "a seek before the start is an error";
}

TEST(CodecFile, HostErrorsStay) {
  class Broken : public CodecMemoryFile {
   public:
    host::IoResult Write(std::span<const uint8_t>) override {
      return {0, host::DosError::kWriteFault};
    }
  };
  CodecFile f(std::make_unique<Broken>());
  uint8_t x[8] = {};
  f.Write(x, 8);
  EXPECT_FALSE(f.Flush());
  EXPECT_EQ(f.LastError(), host::DosError::kWriteFault);
  f.Write(x, 8);
  EXPECT_EQ(f.LastError(), host::DosError::kWriteFault) << "the first error is kept";
  CodecFile none(nullptr);
  EXPECT_EQ(none.Read(x, 1), 0u);
  EXPECT_TRUE(none.Failed());
}

}  // namespace
}  // namespace sheetrun::program
