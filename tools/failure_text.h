// What the admin tool's commands say of a failure they caught, and the current
// folder kept while a command works in an installation.
#pragma once

#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>

namespace admin {

// A command line the tool cannot take.
struct Usage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "PATH: OPERATION: REASON" for a file, the text of any other failure.
std::string FailureText(const std::exception_ptr& error);

// Writes the failure a command ended with to err as one line and returns the
// command's exit status: 2 for a command line the tool cannot take (pointing to
// the help at helpCommand), 1 for any other failure.
int ReportFailure(const std::exception_ptr& error, std::ostream& err, const std::string& helpCommand);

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
