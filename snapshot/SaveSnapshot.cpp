#include "snapshot/SaveSnapshot.h"

#include <GL/gl.h>
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/NewFile.h"
#include "scene/KaleidoscopeScene.h"

int snapshotCounter = 0;

namespace {

// Room for the pattern with any three int values, signs included.
constexpr size_t kFileNameSize = 64;

// Names tried for one snapshot before it gives up: enough to pass over any
// folder of earlier snapshots, few enough that a hostile one can't stall it.
int maxNameTries = 10000;

void FormatFileName(char (&fileName)[kFileNameSize], int32_t width, int32_t height, int number) {
  std::snprintf(fileName, sizeof fileName, "snap_%03d_x_%03d_%d.png", width, height, number);
}

// Creates the snapshot's file under the first free name, from the one given
// on. Every name found taken uses up its number, so the counter and the name
// move on together; the name of the file made is left in fileName.
FILE* CreateSnapshotFile(char (&fileName)[kFileNameSize], int32_t width, int32_t height) {
  for (int tries = 1;; ++tries) {
    bool nameTaken = false;
    FILE* file = platform::CreateNewFile(fileName, &nameTaken);
    if (file || !nameTaken || tries >= maxNameTries) return file;
    FormatFileName(fileName, width, height, ++snapshotCounter);
  }
}

// The pixel buffer's size, or 0 when the viewport is empty or its bytes
// don't fit in a size_t (a 32-bit build).
size_t PixelBufferSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  const size_t row = static_cast<size_t>(width) * 3;
  if (row / 3 != static_cast<size_t>(width)) return 0;
  if (static_cast<size_t>(height) > SIZE_MAX / row) return 0;
  return row * static_cast<size_t>(height);
}

// Where the PNG goes, and why it failed. libpng's own writing and flushing
// drop errno, and its flush ignores fflush's result, so data still buffered
// when a full disk refuses it would go unnoticed until fclose.
struct Sink {
  FILE* file;
  // errno of the failed write or flush; 0 for a failure of libpng's own.
  int writeError;
  char reason[96];
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, sink->file) != length) {
    sink->writeError = errno;
    png_error(png, "Write Error");
  }
}

void FlushBytes(png_structp png) {
  Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (std::fflush(sink->file) != 0 || std::ferror(sink->file)) {
    sink->writeError = errno;
    png_error(png, "Write Error");
  }
}

// libpng's errors end in the recovery point, with the reason kept instead
// of printed: the message names the file.
void OnPngError(png_structp png, png_const_charp message) {
  Sink* sink = static_cast<Sink*>(png_get_error_ptr(png));
  const char* reason = sink->writeError != 0 ? std::strerror(sink->writeError) : message;
  std::snprintf(sink->reason, sizeof sink->reason, "%s", reason);
  png_longjmp(png, 1);
}

// One line for a snapshot that was not saved; frames go on.
void ReportFailure(const char* what, const char* fileName, const char* reason) {
  std::fprintf(stderr, "zintara: cannot %s the snapshot %s: %s\n", what, fileName, reason);
  std::fflush(stderr);
}

// A snapshot that cannot be written whole is not left looking like one.
void RemoveBrokenFile(FILE* file, const char* fileName, const char* reason) {
  std::fclose(file);
  std::remove(fileName);
  ReportFailure("write", fileName, reason);
}

// Writes the picture to the sink's file, `fileName` its title; false after
// one of libpng's errors, with the reason in the sink. The recovery point is
// here, where nothing it comes back to changes after it is set: the file's
// name and the sink are the caller's, made before.
bool WritePng(png_structp png, png_infop info, Sink* sink, char* fileName, int32_t width, int32_t height,
              png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, WriteBytes, FlushBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);

  char titleKey[] = "Title";
  char authorKey[] = "Author";
  char author[] = "Orvandel";
  char descriptionKey[] = "Description";
  char description[] = "Kaleidoscope Snapshot";
  png_text texts[3] = {};
  texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
  texts[0].key = titleKey;
  texts[0].text = fileName;
  texts[1].compression = PNG_TEXT_COMPRESSION_NONE;
  texts[1].key = authorKey;
  texts[1].text = author;
  texts[2].compression = PNG_TEXT_COMPRESSION_zTXt;
  texts[2].key = descriptionKey;
  texts[2].text = description;
  png_set_text(png, info, texts, 3);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  FlushBytes(png);
  return true;
}

}  // namespace

void SetMaxNameTriesForTest(int tries) { maxNameTries = tries; }

void SaveSnapshot(KaleidoscopeScene* scene) {
  const int number = ++snapshotCounter;
  const PictureRect picture = scene->PrepareSnapshot();
  const int32_t width = picture.width;
  const int32_t height = picture.height;

  char fileName[kFileNameSize];
  FormatFileName(fileName, width, height, number);

  // An empty viewport has no picture to save (and libpng refuses a zero
  // size); it still uses up its number.
  const size_t bufferSize = PixelBufferSize(width, height);
  if (bufferSize == 0) return;
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(bufferSize));
  if (!pixels) return;
  png_bytep* rows = static_cast<png_bytep*>(std::malloc(static_cast<size_t>(height) * sizeof(png_bytep)));
  if (!rows) {
    std::free(pixels);
    return;
  }

  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(picture.x, picture.y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  // OpenGL reads the bottom row first; PNG stores the top row first.
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  for (int32_t i = 0; i < height; ++i) rows[i] = pixels + static_cast<size_t>(height - 1 - i) * rowBytes;

  Sink sink = {};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) sink.file = CreateSnapshotFile(fileName, width, height);
  if (info && !sink.file) ReportFailure("create", fileName, std::strerror(errno));
  if (sink.file) {
    if (!WritePng(png, info, &sink, fileName, width, height, rows)) {
      RemoveBrokenFile(sink.file, fileName, sink.reason);
    } else if (std::fclose(sink.file) != 0) {
      const int closeError = errno;
      std::remove(fileName);
      ReportFailure("write", fileName, std::strerror(closeError));
    }
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  std::free(rows);
  std::free(pixels);
}
