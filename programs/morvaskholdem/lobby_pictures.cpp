/*
 * Seats' picture requests are answered from the store, and misses go to a fetcher whose requests
 * leave on a one-shot timer and whose answers come back through relay. Whatever changes the
 * fetcher's queue is followed by wake_when_due or Stop, so the timer matches the work left.
 * Uploads run apart from this, as steps that perform carries out.
 */
#include "lobby_pictures.h"

#include "common/debug.h"
#include "controls/msg_box.h"
#include "net/msg_ids.h"
#include "platform/monotonic_clock.h"
#include "ui/record_routing.h"
#include "ui/table_tmpl.h"

#include <algorithm>
#include <climits>

CLobbyPictures::CLobbyPictures(CMyBase& owner, send_t send)
    : m_owner(owner), m_send(std::move(send)), m_fetcher([] { return monotonic_ms(); })
{
}

bool CLobbyPictures::get_player_image(int32_t user_id, int32_t picture_id, wxImage& image)
{
  switch (m_store.load(picture_id, user_id, image)) {
  case CPictureStore::lookup_t::loaded: return true;
  case CPictureStore::lookup_t::unreadable: return false;
  case CPictureStore::lookup_t::missing: break;
  }
  m_fetcher.queue(user_id);
  wake_when_due();
  return false;
}

void CLobbyPictures::wake_when_due()
{
  const auto wait = m_fetcher.next_wake_ms();
  if (!wait) {
    Stop();
    return;
  }
  // A running timer is left alone, and if it fires early, Notify sets it again. The clamp turns a
  // wait of 0 into 1 ms and keeps long waits within an int.
  if (!IsRunning()) StartOnce(int(std::clamp<uint64_t>(*wait, 1, INT_MAX)));
}

void CLobbyPictures::Notify()
{
  if (const auto request = m_fetcher.on_timer()) m_send(*request, {});
  wake_when_due();
}

bool CLobbyPictures::relay(const tableEventOut& h, const void* payload, size_t size)
{
  switch (h.msg()) {
  case MSG_USER_IMAGE_INFO:
    m_fetcher.on_size(h);
    wake_when_due();
    return true;
  case MSG_USER_IMAGE_DATA:
    // The windows are told only after the store has written the picture, because get_player_image
    // reads it from there.
    if (const auto done = m_fetcher.on_part(h, payload, size)) {
      // A picture that could not be written is fetched again when a seat
      // asks for it next time.
      if (m_store.store(*done)) notify_picture_loaded(done->user_id);
      else debug_print("lobby: picture of %d not written\n", done->user_id);
    }
    wake_when_due();
    return true;
  case MSG_STORE_IMAGE_REQUEST:
  case MSG_STORE_IMAGE_DATA: perform(m_upload.on_answer(h)); return true;
  default: return false;
  }
}

void CLobbyPictures::on_disconnected()
{
  m_fetcher.clear();
  Stop();
}

void CLobbyPictures::upload(const wxImage& picture)
{
  const std::vector<uint8_t> bmp = picture_to_bmp(picture);
  if (bmp.empty()) return;
  perform(m_upload.start(gzip_bytes(bmp)));
}

void CLobbyPictures::perform(const CPictureUpload::step_t& step)
{
  // The record goes out first, since the box holds this call until the player answers it.
  if (step.send) m_send(*step.send, step.payload);
  if (!step.text.empty()) my_message_box(&m_owner, step.text, step.caption, step.error ? int(MB_ICON_ERR) : 0, cause_t::player);
}

// Every open window redraws the seats of that player.
void CLobbyPictures::notify_picture_loaded(int32_t user_id)
{
  debug_print("lobby: picture of %d loaded\n", user_id);
  for (const auto* node = table_windows().first(); node; node = node->next)
    if (auto* window = dynamic_cast<CTableTmpl*>(node->data)) window->picture_loaded(user_id);
}
