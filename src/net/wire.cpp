/*
 * Packs and unpacks the fixed record headers word by word through put_le32 and get_le32, so the
 * bytes don't depend on the host's byte order. Encoders append an optional length and payload and
 * mark it in word 0; decoders return that mark untouched for the caller to test.
 */
#include "net/wire.h"

#include <cstring>

bool encode_client_record(const tableEventIn& header, const void* payload, int length,
                          std::vector<uint8_t>& out)
{
  out.clear();
  if (length < 0 || uint32_t(length) > kMaxPayload || (length > 0 && !payload)) return false;
  // A payload of 5 bytes gives 24 + 4 + 5 = 33; without one the record is the bare 24 bytes, with
  // no length word.
  const size_t total = size_t(kClientHeaderSize) + (length > 0 ? 4 + size_t(length) : 0);
  out.resize(total);
  for (int i = 0; i < 6; ++i) put_le32(&out[size_t(i) * 4], uint32_t(header.w[i]));
  if (length > 0) {
    // Overwrites the word 0 the loop has just stored, so the caller's header stays unchanged.
    put_le32(&out[0], uint32_t(header.w[0]) | kPayloadFlag);
    put_le32(&out[24], uint32_t(length));
    std::memcpy(&out[28], payload, size_t(length));
  }
  return true;
}

tableEventIn decode_client_header(const uint8_t* bytes)
{
  tableEventIn h;
  for (int i = 0; i < 6; ++i) h.w[i] = int32_t(get_le32(bytes + i * 4));
  return h;
}

std::vector<uint8_t> encode_server_record(const tableEventOut& header, const void* payload,
                                          uint32_t length, bool with_length)
{
  // The length word and the flag go together: a reader expects a length exactly when the bit is
  // set.
  const bool flagged = length > 0 || with_length;
  std::vector<uint8_t> out(size_t(kServerHeaderSize) + (flagged ? 4 + size_t(length) : 0));
  for (int i = 0; i < 8; ++i) put_le32(&out[size_t(i) * 4], uint32_t(header.w[i]));
  if (flagged) {
    put_le32(&out[0], uint32_t(header.w[0]) | kPayloadFlag);
    put_le32(&out[32], length);
    if (length > 0) std::memcpy(&out[36], payload, length);
  }
  return out;
}

tableEventOut decode_server_header(const uint8_t* bytes)
{
  tableEventOut h;
  for (int i = 0; i < 8; ++i) h.w[i] = int32_t(get_le32(bytes + i * 4));
  return h;
}
