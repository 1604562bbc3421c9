/*
 * Reads and builds record payloads byte by byte with shifts, so neither the host's byte order nor
 * alignment matters. Integer reads meet their bounds test in le and integer writes in put_le; a
 * failure leaves a sticky flag for the caller to check at the end. Text passes through the code
 * page given to the constructor.
 */
#include "net/payload.h"

#include <algorithm>
#include <cstring>

// Null data counts as an empty payload whatever size says. The bytes are not copied, so they must
// outlive the reader.
CPayloadReader::CPayloadReader(const void* data, size_t size, codepage_t cp)
    : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0), m_cp(cp)
{
}

uint64_t CPayloadReader::le(size_t off, size_t width)
{
  if (!has(off, width)) {
    m_short = true;
    return 0;
  }
  uint64_t v = 0;
  // The bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. The cast comes before the shift because an int
  // cannot be shifted by 32 or more.
  for (size_t i = 0; i < width; ++i) v |= uint64_t(m_data[off + i]) << (8 * i);
  return v;
}

uint8_t CPayloadReader::u8(size_t off) { return uint8_t(le(off, 1)); }
uint16_t CPayloadReader::u16(size_t off) { return uint16_t(le(off, 2)); }
uint32_t CPayloadReader::u32(size_t off) { return uint32_t(le(off, 4)); }
uint64_t CPayloadReader::u64(size_t off) { return le(off, 8); }

std::string CPayloadReader::cstr(size_t off, size_t max_len)
{
  if (max_len == 0) return {};
  if (off >= m_size) {
    m_short = true;
    return {};
  }
  const size_t avail = std::min(max_len, m_size - off);
  const uint8_t* begin = m_data + off;
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(begin, 0, avail));
  // With max_len 8, five remaining bytes without a NUL are short, but eight are a full field.
  if (!nul && avail < max_len) m_short = true;  // the payload ended inside the field
  return std::string(reinterpret_cast<const char*>(begin), nul ? size_t(nul - begin) : avail);
}

wxString CPayloadReader::text(size_t off, size_t max_len) { return codepage_to_text(cstr(off, max_len), m_cp); }

std::string CPayloadReader::bytes(size_t off, size_t n)
{
  if (!has(off, n)) {
    m_short = true;
    return {};
  }
  return std::string(reinterpret_cast<const char*>(m_data + off), n);
}

CRecordWriter::CRecordWriter(size_t size, codepage_t cp) : m_data(size, 0), m_cp(cp) {}

void CRecordWriter::put_le(size_t off, uint64_t v, size_t width)
{
  // Subtracting after the first test cannot wrap, whereas off + width could.
  if (off > m_data.size() || width > m_data.size() - off) {
    m_overflow = true;
    return;
  }
  for (size_t i = 0; i < width; ++i) m_data[off + i] = uint8_t(v >> (8 * i));
}

void CRecordWriter::put_bytes(size_t off, const void* data, size_t n)
{
  if (off > m_data.size() || n > m_data.size() - off) {
    m_overflow = true;
    return;
  }
  if (n) std::memcpy(&m_data[off], data, n);
}

void CRecordWriter::put_text(size_t off, const wxString& text, size_t field_len)
{
  if (field_len == 0) return;
  if (off > m_data.size() || field_len > m_data.size() - off) {
    m_overflow = true;
    return;
  }
  std::string bytes = codepage_from_text(text, m_cp);
  // An embedded NUL would end the text early on the other side anyway.
  bytes = bytes.substr(0, std::min(bytes.find('\0'), field_len - 1));
  // Clearing the whole field supplies the NUL and removes what an earlier write left there.
  std::fill(m_data.begin() + long(off), m_data.begin() + long(off + field_len), 0);
  std::memcpy(&m_data[off], bytes.data(), bytes.size());
}

void CRecordWriter::append_u32(uint32_t v)
{
  // Growing first means put_le finds its room and sets no overflow.
  m_data.resize(m_data.size() + 4);
  put_le(m_data.size() - 4, v, 4);
}

void CRecordWriter::append_bytes(const void* data, size_t n)
{
  const auto* p = static_cast<const uint8_t*>(data);
  m_data.insert(m_data.end(), p, p + n);
}

void CRecordWriter::append_text(const wxString& text)
{
  std::string bytes = codepage_from_text(text, m_cp);
  bytes = bytes.substr(0, bytes.find('\0'));
  m_data.insert(m_data.end(), bytes.begin(), bytes.end());
  m_data.push_back(0);
}
