#pragma once
// The program's own table of embedded streams on Linux, defined by
// zintara_resources. The resource calls refer to it, so a binary that looks
// resources up and forgets to link zintara_resources does not link, rather
// than running without its pictures.
#include <cstddef>

#include "platform/Resources.h"

extern "C" {
extern const platform::EmbeddedResource zintaraEmbeddedStreams[];
extern const size_t zintaraEmbeddedStreamCount;
// The program's icon file, zintara.ico, as Windows' shell reads it.
extern const unsigned char zintaraIconFile[];
extern const uint32_t zintaraIconFileSize;
}
