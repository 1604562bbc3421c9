// The lobby's player pictures: the seats ask for a player's picture, which
// comes from the cache or is downloaded through the game server one part per
// second; the player's own picture is uploaded in chunks as the server
// answers. Open windows are told when a picture arrived. GUI thread only.
#pragma once

#include "lobby/player_pictures.h"
#include "net/records.h"

#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <vector>

class CMyBase;

class CLobbyPictures : public wxTimer {
public:
  using send_t = std::function<void(const tableEventIn&, const std::vector<uint8_t>&)>;
  // `owner`: the window that owns the upload's boxes.
  CLobbyPictures(CMyBase& owner, send_t send);
  ~CLobbyPictures() override { Stop(); }

  // True when the picture was loaded into `image`; otherwise a download is
  // queued, unless the cached file cannot be read.
  bool get_player_image(int32_t user_id, int32_t picture_id, wxImage& image);
  // Sends the picture as the player's own (BMP, gzip, at most 20480 bytes,
  // else a box asks for another picture).
  void upload(const wxImage& picture);
  // Records 1084-1087; false for any other record.
  bool relay(const tableEventOut& h, const void* payload, size_t size);
  // The connection dropped: queued downloads go.
  void on_disconnected();

  const CPictureDownloads& downloads() const { return m_fetcher.downloads(); }

  // Timer 17: the next request for the first queued picture, at most one a
  // second by the monotonic clock. Each wake is set for the time the next
  // request is due; while a request is unanswered the timer stands still
  // (an idle lobby whose server never answers is not woken every second)
  // and the answer sets it again.
  void Notify() override;

private:
  void wake_when_due();
  void perform(const CPictureUpload::step_t& step);
  static void notify_picture_loaded(int32_t user_id);

  CMyBase& m_owner;
  send_t m_send;
  CPictureStore m_store;
  CPictureFetcher m_fetcher;
  CPictureUpload m_upload;
};
