// Finding named streams: the Linux resource table, its test seam, and
// OpenResourceBlock over it.
#include <gtest/gtest.h>

#include "images/ResourceBlock.h"
#include "platform/Resources.h"
#include "tests/images/ImageTestSupport.h"

namespace {

TEST(ResourceTable, FindsNamedStreamsOfTheRawDataTypeOnly) {
  TestResources resources;
  resources.Add("FIRST", {1, 2, 3});
  resources.Add("SECOND", {9, 8, 7, 6, 5});
  // The second entry is looked up, so a search that returns the first one regardless would fail on
  // the size and bytes.
  platform::ResourceHandle found = platform::FindResourceA(instanceHandle, "SECOND", platform::kRcDataType);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(platform::SizeofResource(instanceHandle, found), 5u);
  const auto* bytes = static_cast<const unsigned char*>(
      platform::LockResource(platform::LoadResource(instanceHandle, found)));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(Bytes(bytes, bytes + 5), (Bytes{9, 8, 7, 6, 5}));

  EXPECT_EQ(platform::FindResourceA(instanceHandle, "THIRD", platform::kRcDataType), nullptr);
  // Names are matched by case, so the lower-case form finds nothing.
  EXPECT_EQ(platform::FindResourceA(instanceHandle, "second", platform::kRcDataType), nullptr);
  EXPECT_EQ(platform::FindResourceA(instanceHandle, "FIRST", "ICON"), nullptr);
  EXPECT_EQ(platform::FindResourceA(instanceHandle, nullptr, platform::kRcDataType), nullptr);
  // Each call takes the null result of the one before and passes on zero or null, so a failed
  // lookup can run through the whole chain.
  EXPECT_EQ(platform::SizeofResource(instanceHandle, nullptr), 0u);
  EXPECT_EQ(platform::LoadResource(instanceHandle, nullptr), nullptr);
  EXPECT_EQ(platform::LockResource(nullptr), nullptr);
}

TEST(ResourceBlock, DescribesTheStreamInPlace) {
  TestResources resources;
  resources.Add("STREAM", {0xFF, 0xD8, 0xFF, 0xD9});
  ResourceBlock* block = OpenResourceBlock("STREAM");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->size, 4u);
  // Finds the same entry again through the platform calls, to have its address to compare with the
  // block's.
  platform::ResourceHandle resource =
      platform::FindResourceA(instanceHandle, "STREAM", platform::kRcDataType);
  EXPECT_EQ(block->data, platform::LockResource(platform::LoadResource(instanceHandle, resource)))
      << "the block points at the resource's own bytes, not a copy";
  ReleaseResourceBlock(block);
}

// An empty resource is registered but has no byte to decode, so it gives null like a missing one,
// and callers need only one check. There is no block to release in either case.
TEST(ResourceBlock, NoneForAMissingOrEmptyResource) {
  TestResources resources;
  resources.Add("EMPTY", {});
  EXPECT_EQ(OpenResourceBlock("MISSING"), nullptr);
  EXPECT_EQ(OpenResourceBlock("EMPTY"), nullptr);
}

}  // namespace
