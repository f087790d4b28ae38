// Reading and changing fields of fixed-length binary records, and reading and
// writing one record of a record file in place.
#include "doorkit/dropfile/record_bytes.h"

#include "doorkit/session_over.h"
#include "platform/files.h"

namespace lintrove::dropfile {

namespace {

// A field of width bytes at offset must lie wholly inside a record of size bytes.
void CheckField(std::size_t size, std::size_t offset, std::size_t width) {
  if (offset > size || width > size - offset) {
    throw DoorFault{62, "record field past the end of the record"};
  }
}

}  // namespace

void RecordReader::Check(std::size_t offset, std::size_t width) const { CheckField(bytes_.size(), offset, width); }

std::string RecordReader::Text(Field field) const {
  Check(field.offset, field.width);
  return std::string(bytes_.substr(field.offset, field.width));
}

std::int16_t RecordReader::Int16(std::size_t offset) const {
  Check(offset, 2);
  auto low = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[offset]));
  auto high = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[offset + 1]));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

std::uint8_t RecordReader::Byte(std::size_t offset) const {
  Check(offset, 1);
  return static_cast<std::uint8_t>(static_cast<unsigned char>(bytes_[offset]));
}

void RecordWriter::Check(std::size_t offset, std::size_t width) const { CheckField(bytes_.size(), offset, width); }

void RecordWriter::PutText(Field field, std::string_view text, char pad) {
  Check(field.offset, field.width);
  for (std::size_t i = 0; i < field.width; ++i) {
    bytes_[field.offset + i] = i < text.size() ? text[i] : pad;
  }
}

void RecordWriter::PutInt16(std::size_t offset, std::int64_t value) {
  Check(offset, 2);
  auto bits = static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu);
  bytes_[offset] = static_cast<char>(static_cast<unsigned char>(bits & 0xFFu));
  bytes_[offset + 1] = static_cast<char>(static_cast<unsigned char>(bits >> 8));
}

void RecordWriter::PutByte(std::size_t offset, std::int64_t value) {
  Check(offset, 1);
  if (value < 0 || value > 255) throw DoorFault{5, "one-byte field outside 0-255"};
  bytes_[offset] = static_cast<char>(static_cast<unsigned char>(value));
}

namespace {

std::int64_t RecordOffset(std::size_t length, std::int64_t number) {
  if (number <= 0) throw DoorFault{63, "record number " + std::to_string(number)};
  return (number - 1) * static_cast<std::int64_t>(length);
}

}  // namespace

std::string ReadRecord(const std::string& path, std::size_t length, std::int64_t number) {
  std::int64_t offset = RecordOffset(length, number);
  std::string bytes = platform::ReadFileRange(path, offset, length);
  if (bytes.size() < length) throw DoorFault{62, "record " + std::to_string(number) + " past the end of " + path};
  return bytes;
}

void WriteRecord(const std::string& path, std::size_t length, std::int64_t number, std::string_view record) {
  std::int64_t offset = RecordOffset(length, number);
  if (record.size() != length) throw DoorFault{5, "record image of the wrong length for " + path};
  if (platform::FileSize(path) < offset + static_cast<std::int64_t>(length)) {
    throw DoorFault{62, "record " + std::to_string(number) + " past the end of " + path};
  }
  platform::WriteFileAt(path, offset, record);
}

std::string ZerosToBlanks(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\0') c = ' ';
  }
  return out;
}

}  // namespace lintrove::dropfile
