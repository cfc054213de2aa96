// The memory source as the library sees it: the routines behind `src`, how
// they move through a block, and one source record for every stream an
// object decodes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "images/DecodingRun.h"
#include "images/MemorySource.h"
#include "tests/images/ImageTestSupport.h"

namespace {

// A decompression object whose errors fail the test instead of exiting.
class DecompressorFixture : public testing::Test {
 protected:
  void SetUp() override {
    // The error manager must be in place before the object is created, because
    // jpeg_create_decompress already reports its own errors through it.
    decompressor_.err = jpeg_std_error(&errors_);
    // libjpeg does not allow error_exit to return, so the handler prints the message and then
    // aborts the process.
    errors_.error_exit = [](j_common_ptr info) {
      (*info->err->output_message)(info);
      std::abort();
    };
    jpeg_create_decompress(&decompressor_);
  }
  void TearDown() override { jpeg_destroy_decompress(&decompressor_); }

  jpeg_decompress_struct decompressor_;
  jpeg_error_mgr errors_;
};

using MemorySourceTest = DecompressorFixture;

TEST_F(MemorySourceTest, OffersTheWholeBlockWithItsOwnRoutines) {
  const unsigned char bytes[10] = {};
  ResourceBlock block = {bytes, sizeof(bytes)};
  AttachMemorySource(&decompressor_, &block);
  jpeg_source_mgr* source = decompressor_.src;
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->next_input_byte, bytes);
  EXPECT_EQ(source->bytes_in_buffer, sizeof(bytes));
  // The cast holds only while the library's source record is the first member of MemorySource.
  EXPECT_EQ(reinterpret_cast<MemorySource*>(source)->block, &block);
  EXPECT_EQ(source->resync_to_restart, jpeg_resync_to_restart);
  // One routine serves as both the start and the end hook.
  EXPECT_EQ(source->init_source, source->term_source);
}

TEST_F(MemorySourceTest, SkipMovesWithinTheBlockOnly) {
  const unsigned char bytes[100] = {};
  ResourceBlock block = {bytes, sizeof(bytes)};
  // The first skip sets the position and the second is the one under test. With 10 and 91, 90
  // bytes remain, so the source stops at offset 100 with none left.
  struct Case {
    long firstSkip;
    long count;
    size_t expectedOffset;
  };
  const Case cases[] = {
      {10, 0, 10},    // nothing
      {10, -5, 10},   // a negative count changes nothing either
      {10, 25, 35},   // inside the block
      {10, 90, 100},  // exactly to the end
      {10, 91, 100},  // past the end: stops at the end
      {0, 1L << 30, 100},
  };
  for (const Case& c : cases) {
    // Attaching again sets the source back to the first byte of the block, so the cases do not
    // build on each other.
    AttachMemorySource(&decompressor_, &block);
    jpeg_source_mgr* source = decompressor_.src;
    source->skip_input_data(&decompressor_, c.firstSkip);
    source->skip_input_data(&decompressor_, c.count);
    EXPECT_EQ(source->next_input_byte, bytes + c.expectedOffset) << "skip " << c.count;
    EXPECT_EQ(source->bytes_in_buffer, sizeof(bytes) - c.expectedOffset) << "skip " << c.count;
  }
}

TEST_F(MemorySourceTest, PastTheEndItWarnsAndSuppliesAnEndOfImageMarker) {
  const unsigned char bytes[4] = {0xFF, 0xD8, 0xFF, 0xE0};
  ResourceBlock block = {bytes, sizeof(bytes)};
  AttachMemorySource(&decompressor_, &block);
  jpeg_source_mgr* source = decompressor_.src;
  // Uses up all four bytes, the state in which the library asks for more input.
  source->skip_input_data(&decompressor_, 4);
  // libjpeg prints the first warning of a stream even at its default trace level, so the text can
  // be captured here.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(source->fill_input_buffer(&decompressor_));
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors_.num_warnings, 1);
  EXPECT_NE(message.find("Premature end of JPEG file"), std::string::npos) << message;
  // The two bytes are the end-of-image marker, which lets the library finish the picture instead
  // of asking for data without end.
  ASSERT_EQ(source->bytes_in_buffer, 2u);
  EXPECT_EQ(source->next_input_byte[0], 0xFF);
  EXPECT_EQ(source->next_input_byte[1], 0xD9);
  // The marker must live in storage of its own, since the block is the resource's own memory and
  // is not to be written.
  EXPECT_TRUE(source->next_input_byte < bytes || source->next_input_byte >= bytes + sizeof(bytes));
}

// The loaders' run with its begin and row steps recording what they see.
struct Recorder {
  // Both lists grow by one whenever a step begins, so their length tells how many streams a run
  // has started.
  std::vector<jpeg_source_mgr*> sources;
  std::vector<ReferencePicture> pictures;
};

bool RecordBegin(j_decompress_ptr decompressor, void* loader) {
  Recorder& recorder = *static_cast<Recorder*>(loader);
  recorder.sources.push_back(decompressor->src);
  ReferencePicture picture;
  picture.width = static_cast<int>(decompressor->output_width);
  picture.height = static_cast<int>(decompressor->output_height);
  picture.components = decompressor->output_components;
  // Sized in full here, because RecordRow copies into the samples without growing them.
  picture.samples.resize(static_cast<size_t>(picture.width) * picture.height * picture.components);
  recorder.pictures.push_back(picture);
  return true;
}

void RecordRow(const JSAMPLE* row, JDIMENSION rowIndex, void* loader) {
  // The last picture is the one being decoded, which holds because a step's begin routine runs
  // before its rows.
  ReferencePicture& picture = static_cast<Recorder*>(loader)->pictures.back();
  const size_t length = static_cast<size_t>(picture.width) * picture.components;
  // Rows are placed by their index: in a colour picture 60 pixels wide, row 2 starts at byte 360.
  std::memcpy(&picture.samples[rowIndex * length], row, length);
}

TEST(DecodingRun, ASecondStreamReusesTheSourceAndStartsAtItsOwnFirstByte) {
  const Bytes color = ReadTestStream("colour_420.jpg");
  const Bytes mask = ReadTestStream("mask.jpg");
  TestResources resources;
  resources.Add("COLOR", color);
  resources.Add("MASK", mask);
  Recorder recorder;
  const DecodingStep steps[] = {{"COLOR", RecordBegin, RecordRow}, {"MASK", RecordBegin, RecordRow}};
  ASSERT_TRUE(RunDecoding(steps, 2, &recorder));
  ASSERT_EQ(recorder.sources.size(), 2u);
  // Equal addresses show that the second stream did not get a new source record.
  EXPECT_EQ(recorder.sources[0], recorder.sources[1]);
  EXPECT_EQ(recorder.pictures[0].samples, ReferenceDecode(color).samples);
  EXPECT_EQ(recorder.pictures[1].samples, ReferenceDecode(mask).samples);
}

// A begin routine that returns false ends the run.
bool Refuse(j_decompress_ptr, void*) { return false; }

TEST(DecodingRun, EndsFalseAtAMissingStreamOrARefusedPicture) {
  TestResources resources;
  resources.Add("MASK", ReadTestStream("mask.jpg"));
  Recorder recorder;
  const DecodingStep missingSecond[] = {{"MASK", RecordBegin, RecordRow}, {"NONE", RecordBegin, RecordRow}};
  EXPECT_FALSE(RunDecoding(missingSecond, 2, &recorder));
  // The first stream was begun before the second was found missing, so one source is recorded.
  EXPECT_EQ(recorder.sources.size(), 1u);
  const DecodingStep refused[] = {{"MASK", Refuse, RecordRow}};
  EXPECT_FALSE(RunDecoding(refused, 1, &recorder));
}

}  // namespace
