/* Writes a greyscale PGM picture as a baseline JFIF JPEG stream with a restart
 * interval and extra APPn segments between the JFIF header and the frame.
 *
 * Usage: write_logo_jpeg IN.pgm OUT.jpg QUALITY RESTART_MCUS APPN=PAYLOAD_FILE...
 * The segments are written in the order given, each with the named file's bytes
 * as its payload (APPN is 0 to 15).
 */
/* jpeglib.h uses FILE and size_t without including what declares them. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

static void Fail(const char *what, const char *name) {
  fprintf(stderr, "write_logo_jpeg: %s: %s\n", what, name);
  exit(1);
}

static unsigned char *ReadWholeFile(const char *name, long *size) {
  FILE *file = fopen(name, "rb");
  if (!file) Fail("cannot open", name);
  if (fseek(file, 0, SEEK_END) != 0) Fail("cannot seek", name);
  *size = ftell(file);
  rewind(file);
  unsigned char *bytes = malloc(*size > 0 ? (size_t)*size : 1);
  if (!bytes || fread(bytes, 1, (size_t)*size, file) != (size_t)*size) Fail("cannot read", name);
  fclose(file);
  return bytes;
}

/* A binary PGM ("P5") with 8-bit samples and no comments, as Pillow writes it. */
static unsigned char *ReadPgm(const char *name, int *width, int *height) {
  long size = 0;
  unsigned char *bytes = ReadWholeFile(name, &size);
  int maxval = 0, headerLength = 0;
  char header[64] = {0};
  memcpy(header, bytes, size < 63 ? (size_t)size : 63);
  if (sscanf(header, "P5 %d %d %d%n", width, height, &maxval, &headerLength) != 3 || maxval != 255 ||
      *width <= 0 || *height <= 0)
    Fail("not an 8-bit binary PGM", name);
  headerLength += 1; /* the single white-space byte after maxval */
  if (size - headerLength != (long)*width * *height) Fail("PGM size does not match its header", name);
  unsigned char *pixels = malloc((size_t)*width * *height);
  if (!pixels) Fail("out of memory for", name);
  memcpy(pixels, bytes + headerLength, (size_t)*width * *height);
  free(bytes);
  return pixels;
}

int main(int argc, char **argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: %s IN.pgm OUT.jpg QUALITY RESTART_MCUS APPN=PAYLOAD_FILE...\n", argv[0]);
    return 2;
  }
  int width = 0, height = 0;
  unsigned char *pixels = ReadPgm(argv[1], &width, &height);
  FILE *out = fopen(argv[2], "wb");
  if (!out) Fail("cannot create", argv[2]);

  struct jpeg_compress_struct compressor;
  struct jpeg_error_mgr errors;
  compressor.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compressor);
  jpeg_stdio_dest(&compressor, out);
  compressor.image_width = (JDIMENSION)width;
  compressor.image_height = (JDIMENSION)height;
  compressor.input_components = 1;
  compressor.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, atoi(argv[3]), TRUE);
  compressor.dct_method = JDCT_ISLOW;
  compressor.optimize_coding = FALSE;
  compressor.restart_interval = (unsigned int)atoi(argv[4]);
  compressor.write_JFIF_header = TRUE;
  /* The library would put its own Adobe segment right after JFIF; ours follows the others. */
  compressor.write_Adobe_marker = FALSE;
  jpeg_start_compress(&compressor, TRUE);

  for (int i = 5; i < argc; ++i) {
    char *separator = strchr(argv[i], '=');
    int appn = separator ? atoi(argv[i]) : -1;
    if (appn < 0 || appn > 15) Fail("expected APPN=FILE with N from 0 to 15", argv[i]);
    long size = 0;
    unsigned char *payload = ReadWholeFile(separator + 1, &size);
    if (size > 65533) Fail("payload too long for one segment", separator + 1);
    jpeg_write_marker(&compressor, JPEG_APP0 + appn, payload, (unsigned int)size);
    free(payload);
  }

  while (compressor.next_scanline < compressor.image_height) {
    JSAMPROW row = pixels + (size_t)compressor.next_scanline * (size_t)width;
    jpeg_write_scanlines(&compressor, &row, 1);
  }
  jpeg_finish_compress(&compressor);
  jpeg_destroy_compress(&compressor);
  if (fclose(out) != 0) Fail("cannot write", argv[2]);
  free(pixels);
  return 0;
}
