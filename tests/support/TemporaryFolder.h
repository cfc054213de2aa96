#pragma once
// A fresh folder under /tmp for one test, removed with whatever is in it
// when the test ends, also when an assertion ends it early.
#include <stdlib.h>

#include <filesystem>
#include <string>

class TemporaryFolder {
 public:
  // `prefix` such as "zintara-swayidle"; path() is empty when mkdtemp failed.
  explicit TemporaryFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
