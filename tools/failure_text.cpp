#include "failure_text.h"

#include <stdexcept>

#include "doorkit/session_over.h"
#include "platform/files.h"

namespace admin {

std::string FailureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const platform::FileError& e) {
    return e.path() + ": " + e.operation() + ": " + e.reason();
  } catch (const lintrove::DoorFault& e) {
    return e.what;
  } catch (const lintrove::SessionOver&) {
    return "the game stopped with an error (see VELMORATHANE.LOG and LNTROV.ERR)";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unexpected failure";
  }
}

FolderKeeper::FolderKeeper() : folder_(platform::CurrentDirectory()) {}

FolderKeeper::~FolderKeeper() {
  try {
    platform::ChangeDirectory(folder_);
  } catch (...) {
  }
}

}  // namespace admin
