/*
 * Shows two paged text boxes and a rotating banner in the lobby, fed by downloads. Each timer tick
 * turns both boxes, may ask for fresh news and moves the banner on. Replies arrive as
 * POKER_EVT_HTTP events carrying the request id, and on_http_result passes the body to a box, to
 * the banner list or to show_banner. A box keeps its parsed items, a pointer to the current one
 * and the pictures already rendered, and redraw() swaps its sprites. A box draws nothing until
 * init() has given it an owner.
 */
#include "lobby_news.h"

#include "app/backend_address.h"
#include "app/language.h"
#include "common/codepage.h"
#include "common/debug.h"
#include "common/skin_path.h"
#include "lobby_window.h"
#include "net/events.h"
#include "net/http_thread.h"
#include "scene/my_bitmap.h"
#include "scene/scene_bitmap.h"
#include "ui/my_base.h"
#include "ui/render_text.h"

#include <algorithm>

namespace {

constexpr int kNewsTimerId = 16;
constexpr int kNewsPeriodMs = 30000;
constexpr int kNewsFadeMs = 200;
constexpr int kNewsFadeGapMs = 20;
constexpr int kBannerFadeMs = 600;
// The title leaves room for the two arrows in the box's top-right corner.
constexpr int kTitleArrowRoom = 56;

// Clears the caller's pointer too, so a second release does nothing and later null checks hold.
void release(CSceneBitmap*& sprite)
{
  if (sprite) sprite->release();
  sprite = nullptr;
}

}  // namespace

// --- one news box ---------------------------------------------------------------------

CLobbyNews::~CLobbyNews()
{
  release_all();
  m_items.clear();
}

void CLobbyNews::release_all()
{
  release(m_next_button);
  release(m_prev_button);
  release(m_title_sprite);
  release(m_body_sprite);
  for (auto* n = m_fading.first(); n; n = n->next) n->data->release();
  m_fading.clear();
}

// Records the place and marks arrows and pictures as stale, but keeps the items. Nothing changes
// on screen until redraw() is called, as initialize() does.
void CLobbyNews::init(CMyBase* owner, int id, int x, int y, int width, int height)
{
  m_owner = owner;
  m_id = id;
  m_position = wxPoint(x, y);
  m_size = wxSize(width, height);
  // The skin, the language or the scale may have changed.
  m_arrows_made = false;
  m_pictures.clear();
}

// m_current points into m_items, so it is set again as soon as the list is replaced. A text
// without items leaves it null, and redraw() then only removes the old item.
void CLobbyNews::set_news(const wxString& text)
{
  m_items = parse_news(text);
  m_current = m_items.first();
  m_pictures.clear();
  redraw();
}

// Either both arrows exist or neither does, which on_click relies on. The flag is set even when a
// picture fails to load, so the attempt is not repeated at each page turn but only after the next
// init().
void CLobbyNews::make_arrows(CMyScene& scene)
{
  m_arrows_made = true;
  release(m_next_button);
  release(m_prev_button);
  m_next_button = new CSceneBitmap(&scene);
  m_prev_button = new CSceneBitmap(&scene);
  const bool arrows = m_next_button->Initialize(skin_get_path("newsnext.png"), wxString()) &&
                      m_prev_button->Initialize(skin_get_path("newsprev.png"), wxString());
  if (arrows) {
    m_next_button->apply_scale();
    m_prev_button->apply_scale();
    const wxRect box(m_position, m_size);
    // The box is in design coordinates, so the sizes are unscaled before the arrow positions are
    // worked out.
    const wxSize next(m_next_button->unscale(m_next_button->width()), m_next_button->unscale(m_next_button->height()));
    const wxSize prev(m_prev_button->unscale(m_prev_button->width()), m_prev_button->unscale(m_prev_button->height()));
    for (CSceneBitmap* s : {m_next_button, m_prev_button}) {
      s->set_layer(LAYER_TEXT);
      s->set_cursor(wxCursor(wxCURSOR_HAND));
    }
    const wxPoint np = news_next_arrow_pos(box, next);
    const wxPoint pp = news_prev_arrow_pos(box, next, prev);
    m_next_button->show_at(np.x, np.y);
    m_prev_button->show_at(pp.x, pp.y);
  } else {
    release(m_next_button);
    release(m_prev_button);
  }
}

void CLobbyNews::render_item(CSceneBitmap* sprite, bool title, const wxString& text, text_style_t& style)
{
  // The box's styles are the same from one init to the next: the part, the
  // scale and the text tell a picture.
  const CMyScene* scene = sprite->scene();
  // A title at scale 3/2 gets the key t, 3/2 and its text, parted by line breaks; the same words
  // as a body start with b and are kept separately.
  const wxString key = wxString::Format("%c\n%d/%d\n", title ? 't' : 'b', scene ? scene->scale_numerator() : 1,
                                        scene ? scene->scale_denominator() : 1) + text;
  if (const auto kept = m_pictures.find(key); kept != m_pictures.end() &&
      sprite->set_mybitmaps(kept->second.image, kept->second.mask, true, true, false)) {
    sprite->set_layer(LAYER_TEXT);
    return;
  }
  render_text(sprite, false, text, style);
  // A text with links keeps its hot regions only as rendered.
  if (sprite->has_hot_regions()) return;
  constexpr size_t kKeptPictures = 32;
  // Emptying the whole cache at 32 pictures bounds it without tracking their age; the picture just
  // rendered becomes the first of the new set.
  if (m_pictures.size() >= kKeptPictures) m_pictures.clear();
  m_pictures[key] = picture_t{sprite->image(), sprite->mask()};
}

void CLobbyNews::redraw()
{
  if (!m_owner) return;
  CMyScene& scene = m_owner->get_scene();
  // 1. The arrows, made from the skin once after each init: a page turn
  // leaves them as they stand.
  if (!m_arrows_made) make_arrows(scene);
  // 2. Sprites that finished fading go now.
  for (auto* n = m_fading.first(); n; n = n->next) n->data->release();
  m_fading.clear();
  // 3. The item shown fades out; where nobody sees it, it goes at once.
  const bool seen = m_owner->in_sight();
  bool fading_out = false;
  for (CSceneBitmap** s : {&m_title_sprite, &m_body_sprite}) {
    if (!*s) continue;
    if (seen && (*s)->is_visible()) {
      (*s)->fade_out(1, kNewsFadeMs);
      // The sprite has to outlive this call to finish its fade, so m_fading takes it over until
      // the next redraw() or the destructor releases it.
      m_fading.append(*s);
      fading_out = true;
    } else {
      (*s)->hide(true);
      (*s)->release();
    }
    *s = nullptr;
  }
  // 4. The current item fades in: title at the box's corner, body under it.
  if (!m_current) return;
  text_style_t title_style("lobbynewst");
  // A box 300 wide leaves the title at most 300 - 56 = 244, or less if the style says so. An empty
  // box would give -56, which is raised to 1.
  title_style.maxw = std::max(1, std::min(title_style.maxw, m_size.x - kTitleArrowRoom));
  text_style_t body_style("lobbynews");
  body_style.maxw = std::max(1, std::min(body_style.maxw, m_size.x));
  m_title_sprite = new CSceneBitmap(&scene);
  m_body_sprite = new CSceneBitmap(&scene);
  render_item(m_title_sprite, true, m_current->data.title, title_style);
  render_item(m_body_sprite, false, m_current->data.body, body_style);
  m_title_sprite->set_layer(LAYER_PANELS);
  m_body_sprite->set_layer(LAYER_PANELS);
  // The new item comes once the old one has gone: both at half strength in
  // one place would read as the text drawn twice over itself.
  if (!seen) {
    m_title_sprite->show_at(m_position.x, m_position.y, true);
    m_body_sprite->show_at(m_position.x, m_position.y + 25, true);
    return;
  }
  // With an old item fading out, the new one waits 200 + 20 = 220 ms; otherwise it starts after 1
  // ms.
  const int delay = fading_out ? kNewsFadeMs + kNewsFadeGapMs : 1;
  m_title_sprite->fade_in_at(m_position.x, m_position.y, delay, kNewsFadeMs);
  m_body_sprite->fade_in_at(m_position.x, m_position.y + 25, delay, kNewsFadeMs);
}

void CLobbyNews::turn(bool forward)
{
  if (!m_current) return;
  CListNode<news_item_t>* next = forward ? (m_current->next ? m_current->next : m_items.first())
                                         : (m_current->prev ? m_current->prev : m_items.last());
  // A single item wraps round to itself, and returning here spares it a fade at each tick.
  if (next == m_current) return;
  m_current = next;
  redraw();
}

int CLobbyNews::current_index() const
{
  int i = 0;
  for (auto* n = m_items.first(); n; n = n->next, ++i)
    if (n == m_current) return i;
  return -1;
}

bool CLobbyNews::on_click(const wxPoint& down, const wxPoint& up)
{
  if (!m_next_button || !m_prev_button) return false;
  const bool visible = m_next_button->is_visible() && m_prev_button->is_visible();
  switch (news_click(visible, m_next_button->rect(), m_prev_button->rect(), down, up)) {
  case news_click_t::forward: turn(true); return true;
  case news_click_t::backward: turn(false); return true;
  case news_click_t::none: break;
  }
  return false;
}

// --- the lobby's news and banners -------------------------------------------------------

CLobbyNewsPanel::CLobbyNewsPanel(CDlgLobby& lobby) : m_lobby(lobby), m_timer(this, kNewsTimerId)
{
  Bind(wxEVT_TIMER, &CLobbyNewsPanel::OnTimer, this, kNewsTimerId);
  // Bound after the lobby's own handlers, so these see the events first;
  // each passes them on.
  m_lobby.Bind(wxEVT_POKER, &CLobbyNewsPanel::OnPokerEvent, this);
  m_lobby.Bind(wxEVT_LEFT_DOWN, &CLobbyNewsPanel::OnLeftDown, this);
  m_lobby.Bind(wxEVT_LEFT_UP, &CLobbyNewsPanel::OnLeftUp, this);
}

// Unbind finds a handler by the arguments it was bound with, so these lines must match those in
// the constructor.
CLobbyNewsPanel::~CLobbyNewsPanel()
{
  m_timer.Stop();
  m_lobby.Unbind(wxEVT_POKER, &CLobbyNewsPanel::OnPokerEvent, this);
  m_lobby.Unbind(wxEVT_LEFT_DOWN, &CLobbyNewsPanel::OnLeftDown, this);
  m_lobby.Unbind(wxEVT_LEFT_UP, &CLobbyNewsPanel::OnLeftUp, this);
  release(m_banner);
  release(m_old_banner);
}

wxString CLobbyNewsPanel::base_url() const { return web_site_address(); }

// The items survive init(), so after a language switch the old texts stay up until the new ones
// arrive. Only the first call starts the timer; later ones leave its rhythm alone.
void CLobbyNewsPanel::initialize(bool first, bool download)
{
  static const char* const keys[2] = {"rect_news1", "rect_news2"};
  for (size_t i = 0; i < m_boxes.size(); ++i) {
    const wxRect r = m_lobby.skin_rect("lobby", keys[i], wxRect(0, 0, 0, 0));
    m_boxes[i].init(&m_lobby, -1, r.x, r.y, r.width, r.height);
    m_boxes[i].redraw();
  }
  if (first) m_timer.Start(kNewsPeriodMs);
  if (download) start_downloads();
}

void CLobbyNewsPanel::start_downloads()
{
  download_news(true);
  http_download(banner_list_url(base_url(), current_language_code()), NEWS_REQ_BANNER_LIST);
}

void CLobbyNewsPanel::download_news(bool force)
{
  if (!force && !m_lobby.IsActive()) return;
  const wxString base = base_url(), lang = current_language_code();
  http_download(news_url(base, NEWS_REQ_BOX1, lang), NEWS_REQ_BOX1);
  http_download(news_url(base, NEWS_REQ_BOX2, lang), NEWS_REQ_BOX2);
}

// m_banners decides the step: ask for the list, ask for one banner, or send nothing. The reply to
// a list request may lead on_http_result straight to a banner request, without waiting for the
// next tick.
void CLobbyNewsPanel::next_banner()
{
  const banner_step_t step = next_banner_step(m_banners);
  if (step.kind == banner_step_t::request_list)
    http_download(banner_list_url(base_url(), current_language_code()), NEWS_REQ_BANNER_LIST);
  else if (step.kind == banner_step_t::request_banner)
    http_download(banner_url(base_url(), step.entry), NEWS_REQ_BANNER);
}

void CLobbyNewsPanel::on_http_result(int id, const std::string& body)
{
  switch (id) {
  case NEWS_REQ_BOX1:
  case NEWS_REQ_BOX2: {
    // Relies on the two box ids being consecutive: 1 gives box 0 and 2 gives box 1.
    CLobbyNews& box = m_boxes[size_t(id - NEWS_REQ_BOX1)];
    box.set_news(news_text_from_bytes(body, codepage_for_language(current_language_code())));
    debug_print("lobby: news %d: %d items\n", id, box.count());
    break;
  }
  case NEWS_REQ_BANNER_LIST: {
    const banner_step_t step = banner_step_after_list(m_banners, body);
    if (step.kind == banner_step_t::request_banner)
      http_download(banner_url(base_url(), step.entry), NEWS_REQ_BANNER);
    break;
  }
  case NEWS_REQ_BANNER: show_banner(body); break;
  default: break;
  }
}

// At most two banner sprites are held: the one shown and the one before it, which may still be
// fading and is released when the next banner arrives.
void CLobbyNewsPanel::show_banner(const std::string& bytes)
{
  // Nobody sees a fade in a minimised, hidden or covered lobby: there the
  // banners change at once, and the lobby's scene composes the change only
  // once it shows again.
  const bool seen = m_lobby.in_sight() && m_lobby.IsShown() && !m_lobby.IsIconized();
  // The previous banner fades out even when the new one does not load.
  release(m_old_banner);
  if (m_banner) {
    m_old_banner = m_banner;
    m_banner = nullptr;
    if (seen) m_old_banner->fade_out(1, kBannerFadeMs);
    else m_old_banner->hide(true);
  }
  // Compares the full contents, so a picture that changed on the site is decoded again.
  auto known = std::find_if(m_decoded.begin(), m_decoded.end(),
                            [&bytes](const decoded_banner_t& d) { return d.bytes == bytes; });
  if (known == m_decoded.end()) {
    wxImage image;
    if (!decode_banner(bytes, image)) {
      debug_print("lobby: banner refused (%zu bytes)\n", bytes.size());
      return;
    }
    CMyBitmap mask;
    // When the alpha channel yields no mask, one of the picture's size is made, since the sprite
    // is given both.
    if (!mask_from_alpha(image, mask)) mask.create(image.GetWidth(), image.GetHeight(), true, 0);
    constexpr size_t kKeptBanners = 8;
    if (m_decoded.size() >= kKeptBanners) m_decoded.erase(m_decoded.begin());
    m_decoded.push_back({bytes, CMyBitmap(image), mask});
    // Erasing and appending invalidate iterators into the vector, so the new entry is looked up
    // from the end.
    known = m_decoded.end() - 1;
  }
  auto* sprite = new CSceneBitmap(&m_lobby.get_scene());
  if (!sprite->set_mybitmaps(known->image, known->mask, false, false, true)) {
    sprite->release();
    return;
  }
  const int w = known->image.width(), h = known->image.height();
  sprite->set_layer(LAYER_PANELS);
  const wxPoint centre = m_lobby.skin_pos("lobby", "pos_news3", wxPoint(0, 0));
  // The skin gives the banner's centre. With the centre at 500,100, a picture of 400x60 starts at
  // 300,70.
  const int x = centre.x - w / 2, y = centre.y - h / 2;
  if (seen) sprite->fade_in_at(x, y, 1, kBannerFadeMs);
  else sprite->show_at(x, y, true);
  m_banner = sprite;
  debug_print("lobby: banner %dx%d at %d,%d\n", w, h, x, y);
}

// The ticker picks the ticks on which news is asked for, and download_news(false) still drops the
// request while the lobby is not the active window. The banner moves on regardless of both.
void CLobbyNewsPanel::on_tick()
{
  for (CLobbyNews& box : m_boxes) box.turn(true);
  if (m_ticker.tick(true)) download_news(false);
  next_banner();
}

void CLobbyNewsPanel::OnTimer(wxTimerEvent&) { on_tick(); }

// Other codes are skipped so that the lobby's own handler gets them; HTTP results end here, even
// without a body.
void CLobbyNewsPanel::OnPokerEvent(wxPokerEvent& event)
{
  if (event.get_code() != POKER_EVT_HTTP) {
    event.Skip();
    return;
  }
  const http_buffer_t* body = event.get_object<http_buffer_t>();
  if (body) on_http_result(event.get_value(), body->data);
}

void CLobbyNewsPanel::OnLeftDown(wxMouseEvent& event)
{
  // A press that an open menu takes is not a click on the boxes.
  m_down_valid = m_lobby.menu_bar().open_index() < 0;
  m_down = event.GetPosition();
  event.Skip();
}

void CLobbyNewsPanel::OnLeftUp(wxMouseEvent& event)
{
  event.Skip();
  // This runs before the lobby's own mouse handling, so a menu that the same release is about to
  // close still counts as open and the click is not taken for a page turn.
  if (!m_down_valid || m_lobby.menu_bar().open_index() >= 0) return;
  m_down_valid = false;
  bool turned = false;
  for (size_t i = 0; i < m_boxes.size(); ++i) {
    if (!m_boxes[i].on_click(m_down, event.GetPosition())) continue;
    turned = true;
    debug_print("lobby: news %zu shows item %d of %d\n", i + 1, m_boxes[i].current_index() + 1, m_boxes[i].count());
  }
  // Restarting gives the item just chosen a full 30 seconds. The banner and the news requests
  // share this timer, so they are put off as well.
  if (turned) m_timer.Start(kNewsPeriodMs);
}
