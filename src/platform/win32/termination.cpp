#include "platform/win32/termination.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace platform::win32 {
namespace {

constexpr int kSlots = 8;
// How long a close, logoff or shutdown handler holds Windows off: it ends the
// process about 5 seconds after the event anyway.
constexpr DWORD kHoldOffMs = 4500;

struct Slot {
  RestoreSlot::Action action = nullptr;
  void* context = nullptr;
};

std::mutex slotsMutex;
Slot slots[kSlots];
std::atomic<bool> terminationRequested{false};
HANDLE terminationEvent = nullptr;
HANDLE handledEvent = nullptr;
std::once_flag installed;

BOOL WINAPI OnControl(DWORD type) {
  switch (type) {
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      RequestTermination();
      ::WaitForSingleObject(handledEvent, kHoldOffMs);
      return TRUE;
    default:
      // Ctrl-C or Ctrl-Break from the console: the console is put back first.
      RestoreAll();
      return FALSE;
  }
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  RestoreAll();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallTerminationHandler() {
  std::call_once(installed, [] {
    terminationEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    handledEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(OnControl, TRUE);
    ::SetUnhandledExceptionFilter(OnCrash);
    std::atexit([] {
      RestoreAll();
      TerminationHandled();
    });
  });
}

bool TerminationRequested() { return terminationRequested.load(); }

HANDLE TerminationEvent() {
  InstallTerminationHandler();
  return terminationEvent;
}

void RequestTermination() {
  InstallTerminationHandler();
  terminationRequested = true;
  ::SetEvent(terminationEvent);
}

void TerminationHandled() {
  if (handledEvent != nullptr) ::SetEvent(handledEvent);
}

void RestoreSlot::Arm(Action action, void* context) {
  std::lock_guard<std::mutex> lock(slotsMutex);
  if (index_ < 0) {
    for (int i = 0; i < kSlots; ++i) {
      if (slots[i].action == nullptr) {
        index_ = i;
        break;
      }
    }
  }
  if (index_ >= 0) slots[index_] = Slot{action, context};
}

void RestoreSlot::Disarm() {
  std::lock_guard<std::mutex> lock(slotsMutex);
  if (index_ >= 0) slots[index_] = Slot{};
  index_ = -1;
}

void RestoreAll() {
  Slot taken[kSlots];
  {
    std::lock_guard<std::mutex> lock(slotsMutex);
    for (int i = 0; i < kSlots; ++i) {
      taken[i] = slots[i];
      slots[i] = Slot{};
    }
  }
  for (const Slot& slot : taken) {
    if (slot.action != nullptr) slot.action(slot.context);
  }
}

}  // namespace platform::win32
