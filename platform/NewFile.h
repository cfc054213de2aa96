#pragma once
// Creating a file that did not exist before: the name is never opened if
// anything already has it, so an existing file is never truncated, a link
// never followed and a FIFO never waited on.
#include <cstdio>

namespace platform {

// Creates `name` as a new, empty file and returns it open for binary
// writing. Returns nullptr when it can't; *nameTaken then says whether that
// was because something (a file, a link, a FIFO, a directory) already has
// the name, as opposed to any other failure (no such folder, no permission);
// errno says which.
FILE* CreateNewFile(const char* name, bool* nameTaken);

}  // namespace platform
