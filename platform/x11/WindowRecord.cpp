/*
 * Owns the window records in one vector and finds them by handle, X window or device context with
 * a linear search, giving null when nothing matches. References stay valid as the vector grows,
 * since it holds pointers, but end when RemoveWindowRecord frees the record.
 */
#include "platform/x11/WindowRecord.h"

#include <memory>
#include <vector>

namespace platform::x11 {
namespace {

std::vector<std::unique_ptr<WindowRecord>> records;
// Handles count up and are never reused, so a stale handle finds nothing.
uintptr_t nextHandle = 0x1000;

}  // namespace

WindowRecord& AddWindowRecord() {
  records.push_back(std::make_unique<WindowRecord>());
  WindowRecord& record = *records.back();
  record = WindowRecord{};
  // Both handles draw on one counter: the first record gets 0x1000 and 0x1001, the next 0x1002 and
  // 0x1003.
  record.handle = reinterpret_cast<HWND>(nextHandle++);
  record.dc = reinterpret_cast<HDC>(nextHandle++);
  return record;
}

void RemoveWindowRecord(HWND handle) {
  for (auto it = records.begin(); it != records.end(); ++it) {
    if ((*it)->handle == handle) {
      records.erase(it);
      return;
    }
  }
}

WindowRecord* FindWindowRecord(HWND handle) {
  if (!handle) return nullptr;
  for (auto& record : records) {
    if (record->handle == handle) return record.get();
  }
  return nullptr;
}

WindowRecord* FindWindowRecordByNative(Window native) {
  if (native == None) return nullptr;
  for (auto& record : records) {
    // A record whose X window is gone may still hold the old id, so the flag is checked too.
    if (record->native == native && !record->nativeGone) return record.get();
  }
  return nullptr;
}

WindowRecord* FindWindowRecordByDc(HDC dc) {
  if (!dc) return nullptr;
  for (auto& record : records) {
    if (record->dc == dc) return record.get();
  }
  return nullptr;
}

int WindowRecordCount() { return static_cast<int>(records.size()); }

WindowRecord& WindowRecordAt(int index) { return *records[static_cast<size_t>(index)]; }

}  // namespace platform::x11
