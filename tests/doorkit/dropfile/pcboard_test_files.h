// PCBoard files for the tests, laid out byte by byte from the formats' offsets:
// a 144-byte PCBOARD.SYS (the 128-byte record and a tail), PCBOARD.DAT, a user
// file of three 400-byte records (the caller is record 2) and USERS.SYS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pcboardtest {

inline void Put(std::string& image, std::size_t offset, std::string_view bytes) {
  image.replace(offset, bytes.size(), bytes);
}

inline void PutWord(std::string& image, std::size_t offset, int value) {
  unsigned bits = static_cast<unsigned>(value) & 0xFFFFu;
  image[offset] = static_cast<char>(bits & 0xFFu);
  image[offset + 1] = static_cast<char>(bits >> 8);
}

inline void PutByte(std::string& image, std::size_t offset, int value) { image[offset] = static_cast<char>(value); }

// Text left in a field of the given width, padded with the pad byte.
inline std::string Padded(std::string_view text, std::size_t width, char pad = ' ') {
  std::string out(text);
  out.resize(width, pad);
  return out;
}

constexpr int kCallerRecord = 2;
constexpr std::size_t kTailLength = 16;

// The 128-byte record followed by a 16-byte tail.
inline std::string PcboardSys() {
  std::string image(128, '.');
  Put(image, 0, "-1");
  Put(image, 2, " 0");
  Put(image, 4, "-1");
  Put(image, 6, " 0");
  Put(image, 8, " ");
  Put(image, 9, "-1");
  Put(image, 11, "Y");
  Put(image, 13, "38400");
  Put(image, 18, "9600 ");
  PutWord(image, 23, kCallerRecord);
  Put(image, 25, Padded("ALDOUS", 15));
  Put(image, 40, Padded("QUILLPEN", 12));
  PutWord(image, 52, 603);
  PutWord(image, 54, 14);
  Put(image, 56, "10:03");
  PutWord(image, 61, 120);
  PutWord(image, 63, 512);
  Put(image, 65, "7");
  Put(image, 80, "AB  ");
  Put(image, 84, Padded("ALDOUS BRENNER", 25));
  PutWord(image, 109, 87);
  PutByte(image, 111, 3);
  Put(image, 125, "2");
  return image + std::string("TAIL-AFTER-THE-R").substr(0, kTailLength);
}

inline std::string PcboardDat(const std::string& usersFile, const std::string& line78) {
  std::string out;
  for (int n = 1; n <= 80; ++n) {
    std::string line = n == 29 ? usersFile : n == 78 ? line78 : "setting " + std::to_string(n);
    out += line + "\r\n";
  }
  return out;
}

// Three records; records 1 and 3 are filled with '1' and '3' so that a write
// outside the caller's record shows.
inline std::string UserFile() {
  std::string record(400, '\0');
  Put(record, 0, Padded("ALDOUS BRENNER", 25));
  Put(record, 25, Padded("TARROW FALLS, OH", 24));
  Put(record, 61, Padded("216-555-0199", 13));
  Put(record, 74, Padded("216-555-0142", 13));
  Put(record, 87, "951231");
  Put(record, 98, "Y");
  Put(record, 99, "Z");
  Put(record, 101, "951220");
  PutByte(record, 107, 110);
  PutWord(record, 108, 42);
  PutByte(record, 110, 24);
  PutWord(record, 111, 12);
  PutWord(record, 113, 34);
  Put(record, 123, Padded("Likes the bards", 30));
  PutWord(record, 183, 45);
  Put(record, 185, "991231");
  return std::string(400, '1') + record + std::string(400, '3');
}

// The caller's record inside UserFile().
inline std::string CallerRecord(const std::string& userFile) { return userFile.substr(400, 400); }

// USERS.SYS of version 1400 (258 bytes) or 1500 (285 bytes, with the alias).
inline std::string UsersSys(int version) {
  std::string image(version >= 1500 ? 285 : 258, '\0');
  PutWord(image, 0, version);
  PutByte(image, 39, 0);
  Put(image, 40, Padded("Aldous Brenner", 26, '\0'));
  Put(image, 66, Padded("Tarrow Falls, OH", 25, '\0'));
  Put(image, 91, Padded("QUILLPEN", 13, '\0'));
  Put(image, 104, Padded("216-555-0199", 14, '\0'));
  Put(image, 118, Padded("216-555-0142", 14, '\0'));
  Put(image, 134, "08:00 ");
  PutByte(image, 140, 1);
  Put(image, 141, "Z");
  PutWord(image, 145, 110);
  PutWord(image, 147, 42);
  PutByte(image, 149, 24);
  PutWord(image, 150, 12);
  PutWord(image, 152, 34);
  Put(image, 158, Padded("Likes the bards", 31, '\0'));
  PutWord(image, 220, 45);
  PutWord(image, 222, 36524);  // 991231
  if (version >= 1500) {
    Put(image, 258, "1");
    Put(image, 259, Padded("Quill", 26, '\0'));
  }
  return image;
}

}  // namespace pcboardtest
