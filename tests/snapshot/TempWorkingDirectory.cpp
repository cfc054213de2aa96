/*
 * Moves the whole process into a fresh directory and back again on destruction, so nested objects
 * must end in reverse order of creation.
 */
#include "tests/snapshot/TempWorkingDirectory.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

TempWorkingDirectory::TempWorkingDirectory() {
  previous_ = std::filesystem::current_path().string();
  char pattern[] = "/tmp/zintara-snap-XXXXXX";
  if (mkdtemp(pattern)) {
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
}

TempWorkingDirectory::~TempWorkingDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // An empty path_ means mkdtemp failed and nothing was made or entered, so there is nothing to
  // remove.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempWorkingDirectory::Listing() const { return DirectoryListing(path_); }

std::string DirectoryListing(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order; sorting makes listings comparable.
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += (listing.empty() ? "" : " ") + name;
  return listing;
}
