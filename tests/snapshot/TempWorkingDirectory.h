#pragma once
#include <string>

// A fresh directory under /tmp made the working directory for one test; the
// old working directory is restored and the directory removed afterwards.
class TempWorkingDirectory {
 public:
  TempWorkingDirectory();
  ~TempWorkingDirectory();
  TempWorkingDirectory(const TempWorkingDirectory&) = delete;
  TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string Listing() const;

 private:
  std::string previous_;
  std::string path_;
};

// The names in a directory, sorted and separated by spaces.
std::string DirectoryListing(const std::string& path);
