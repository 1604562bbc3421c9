/*
 * Moves player pictures between the server, the disk and memory. For a download, CPictureFetcher
 * decides when CPictureDownloads may ask; the size is requested first, then part after part, and
 * an answer must clear the outstanding mark before the next request. The finished bytes are what
 * CPictureStore::store writes and what load later inflates, checks and decodes. For an upload,
 * picture_to_bmp and gzip_bytes produce the bytes for CPictureUpload::start, and each server
 * answer then yields the next chunk or ends the upload. Nothing here sends a record: the methods
 * return it to their caller.
 */
#include "lobby/player_pictures.h"

#include "common/whole_file.h"
#include "net/msg_ids.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Reads a little-endian number of up to 4 bytes: 36 01 (hex) with width 2 gives 0x136, or 310.
// There is no bounds check, so the caller must know that off + width lies within the buffer.
uint32_t le(const std::vector<uint8_t>& b, size_t off, int width)
{
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v |= uint32_t(b[off + size_t(i)]) << (8 * i);
  return v;
}

}  // namespace

wxString picture_cache_name(int32_t picture_id, int32_t user_id)
{
  // The casts keep negative ids at eight hex digits, -1 being FFFFFFFF. Picture 26 of user 255 is
  // "imgs/0000001A_000000FF.img".
  return wxString::Format("%s/%08X_%08X.img", kPictureFolder, unsigned(uint32_t(picture_id)),
                          unsigned(uint32_t(user_id)));
}

std::optional<std::vector<uint8_t>> inflate_picture(const void* data, size_t size, size_t cap)
{
  if (!data || size == 0) return std::nullopt;
  z_stream zs{};
  // 15 + 32: a zlib or a gzip header, whichever the stream has.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
  std::vector<uint8_t> out;
  zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  zs.avail_in = uInt(std::min<size_t>(size, UINT32_MAX));
  int rc = Z_OK;
  uint8_t chunk[16384];
  while (rc == Z_OK) {
    zs.next_out = chunk;
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    const size_t got = sizeof chunk - zs.avail_out;
    // Checked before the chunk is added, so the output never exceeds the cap, however far a small
    // stream expands. The error code serves only to differ from Z_STREAM_END below.
    if (out.size() + got > cap) {
      rc = Z_MEM_ERROR;
      break;
    }
    out.insert(out.end(), chunk, chunk + got);
    // Input that stops short of the stream's end brings no further progress, so the loop has to
    // end here.
    if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0 && got == 0)) break;
  }
  inflateEnd(&zs);
  // Only Z_STREAM_END proves that the stream was complete and its checksum matched; partial output
  // is discarded.
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

bool bmp_header_ok(const std::vector<uint8_t>& bmp)
{
  // 26 bytes are the 14-byte file header and the 12-byte core header, the smallest pair accepted,
  // so the reads up to the core header's last field stay in range.
  if (bmp.size() < 26 || bmp[0] != 'B' || bmp[1] != 'M') return false;
  const uint32_t offset = le(bmp, 10, 4);
  const uint32_t info = le(bmp, 14, 4);
  int64_t width = 0, height = 0;
  uint32_t bpp = 0, compression = 0;
  if (info == 12) {  // the old core header: 16-bit sizes
    width = le(bmp, 18, 2);
    height = le(bmp, 20, 2);
    bpp = le(bmp, 24, 2);
  } else if (info >= 40 && bmp.size() >= 14 + 40) {
    width = int32_t(le(bmp, 18, 4));
    height = int32_t(le(bmp, 22, 4));
    if (le(bmp, 26, 2) != 1) return false;
    bpp = le(bmp, 28, 2);
    compression = le(bmp, 30, 4);
  } else {
    return false;
  }
  // A negative height marks rows stored top-down and is valid, while a negative width is refused
  // below. In 64 bits even the smallest 32-bit height has an absolute value.
  height = std::llabs(height);
  if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // The pixels must start behind both headers and inside the file: with a 40-byte info header the
  // lowest offset is 54.
  if (offset < 14 + info || offset >= bmp.size()) return false;
  // Uncompressed rows (BI_RGB, BI_BITFIELDS) must all be there.
  if (compression == 0 || compression == 3) {
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
    // bytes. Ten such rows at offset 54 need a file of 214 bytes.
    const uint64_t row = ((uint64_t(width) * bpp + 31) / 32) * 4;
    if (offset + row * uint64_t(height) > bmp.size()) return false;
  } else if (compression != 1 && compression != 2) {
    // Run-length encoded rows (1 and 2) have no length that follows from the dimensions, so they
    // pass without that check; other compressions end here.
    return false;
  }
  return true;
}

bool decode_picture(const void* data, size_t size, wxImage& out)
{
  const auto bmp = inflate_picture(data, size);
  if (!bmp || !bmp_header_ok(*bmp)) return false;
  wxLogNull quiet;
  wxMemoryInputStream in(bmp->data(), bmp->size());
  // Decoded into a local image, so `out` stays untouched on failure.
  wxImage image;
  if (!image.LoadFile(in, wxBITMAP_TYPE_BMP) || !image.IsOk()) return false;
  out = image;
  return true;
}

std::vector<uint8_t> picture_to_bmp(const wxImage& picture)
{
  std::vector<uint8_t> out;
  if (!picture.IsOk()) return out;
  wxLogNull quiet;
  wxMemoryOutputStream stream;
  if (!picture.SaveFile(stream, wxBITMAP_TYPE_BMP)) return out;
  out.resize(size_t(stream.GetSize()));
  if (!out.empty()) stream.CopyTo(out.data(), out.size());
  return out;
}

std::vector<uint8_t> gzip_bytes(const std::vector<uint8_t>& data)
{
  std::vector<uint8_t> out;
  z_stream zs{};
  // 15 + 16: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return out;
  // deflateBound gives the worst case, so the single deflate call below has room to finish.
  out.resize(deflateBound(&zs, uLong(data.size())) + 32);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = uInt(data.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  // An unfinished stream is useless, so it becomes an empty result, which CPictureUpload::start
  // ignores.
  out.resize(rc == Z_STREAM_END ? zs.total_out : 0);
  deflateEnd(&zs);
  return out;
}

// --- downloads -------------------------------------------------------------------

CPictureDownloads::entry_t* CPictureDownloads::find(int32_t user_id)
{
  // The pointer holds only until the deque changes; callers must not use it after remove.
  for (entry_t& e : m_entries)
    if (e.user_id == user_id) return &e;
  return nullptr;
}

void CPictureDownloads::remove(int32_t user_id)
{
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                 [user_id](const entry_t& e) { return e.user_id == user_id; }),
                  m_entries.end());
}

bool CPictureDownloads::queue(int32_t user_id)
{
  if (find(user_id)) return false;
  entry_t e;
  e.user_id = user_id;
  m_entries.push_back(std::move(e));
  return true;
}

std::optional<tableEventIn> CPictureDownloads::tick()
{
  if (m_entries.empty()) return std::nullopt;
  entry_t& e = m_entries.front();
  // Only the front entry is served, so an unanswered request holds up the whole queue.
  if (e.requested) return std::nullopt;
  tableEventIn h;
  h.w[1] = e.user_id;
  if (e.size < 0) {
    h.w[0] = MSG_USER_IMAGE_INFO;
  } else {
    h.w[0] = MSG_USER_IMAGE_DATA;
    // The count received so far is the offset of the next part. With full parts, 2500 bytes are
    // asked for at 0, 1024 and 2048, the last bringing 452.
    h.w[2] = e.received;
    h.w[3] = kPicturePart;
  }
  e.requested = true;
  return h;
}

void CPictureFetcher::queue(int32_t user_id)
{
  // Read before queueing, which would make the queue non-empty.
  const bool idle = m_downloads.empty();
  // A run of downloads starts as the timer's first second would.
  if (m_downloads.queue(user_id) && idle) m_due = std::max(m_due, m_clock() + m_period);
}

std::optional<tableEventIn> CPictureFetcher::on_timer()
{
  if (!m_downloads.ready()) return std::nullopt;
  const uint64_t now = m_clock();
  if (now < m_due) return std::nullopt;  // the timer came early
  auto request = m_downloads.tick();
  // Counted from the actual time, not from the old due time, so a late timer causes no burst: due
  // at 6000 but fired at 6400, the next request waits until 7400.
  if (request) m_due = now + m_period;
  return request;
}

std::optional<uint64_t> CPictureFetcher::next_wake_ms() const
{
  if (!m_downloads.ready()) return std::nullopt;
  const uint64_t now = m_clock();
  // Compared first because the unsigned difference would wrap once the due time has passed.
  return m_due > now ? m_due - now : 0;
}

void CPictureDownloads::on_size(const tableEventOut& h)
{
  entry_t* e = find(h.w[1]);
  if (!e) return;
  // A refusal, and a size no picture has, end the download.
  if (h.w[3] != 0 || h.w[2] < 1 || h.w[2] > kMaxPictureSize) {
    remove(h.w[1]);
    return;
  }
  // A size that is no longer negative switches tick from asking for the size to asking for parts.
  // A repeated size answer starts the picture over.
  e->size = h.w[2];
  e->picture_id = h.w[4];
  e->buffer.assign(size_t(e->size), 0);
  e->received = 0;
  e->requested = false;
  e->empty_parts = 0;
}

std::optional<CPictureDownloads::completed_t> CPictureDownloads::on_part(const tableEventOut& h, const void* payload,
                                                                          size_t size)
{
  entry_t* e = find(h.w[1]);
  if (!e) return std::nullopt;
  // Before the size answer there is no buffer to fill, so an early part drops the download as a
  // refusal does.
  if (h.w[2] != 0 || e->size < 0) {
    remove(h.w[1]);
    return std::nullopt;
  }
  e->requested = false;
  const size_t room = size_t(e->size - e->received);
  // Limited to the room left, so an overlong payload cannot write past the buffer. An empty part
  // leaves the offset as it is, and the next tick asks for the same place again.
  const size_t n = payload ? std::min(size, room) : 0;
  if (n == 0) {
    // A server that keeps sending nothing would be asked for ever.
    if (++e->empty_parts >= kMaxEmptyParts) remove(h.w[1]);
    return std::nullopt;
  }
  // Only empty parts in a row count towards the limit.
  e->empty_parts = 0;
  std::memcpy(e->buffer.data() + e->received, payload, n);
  e->received += int32_t(n);
  if (e->received < e->size) return std::nullopt;
  // The buffer is moved out before remove destroys the entry that `e` points to.
  completed_t done{e->user_id, e->picture_id, std::move(e->buffer)};
  remove(h.w[1]);
  return done;
}

// --- upload ------------------------------------------------------------------------

CPictureUpload::step_t CPictureUpload::start(std::vector<uint8_t> compressed)
{
  step_t step;
  // Both early returns come before any member changes, so an upload already running continues.
  if (compressed.empty()) return step;
  if (compressed.size() > kMaxUploadSize) {
    step.text = _("Please choose another image!");
    step.caption = _("Error");
    step.error = true;
    return step;
  }
  m_buffer = std::move(compressed);
  m_sent = 0;
  m_active = true;
  tableEventIn h;
  h.w[0] = MSG_STORE_IMAGE_REQUEST;
  h.w[1] = int32_t(m_buffer.size());
  step.send = h;
  return step;
}

CPictureUpload::step_t CPictureUpload::next_chunk()
{
  step_t step;
  // 2500 bytes go out as 1024, 1024 and 452. m_sent advances when a chunk is built, not when it is
  // confirmed, and never passes the buffer's size, so the subtraction cannot wrap.
  const size_t n = std::min(m_buffer.size() - m_sent, size_t(kPicturePart));
  tableEventIn h;
  h.w[0] = MSG_STORE_IMAGE_DATA;
  step.send = h;
  step.payload.assign(m_buffer.begin() + std::ptrdiff_t(m_sent), m_buffer.begin() + std::ptrdiff_t(m_sent + n));
  m_sent += n;
  return step;
}

void CPictureUpload::finish()
{
  m_buffer.clear();
  m_buffer.shrink_to_fit();
  m_sent = 0;
  m_active = false;
}

CPictureUpload::step_t CPictureUpload::on_answer(const tableEventOut& h)
{
  if (!m_active) return {};
  const int status = h.w[1];
  // Status 4 asks for more only as the answer to a data chunk; for the opening request it means
  // revoked rights. One chunk per answer keeps a single chunk under way.
  if ((h.msg() == MSG_STORE_IMAGE_REQUEST && status == 0) || (h.msg() == MSG_STORE_IMAGE_DATA && status == 4))
    return next_chunk();
  // A status without a text below still ends the upload, but with an empty text and so no box.
  step_t step;
  step.caption = _("Error");
  step.error = true;
  if (h.msg() == MSG_STORE_IMAGE_REQUEST) {
    if (status == 1) step.text = _("Image upload failed!");
    else if (status == 2) step.text = _("You must be logged in in order to upload images!");
    else if (status == 4)
      step.text = _("/center/Your rights of uploading image have been revoked!\nPlease contact support!");
  } else if (h.msg() == MSG_STORE_IMAGE_DATA) {
    if (status == 5) {
      step.text = _("Your image has been uploaded successfully.\nPlease note that your image first needs to be approved!");
      step.caption = _("Information");
      step.error = false;
    } else if (status == 1) {
      step.text =
          _("Uploading your image has failed!\nThis might be because you have already another pending image.");
    }
  } else {
    // Another kind of record leaves the upload running.
    return {};
  }
  finish();
  return step;
}

// --- the store ---------------------------------------------------------------------

std::filesystem::path CPictureStore::file_of(int32_t picture_id, int32_t user_id) const
{
  return m_root / std::filesystem::path(picture_cache_name(picture_id, user_id).ToStdString());
}

CPictureStore::lookup_t CPictureStore::load(int32_t picture_id, int32_t user_id, wxImage& out)
{
  const auto key = std::make_pair(user_id, picture_id);
  if (const auto it = m_memory.find(key); it != m_memory.end()) {
    out = it->second;
    return lookup_t::loaded;
  }
  const std::filesystem::path file = file_of(picture_id, user_id);
  std::error_code ec;
  // The error_code form does not throw; a failed check counts as a missing file.
  if (!std::filesystem::exists(file, ec)) return lookup_t::missing;
  std::string bytes;
  if (!read_whole_file(file, bytes)) return lookup_t::unreadable;
  wxImage image;
  if (bytes.empty() || !decode_picture(bytes.data(), bytes.size(), image)) return lookup_t::missing;
  // Done only after the new picture has decoded, so a damaged file does not cost the player's
  // previous one.
  std::filesystem::remove(file_of(picture_id - 1, user_id), ec);
  m_memory.erase(std::make_pair(user_id, picture_id - 1));
  // A full cache is emptied at once; the files remain, so pictures can be loaded again.
  if (m_memory.size() >= kMaxInMemory) m_memory.clear();
  m_memory[key] = image;
  out = image;
  return lookup_t::loaded;
}

bool CPictureStore::store(const CPictureDownloads::completed_t& picture)
{
  const std::filesystem::path folder = m_root / kPictureFolder;
  // Private to the player: other users of the machine need not see whom he met.
  ::mkdir(folder.c_str(), 0700);
  // Without this, load would keep returning the old decoded image instead of reading the new file.
  m_memory.erase(std::make_pair(picture.user_id, picture.picture_id));
  return write_whole_file(file_of(picture.picture_id, picture.user_id),
                          std::string_view(reinterpret_cast<const char*>(picture.bytes.data()), picture.bytes.size()));
}
