#pragma once
// The program's own table of embedded streams on Linux, linked in from
// zintara_resources. Declared weak so that a binary built without it (a test
// that registers its own streams) still links; its address is then null.
#include <cstddef>

#include "platform/Resources.h"

extern "C" {
extern const platform::EmbeddedResource zintaraEmbeddedStreams[] __attribute__((weak));
extern const size_t zintaraEmbeddedStreamCount __attribute__((weak));
}
