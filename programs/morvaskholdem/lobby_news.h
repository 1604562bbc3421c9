// The lobby's two news boxes and its rotating banner. The texts and the
// pictures come from the room's web site through the HTTP thread; the
// decisions (text format, paging, banner list, refresh gating, picture
// checks) live in lobby/lobby_news.h. Everything here runs on the GUI thread
// and draws through sprites of the lobby's scene.
#pragma once

#include "common/clist.h"
#include "lobby/lobby_news.h"
#include "scene/my_bitmap.h"
#include "scene/text_style.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

class CDlgLobby;
class CMyBase;
class CMyScene;
class CSceneBitmap;
class wxPokerEvent;

// One news box: its items, the one shown (title and body) and the two arrows
// that page through them.
class CLobbyNews {
public:
  CLobbyNews() = default;
  CLobbyNews(const CLobbyNews&) = delete;
  CLobbyNews& operator=(const CLobbyNews&) = delete;
  virtual ~CLobbyNews();

  // Owner window (whose scene holds the sprites) and the box's place in the
  // lobby's design coordinates.
  void init(CMyBase* owner, int id, int x, int y, int width, int height);
  // Replaces the items with those of a news text and shows the first.
  void set_news(const wxString& text);
  // Rebuilds the arrows and the sprites of the item shown (fading).
  void redraw();
  // The next or previous item, wrapping; redraws only when it changed.
  void turn(bool forward);
  // Press and release on the same arrow turn the page: true.
  bool on_click(const wxPoint& down, const wxPoint& up);

  int count() const { return m_items.count(); }
  // Position (0-based) of the item shown; -1 without one.
  int current_index() const;
  // The item shown, or null.
  const news_item_t* current() const { return m_current ? &m_current->data : nullptr; }
  CSceneBitmap* next_button() const { return m_next_button; }
  CSceneBitmap* prev_button() const { return m_prev_button; }
  CSceneBitmap* body_sprite() const { return m_body_sprite; }

private:
  void release_all();
  void make_arrows(CMyScene& scene);
  // Renders an item's title or body into `sprite`, or gives it the picture
  // rendered for the same text before (the items come round every turn).
  void render_item(CSceneBitmap* sprite, bool title, const wxString& text, text_style_t& style);

  CMyBase* m_owner = nullptr;
  int m_id = -1;
  CList<news_item_t> m_items;
  CListNode<news_item_t>* m_current = nullptr;
  wxPoint m_position;
  wxSize m_size;
  CSceneBitmap* m_next_button = nullptr;
  CSceneBitmap* m_prev_button = nullptr;
  CSceneBitmap* m_title_sprite = nullptr;
  CSceneBitmap* m_body_sprite = nullptr;
  CList<CSceneBitmap*> m_fading;
  bool m_arrows_made = false;  // made again after the next init
  struct picture_t {
    CMyBitmap image, mask;
  };
  std::unordered_map<wxString, picture_t> m_pictures;  // emptied by init and set_news
};

// The news boxes, the banner and the rotation timer of the lobby window.
class CLobbyNewsPanel : public wxEvtHandler {
public:
  explicit CLobbyNewsPanel(CDlgLobby& lobby);
  ~CLobbyNewsPanel() override;

  // Every initialisation of the lobby (the first one and after a language
  // switch): the boxes are placed and drawn and, when `download`, the news
  // and the banner list asked for in the current language; the first also
  // starts the timer.
  void initialize(bool first, bool download);
  // The news and the banner list asked for in the current language (the
  // lobby's first initialisation leaves them until its first frame).
  void start_downloads();
  // Requests 1 and 2, when forced or while the lobby is the active window.
  void download_news(bool force);
  // The next banner of the list, or the list itself (request 4 or 3).
  void next_banner();
  // A download arrived (request id, body).
  void on_http_result(int id, const std::string& body);
  // One tick of the rotation timer.
  void on_tick();

  CLobbyNews& box(int index) { return m_boxes[size_t(index)]; }
  CSceneBitmap* banner() const { return m_banner; }

private:
  void OnPokerEvent(wxPokerEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void show_banner(const std::string& bytes);
  wxString base_url() const;

  CDlgLobby& m_lobby;
  std::array<CLobbyNews, 2> m_boxes;
  wxTimer m_timer;
  CNewsTicker m_ticker;
  CBannerCursor m_banners;
  // The banners decoded so far, by their bytes: the list comes round every
  // few minutes, and an unchanged picture is not decoded again.
  struct decoded_banner_t {
    std::string bytes;
    CMyBitmap image, mask;
  };
  std::vector<decoded_banner_t> m_decoded;
  CSceneBitmap* m_banner = nullptr;
  CSceneBitmap* m_old_banner = nullptr;
  wxPoint m_down;
  bool m_down_valid = false;
};
