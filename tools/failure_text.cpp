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

int ReportFailure(const std::exception_ptr& error, std::ostream& err, const std::string& helpCommand) {
  try {
    std::rethrow_exception(error);
  } catch (const Usage& e) {
    err << "velmorathane-admin: " << e.what() << " (see " << helpCommand << ")\n";
    return 2;
  } catch (...) {
    err << "velmorathane-admin: " << FailureText(std::current_exception()) << "\n";
    return 1;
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
