// Fixed-length binary records read and changed through named offsets and
// widths over a byte buffer: 16-bit little-endian integers, one-byte numbers and
// fixed-width text fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintrove::dropfile {

// A field of a record: where it starts (from 0) and how many bytes it has.
struct Field {
  std::size_t offset;
  std::size_t width;
};

// Read access to a record. Every accessor throws DoorFault 62 when the field
// reaches past the end of the bytes, so a short buffer never reads outside.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

  std::string Text(Field field) const;
  std::int16_t Int16(std::size_t offset) const;
  std::uint8_t Byte(std::size_t offset) const;
  // A named integer field (2 bytes or 1); only its offset is used.
  std::int16_t Int16(Field field) const { return Int16(field.offset); }
  std::uint8_t Byte(Field field) const { return Byte(field.offset); }
  std::size_t size() const { return bytes_.size(); }

 private:
  void Check(std::size_t offset, std::size_t width) const;
  std::string_view bytes_;
};

// Changes a record in place. A text is left-aligned in its field, padded with
// the pad byte or cut; an integer field takes the low 16 bits; a one-byte number
// outside 0-255 cannot be stored and throws DoorFault 5.
class RecordWriter {
 public:
  explicit RecordWriter(std::string& bytes) : bytes_(bytes) {}

  void PutText(Field field, std::string_view text, char pad = ' ');
  void PutInt16(std::size_t offset, std::int64_t value);
  void PutByte(std::size_t offset, std::int64_t value);
  void PutInt16(Field field, std::int64_t value) { PutInt16(field.offset, value); }
  void PutByte(Field field, std::int64_t value) { PutByte(field.offset, value); }

 private:
  void Check(std::size_t offset, std::size_t width) const;
  std::string& bytes_;
};

// Record number (from 1) of a file of fixed-length records, read whole. A
// number of 0 or less is DoorFault 63; a file that ends before the record does
// is DoorFault 62. FileError when the file cannot be read.
std::string ReadRecord(const std::string& path, std::size_t length, std::int64_t number);
// Writes one record in place, every byte outside it unchanged; the same checks
// as ReadRecord first, so nothing is ever written past the file's end.
void WriteRecord(const std::string& path, std::size_t length, std::int64_t number, std::string_view record);

// Zero bytes (the padding of some formats) turned into blanks.
std::string ZerosToBlanks(std::string_view text);

}  // namespace lintrove::dropfile
