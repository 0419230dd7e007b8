/*
 * Creates a uniquely named folder under the system's temporary directory and points the files
 * module at it for as long as a TempDataDir lives. Code under test that asks for the data folder
 * therefore lands there without being told. The override is global, so only one instance should be
 * alive at a time. The free functions read, write and list files byte for byte.
 */
#pragma once
// A fresh, empty data folder for one test; removed again afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/device/Files.hpp"

namespace skyramp::testing {

class TempDataDir {
 public:
  TempDataDir() {
    log::Init();  // keeps log lines off standard output
    std::string pattern = (std::filesystem::temp_directory_path() / "skyramp-test-XXXXXX").string();
    // mkdtemp replaces the X characters in the string's own buffer, so path_ is taken from pattern
    // only afterwards. A throw here comes before the override is set and leaves nothing to undo.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    files::SetDataDirOverride(path_);
  }
  ~TempDataDir() {
    files::SetDataDirOverride({});
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder and clear the override while the other object still relies
  // on both.
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Replaces any earlier contents. The size comes from the view, so zero bytes are written too; the
// parent folder must already exist.
inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, just like an empty file.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Files in dir whose name starts with prefix.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir, std::string_view prefix) {
  std::vector<std::filesystem::path> found;
  // Looks at this folder only, not below it; the order of the results is unspecified.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

}  // namespace skyramp::testing
