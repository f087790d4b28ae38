// What a Windows BBS does to run a native door, in a few lines, for a check on
// a real Windows machine (under Wine an inherited socket is no socket in the
// child, so this path cannot be tried there): accept one telnet caller, write
// DOOR32.SYS naming the accepted socket, start the door with handle
// inheritance, wait for it to end, hang up.
//   bbs_launcher PORT DOOR_DIRECTORY [DOOR_PROGRAM]
// The door directory holds DOOR.CFG (its first line DOOR32.SYS), SETUP.DAT and
// the question file; the door program defaults to velmorathane.exe there.
// Connect with any telnet client to PORT.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/windows_headers.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bbs_launcher PORT DOOR_DIRECTORY [DOOR_PROGRAM]\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const std::string directory = argv[2];
  const std::string program = argc > 3 ? argv[3] : directory + "\\velmorathane.exe";

  WSADATA data{};
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;
  SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(static_cast<u_short>(port));
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0) {
    std::fprintf(stderr, "cannot listen on port %d\n", port);
    return 1;
  }
  std::printf("waiting for a caller on port %d\n", port);
  SOCKET caller = ::accept(listener, nullptr, nullptr);
  ::closesocket(listener);
  if (caller == INVALID_SOCKET) return 1;
  // The door inherits the socket; the handle's number goes into DOOR32.SYS.
  ::SetHandleInformation(reinterpret_cast<HANDLE>(caller), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  const std::string door32 = "2\r\n" + std::to_string(static_cast<unsigned long long>(caller)) +
                             "\r\n38400\r\nLauncher 1.0\r\n1\r\nTest Caller\r\nTester\r\n100\r\n60\r\n1\r\n1\r\n";
  std::FILE* out = std::fopen((directory + "\\DOOR32.SYS").c_str(), "wb");
  if (out == nullptr) return 1;
  std::fwrite(door32.data(), 1, door32.size(), out);
  std::fclose(out);

  // A socket from an ordinary Windows telnet caller carries raw telnet.
  std::string commandLine = "\"" + program + "\" DOOR.CFG /TELNET";
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, directory.c_str(), &startup,
                        &process)) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    return 1;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  std::printf("the door ended with exit code %lu\n", code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ::shutdown(caller, SD_BOTH);  // the BBS hangs up after the door
  ::closesocket(caller);
  return static_cast<int>(code);
}
