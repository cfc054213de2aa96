// Snapshots: the program writes each into its folder as on the desktop (the
// page's file system); each new one is then handed to the browser, which
// saves it as a download of the same name.
#include <dirent.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/web/PageCanvas.h"

namespace platform::web {

void OfferNewSnapshots() {
  static std::set<std::string> offered;
  DIR* folder = opendir(".");
  if (!folder) return;
  while (const dirent* entry = readdir(folder)) {
    const size_t length = std::strlen(entry->d_name);
    if (length < 4 || std::strcmp(entry->d_name + length - 4, ".png") != 0) continue;
    if (!offered.insert(entry->d_name).second) continue;
    OfferDownload(entry->d_name);
  }
  closedir(folder);
}

}  // namespace platform::web
