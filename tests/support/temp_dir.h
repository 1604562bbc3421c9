// A fresh temporary directory for one test, removed with everything in it.
#pragma once

#include <string>

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;
  // Writes `content` to path()/name (creating parent folders); returns the full path.
  std::string write(const std::string& name, const std::string& content) const;
  // The whole content of path()/name, or "" when it cannot be read.
  std::string read(const std::string& name) const;

private:
  std::string path_;
};
