// Player pictures as they travel through the game server: the download
// queue (records 1086 and 1087, one part of at most 1024 bytes a second,
// only the first queued player asked), the upload of the player's own
// picture (records 1084 and 1085 in chunks of 1024 bytes), the cache file
// names and the decoding of a cached picture (a zlib or gzip stream of a
// BMP image). No window code; the lobby window performs what these decide.
#pragma once

#include "net/records.h"

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

inline constexpr int32_t kPicturePart = 1024;           // largest part asked for or sent
inline constexpr int32_t kMaxPictureSize = 65536;       // larger announced sizes are refusals
inline constexpr size_t kMaxUploadSize = 20480;         // compressed bytes the server takes
inline constexpr size_t kMaxInflatedPicture = 4u << 20; // a BMP is never larger
inline constexpr int kMaxPictureSide = 1024;            // pixels, either side
inline constexpr int kMaxEmptyParts = 3;                // empty parts before a download is dropped

// The folder of cached pictures, relative to the working directory.
inline constexpr char kPictureFolder[] = "imgs";
// "imgs/%08X_%08X.img" of the picture id and the user id ('/' separated).
wxString picture_cache_name(int32_t picture_id, int32_t user_id);

// Inflates a zlib or gzip stream (the header tells which). Nothing when the
// stream is damaged, incomplete or inflates to more than `cap` bytes.
std::optional<std::vector<uint8_t>> inflate_picture(const void* data, size_t size,
                                                   size_t cap = kMaxInflatedPicture);
// A Windows BMP whose headers are consistent and whose dimensions lie in
// 1..kMaxPictureSide: only such a picture reaches the image decoder.
bool bmp_header_ok(const std::vector<uint8_t>& bmp);
// Inflates, checks and decodes the bytes of a cache file into `out`.
bool decode_picture(const void* data, size_t size, wxImage& out);

// The picture as BMP bytes (empty when it cannot be written), and those
// bytes as a gzip stream at compression level 9.
std::vector<uint8_t> picture_to_bmp(const wxImage& picture);
std::vector<uint8_t> gzip_bytes(const std::vector<uint8_t>& data);

// The downloads, in request order.
class CPictureDownloads {
public:
  struct entry_t {
    int32_t user_id = 0;
    int32_t picture_id = 0;
    int32_t size = -1;  // -1 until the size answer
    int32_t received = 0;
    std::vector<uint8_t> buffer;
    bool requested = false;  // a request for the entry is outstanding
    int empty_parts = 0;
  };
  // A finished picture: the bytes of its cache file.
  struct completed_t {
    int32_t user_id = 0;
    int32_t picture_id = 0;
    std::vector<uint8_t> bytes;
  };

  // Queues the user's picture unless it is queued already; true when an
  // entry was added.
  bool queue(int32_t user_id);
  // One timer tick: the record to send for the first entry, if any.
  std::optional<tableEventIn> tick();
  // Record 1086: word 1 user id, 2 size, 3 refusal, 4 picture id.
  void on_size(const tableEventOut& h);
  // Record 1087: word 1 user id, 2 refusal; the payload is the next part.
  // The picture once its last part arrived.
  std::optional<completed_t> on_part(const tableEventOut& h, const void* payload, size_t size);
  // The connection dropped: every download goes.
  void clear() { m_entries.clear(); }

  bool empty() const { return m_entries.empty(); }
  // A tick would send a request: a player is queued and nothing is
  // outstanding. While the server has not answered, ticks have nothing to do.
  bool ready() const { return !m_entries.empty() && !m_entries.front().requested; }
  const std::deque<entry_t>& entries() const { return m_entries; }

private:
  entry_t* find(int32_t user_id);
  void remove(int32_t user_id);

  std::deque<entry_t> m_entries;
};

// The downloads as the lobby's timer drives them, paced by a monotonic
// clock: the first request a period after a player is queued into an empty
// queue, every next one at least a period after the previous one, however
// early or late the timer fires or the main loop comes round to it.
class CPictureFetcher {
public:
  using clock_fn = std::function<uint64_t()>;  // milliseconds, monotonic
  explicit CPictureFetcher(clock_fn clock, uint64_t period_ms = 1000)
      : m_clock(std::move(clock)), m_period(period_ms)
  {
  }

  // A seat asks for a picture that is not cached.
  void queue(int32_t user_id);
  // The timer fired: the request to send, when one is due.
  std::optional<tableEventIn> on_timer();
  // Milliseconds from now until the timer is wanted (0: at once); none
  // while nothing can be asked (no player queued, or a request outstanding:
  // the answer starts it again).
  std::optional<uint64_t> next_wake_ms() const;

  void on_size(const tableEventOut& h) { m_downloads.on_size(h); }
  std::optional<CPictureDownloads::completed_t> on_part(const tableEventOut& h, const void* payload, size_t size)
  {
    return m_downloads.on_part(h, payload, size);
  }
  void clear() { m_downloads.clear(); }
  const CPictureDownloads& downloads() const { return m_downloads; }

private:
  clock_fn m_clock;
  uint64_t m_period;
  uint64_t m_due = 0;  // no request before this time
  CPictureDownloads m_downloads;
};

// The upload of the player's own picture.
class CPictureUpload {
public:
  // What the lobby does with an answer or the start of an upload.
  struct step_t {
    std::optional<tableEventIn> send;  // record to send (1084, or 1085 with `payload`)
    std::vector<uint8_t> payload;
    wxString text;                     // a box to show, when not empty
    wxString caption;
    bool error = false;                // error box (else information)
  };

  // Starts an upload of the compressed picture (an upload in progress is
  // replaced): record 1084 with the size, or the "choose another image"
  // box above kMaxUploadSize bytes. Empty bytes do nothing.
  step_t start(std::vector<uint8_t> compressed);
  // Records 1084 and 1085 from the server: word 1 the status. Ignored while
  // no upload is in progress.
  step_t on_answer(const tableEventOut& h);

  bool in_progress() const { return m_active; }
  size_t sent() const { return m_sent; }

private:
  step_t next_chunk();
  void finish();

  std::vector<uint8_t> m_buffer;
  size_t m_sent = 0;
  bool m_active = false;
};

// The pictures on disk (the raw bytes the server sent, one file per
// picture) and, once decoded, in memory.
class CPictureStore {
public:
  // `root`: the folder that holds kPictureFolder (the working directory).
  explicit CPictureStore(std::filesystem::path root = ".") : m_root(std::move(root)) {}

  enum class lookup_t {
    loaded,      // the picture is in the image
    unreadable,  // its file exists but cannot be read: no download either
    missing,     // no file, an empty or a damaged one: download it
  };
  // The player's picture. A picture loaded from its file deletes the file
  // of the player's previous picture (picture id one lower).
  lookup_t load(int32_t picture_id, int32_t user_id, wxImage& out);
  // Writes a downloaded picture's file (the folder is created, private,
  // when missing); false when it could not be written.
  bool store(const CPictureDownloads::completed_t& picture);

  std::filesystem::path file_of(int32_t picture_id, int32_t user_id) const;
  size_t memory_count() const { return m_memory.size(); }

private:
  static constexpr size_t kMaxInMemory = 256;
  std::filesystem::path m_root;
  std::map<std::pair<int32_t, int32_t>, wxImage> m_memory;  // (user, picture)
};
