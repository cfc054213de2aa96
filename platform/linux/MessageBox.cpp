// Message boxes: the text on standard error, then the backend's dialog
// where it can show one.
#include <cstdio>

#include "platform/linux/Backend.h"

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const char* shownText = text ? text : "";
  const char* shownCaption = caption ? caption : "Error";
  std::fprintf(stderr, "%s: %s\n", shownCaption, shownText);
  std::fflush(stderr);
  const platform::subset::WindowRecord* ownerRecord = platform::subset::FindWindowRecord(owner);
  platform::subset::TheBackend().showMessageBox(ownerRecord, shownText, shownCaption,
                                                (type & 0xF0) == MB_ICONEXCLAMATION);
  return IDOK;
}
