// Scratch folders and whole-file reads and writes for tests.
#pragma once

#include <string>

namespace velmora::testing {

// A fresh folder under TMPDIR (or /tmp), removed with everything in it at
// the end. Path() is empty when it could not be made.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Writes the bytes as they are, replacing the file.
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

}  // namespace velmora::testing
