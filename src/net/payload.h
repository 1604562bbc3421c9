// Bounded access to record payloads. Every record handler reads its fields
// through CPayloadReader: little-endian integers at byte offsets and
// NUL-terminated text in fields of a maximum length, decoded from the wire's
// code page. A read that would pass the end of the payload returns 0 (or the
// part of the text that is there) and sets a sticky "short" flag, so a
// handler reads all its fields and then checks once.
//
// CRecordWriter builds a client payload the same way: fixed offsets in a
// zero-filled buffer, or appended fields.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/codepage.h"

class CPayloadReader {
public:
  CPayloadReader(const void* data, size_t size, codepage_t cp = wire_codepage());

  size_t size() const { return m_size; }
  // True once any read has passed the end.
  bool is_short() const { return m_short; }
  // Whether n bytes at off lie inside the payload (sets nothing).
  bool has(size_t off, size_t n) const { return off <= m_size && n <= m_size - off; }

  uint8_t u8(size_t off);
  int8_t i8(size_t off) { return int8_t(u8(off)); }
  uint16_t u16(size_t off);
  int16_t i16(size_t off) { return int16_t(u16(off)); }
  uint32_t u32(size_t off);
  int32_t i32(size_t off) { return int32_t(u32(off)); }
  uint64_t u64(size_t off);
  int64_t i64(size_t off) { return int64_t(u64(off)); }

  // The bytes of a text field at off, up to its first NUL and at most
  // max_len bytes. Short when the payload ends first without a NUL (the
  // bytes that are there are returned).
  std::string cstr(size_t off, size_t max_len);
  // The same field decoded from the code page.
  wxString text(size_t off, size_t max_len);
  // n raw bytes at off; short (and empty) when they are not all there.
  std::string bytes(size_t off, size_t n);

private:
  uint64_t le(size_t off, size_t width);

  const uint8_t* m_data;
  size_t m_size;
  codepage_t m_cp;
  bool m_short = false;
};

class CRecordWriter {
public:
  explicit CRecordWriter(size_t size = 0, codepage_t cp = wire_codepage());

  // Writes inside the buffer; a field that would pass the end is not written
  // and sets the sticky overflow flag.
  void put_u8(size_t off, uint8_t v) { put_le(off, v, 1); }
  void put_u16(size_t off, uint16_t v) { put_le(off, v, 2); }
  void put_u32(size_t off, uint32_t v) { put_le(off, v, 4); }
  void put_i32(size_t off, int32_t v) { put_le(off, uint32_t(v), 4); }
  void put_u64(size_t off, uint64_t v) { put_le(off, v, 8); }
  void put_bytes(size_t off, const void* data, size_t n);
  // Text in a field of field_len bytes: encoded, cut to field_len - 1 bytes,
  // NUL-terminated, the rest of the field zero.
  void put_text(size_t off, const wxString& text, size_t field_len);

  // Appending grows the buffer.
  void append_u32(uint32_t v);
  void append_bytes(const void* data, size_t n);
  // Encoded text and its NUL.
  void append_text(const wxString& text);

  bool overflow() const { return m_overflow; }
  const std::vector<uint8_t>& data() const { return m_data; }
  int size() const { return int(m_data.size()); }

private:
  void put_le(size_t off, uint64_t v, size_t width);

  std::vector<uint8_t> m_data;
  codepage_t m_cp;
  bool m_overflow = false;
};
