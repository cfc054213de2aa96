// The program's table of embedded streams, over the bytes that
// EmbeddedStreams.S links into its read-only data.
#include "resources/EmbeddedStreams.h"

extern "C" {
extern const unsigned char zintaraAtlasRgb[];
extern const uint32_t zintaraAtlasRgbSize;
extern const unsigned char zintaraAtlasMask[];
extern const uint32_t zintaraAtlasMaskSize;
extern const unsigned char zintaraLogoMask[];
extern const uint32_t zintaraLogoMaskSize;

const platform::EmbeddedResource zintaraEmbeddedStreams[] = {
    {"JPEG_ZINTARA_RGB", zintaraAtlasRgb, zintaraAtlasRgbSize},
    {"JPEG_ZINTARA_MASK", zintaraAtlasMask, zintaraAtlasMaskSize},
    {"LOGO_MASK", zintaraLogoMask, zintaraLogoMaskSize},
};
const size_t zintaraEmbeddedStreamCount = sizeof(zintaraEmbeddedStreams) / sizeof(zintaraEmbeddedStreams[0]);
}
