// The program's own streams: embedded byte for byte as the files under
// resources/, and read by the memory source as the library expects.
#include <gtest/gtest.h>

#include <vector>

#include "images/MemorySource.h"
#include "images/ResourceBlock.h"
#include "tests/images/ImageTestSupport.h"
#include "tests/support/JpegStructure.h"

namespace {

TEST(EmbeddedStreams, AreTheShippedFilesByteForByte) {
  const struct {
    const char* name;
    const char* file;
  } streams[] = {{"JPEG_ZINTARA_RGB", "atlas_rgb.jpg"},
                 {"JPEG_ZINTARA_MASK", "atlas_mask.jpg"},
                 {"LOGO_MASK", "logo_mask.jpg"}};
  for (const auto& stream : streams) {
    SCOPED_TRACE(stream.name);
    ResourceBlock* block = OpenResourceBlock(stream.name);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Bytes(block->data, block->data + block->size), ReadFileBytes(ResourcePath(stream.file)));
    ReleaseResourceBlock(block);
  }
}

TEST(EmbeddedStreams, ComeBackWhenATestTableIsRemoved) {
  {
    TestResources resources;
    resources.Add("OTHER", {1});
    EXPECT_EQ(OpenResourceBlock("LOGO_MASK"), nullptr);
  }
  ResourceBlock* block = OpenResourceBlock("LOGO_MASK");
  EXPECT_NE(block, nullptr);
  ReleaseResourceBlock(block);
}

std::vector<long> skips;
void (*memorySkip)(j_decompress_ptr, long) = nullptr;

void RecordingSkip(j_decompress_ptr decompressor, long count) {
  skips.push_back(count);
  memorySkip(decompressor, count);
}

TEST(EmbeddedStreams, TheLogosForeignSegmentsAreEachSkippedInOneCall) {
  jpeg_decompress_struct decompressor;
  jpeg_error_mgr errors;
  decompressor.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decompressor);
  ResourceBlock* block = OpenResourceBlock("LOGO_MASK");
  ASSERT_NE(block, nullptr);
  AttachMemorySource(&decompressor, block);
  // Watch the skips on their way to the source's own routine.
  memorySkip = decompressor.src->skip_input_data;
  decompressor.src->skip_input_data = RecordingSkip;
  skips.clear();
  ASSERT_EQ(jpeg_read_header(&decompressor, TRUE), JPEG_HEADER_OK);
  // Every application segment but JFIF's APP0 and Adobe's APP14, which the
  // library reads, is skipped whole: its payload in one skip, in stream order.
  const JpegStructure structure = JpegStructure::Parse(Bytes(block->data, block->data + block->size));
  ASSERT_EQ(structure.fault, "");
  std::vector<long> foreign;
  for (const JpegSegment& segment : structure.segments) {
    const bool application = segment.marker >= 0xE0 && segment.marker <= 0xEF;
    if (application && segment.marker != 0xE0 && segment.marker != 0xEE) {
      foreign.push_back(static_cast<long>(segment.payload.size()));
    }
  }
  ASSERT_GE(foreign.size(), 2u) << "the logo no longer carries the foreign segments this test is about";
  EXPECT_EQ(skips, foreign);
  // Each skip lands on the next marker.
  EXPECT_EQ(errors.num_warnings, 0);
  EXPECT_TRUE(decompressor.saw_JFIF_marker);
  EXPECT_TRUE(decompressor.saw_Adobe_marker);
  EXPECT_EQ(decompressor.restart_interval, 64u);
  jpeg_destroy_decompress(&decompressor);
  ReleaseResourceBlock(block);
}

}  // namespace
