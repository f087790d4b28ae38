// What the admin tool's commands say of a failure they caught, and the current
// folder kept while a command works in an installation.
#pragma once

#include <exception>
#include <string>

namespace admin {

// "PATH: OPERATION: REASON" for a file, the text of any other failure.
std::string FailureText(const std::exception_ptr& error);

// Puts the current folder back however the command ends.
class FolderKeeper {
 public:
  FolderKeeper();
  ~FolderKeeper();
  FolderKeeper(const FolderKeeper&) = delete;
  FolderKeeper& operator=(const FolderKeeper&) = delete;

 private:
  std::string folder_;
};

}  // namespace admin
