// The cashier window: the player's account page, deposits and withdrawals
// by card and the three payment services, bonus claims, play chips, the
// transaction history and player transfers. Modeless, one per client: the
// lobby makes it with open_cashier and relays the cashier's records to it
// (account/cashier_link.h). Its decisions live in the headless cashier
// modules; this class reads the fields, shows the answers and sends the
// records. GUI thread only.
#pragma once

#include "account/cashier_checks.h"
#include "account/cashier_link.h"
#include "account/cashier_view.h"
#include "controls/static_text.h"
#include "ui/dlg_base.h"

#include <wx/timer.h>

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class CImageButton;
class CMyComboBox;
class CMyStaticGroup;
class CMyStaticText;
class CMyTabCtrl;
class CMyTextCtrl;
class CSceneBitmap;

enum { ID_CASHIER_TIMER = 12 };

class CDlgCashier : public CDlgBase, public CCashierWindow {
public:
  CDlgCashier(CCashierLobby& lobby, cause_t cause);
  ~CDlgCashier() override;

  // --- CCashierWindow ------------------------------------------------------------
  void on_cashier_record(const tableEventOut& h, const void* payload, size_t size) override;
  void select_tab(int tab) override;
  void refresh() override;
  void on_disconnected() override;
  void raise() override;

  // --- what tests look at ----------------------------------------------------------
  const cashier_pages_t& pages() const { return m_pages; }
  money_t max_deposit() const { return m_max_deposit; }
  money_t transfer_limit() const { return m_transfer_limit; }
  money_t card_cashout_limit() const { return m_card_cashout_limit; }
  const cashier_info_t& info() const { return m_info; }
  const std::vector<registered_card_t>& cards() const { return m_cards; }
  CImageButton* ok_button() const { return m_ok; }
  CImageButton* claim_button() const { return m_claim; }
  CImageButton* request_play_button() const { return m_request_play; }
  CImageButton* transfer_real_button() const { return m_transfer_real; }
  CImageButton* history_button() const { return m_history; }
  CMyTabCtrl* tabs() const { return m_tabs; }
  // The field of a form (method, field), or null.
  CMyTextCtrl* field(int method, cashier_field which) const;
  CMyTextCtrl* bonus_code_field() const { return m_bonus_code; }
  CMyTextCtrl* claim_code_field() const { return m_claim_code; }
  CMyComboBox* card_type_list(bool deposit) const { return deposit ? m_dep_card_type : m_cash_card_type; }
  CMyComboBox* year_list(bool deposit) const { return deposit ? m_dep_card_year : m_cash_card_year; }
  wxString card_label(int index) const;
  // The logo sprite of a method id (1000..1003, 2000..2003).
  CSceneBitmap* logo_sprite(int id) const;
  CSceneBitmap* preview_sprite() const { return m_preview; }
  CSceneBitmap* cashier_logo_sprite() const { return m_cashier_logo; }
  // The support tile below the method tiles of the deposit or withdrawal tab.
  CSceneBitmap* support_sprite(bool deposit) const { return deposit ? m_dep_support : m_cash_support; }
  // The preview's text as last drawn (mark-up).
  const wxString& preview_markup() const { return m_preview_markup; }
  // The controls dialogs.ini adds: the window's text, and each page's set.
  const CMyStaticText& window_text() const { return m_window_text; }
  std::vector<const CMyStaticText*> page_texts(bool deposit) const;
  std::vector<const CMyStaticGroup*> page_groups(bool deposit) const;
  // What the last visibility update applied.
  const cashier_visibility_t& visibility() const { return m_visible; }
  // The press and release of a click at two window points, as the mouse gives them.
  void click_at(const wxPoint& press, const wxPoint& release);
  // The bonus claim's one-second pause is running.
  bool claim_pending() const { return m_claim_timer.IsRunning(); }
  void fire_claim_timer();

  // --- window base hooks --------------------------------------------------------------
  bool init_background() override;
  void layout() override;
  void post_initialize() override;
  void OnLeftDown(wxMouseEvent& event) override;
  void OnLeftUp(wxMouseEvent& event) override;
  void handle_target(const wxString& target) override;

private:
  struct form_t;
  struct page_set_t;
  void create_controls_once();
  void build_account_page();
  void build_logos(bool deposit);
  void build_static_sprites();
  void update_card_labels();
  void update_visibility();
  void update_preview(money_t amount);
  void on_tab_changed();
  void on_logo(int id);
  void on_sbcmd(int value);

  void OnButton(wxCommandEvent& event);
  void OnTabClicked(wxCommandEvent& event);
  void OnText(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnClaimTimer(wxTimerEvent& event);
  void OnClose(wxCloseEvent& event);

  void on_ok();
  void run_deposit();
  void run_withdraw();
  void start_claim();
  void send_claim();
  void open_transfer();
  // Sends; on failure tells the player and answers false (nothing is emptied).
  bool send_or_report(const cashier_request_t& request);
  void focus_and_clear(int method, const check_result_t& r);
  int box(const wxString& text, const wxString& caption, int style);

  CSceneBitmap* text_sprite(CSceneBitmap*& s, const wxString& text, const struct text_style_t& style);
  CSceneBitmap* picture(CSceneBitmap*& s, const wxString& file);
  // A skin tile with lines of text written across it, each in its named
  // style, the lines together centred on the tile.
  struct tile_line_t {
    wxString text;
    const char* style;
  };
  CSceneBitmap* labelled_tile(CSceneBitmap*& s, const wxString& file, std::initializer_list<tile_line_t> lines);
  void place(CSceneBitmap* s, const char* key, int how);
  void show_sprite(CSceneBitmap* s, bool on);
  void drop(CSceneBitmap*& s);
  std::map<CSceneBitmap*, wxPoint> m_places;

  CCashierLobby& m_lobby;
  cashier_pages_t m_pages;
  cashier_visibility_t m_visible;
  money_t m_card_cashout_limit = 0;
  money_t m_max_deposit = 0;
  money_t m_transfer_limit = 0;
  cashier_info_t m_info;  // bonus_amount -2 until the first record
  std::vector<registered_card_t> m_cards;
  int m_expiry_base_year = 2007;
  wxPoint m_press_pos;
  wxString m_pending_claim;
  wxString m_preview_markup;
  bool m_closing = false;

  CMyTabCtrl* m_tabs = nullptr;
  CImageButton *m_ok = nullptr, *m_exit = nullptr, *m_history = nullptr, *m_request_play = nullptr,
               *m_claim = nullptr, *m_transfer_real = nullptr, *m_transfer_play = nullptr;
  std::vector<std::unique_ptr<form_t>> m_forms;
  // dialogs.ini's controls: "statictext_1" of the window, and the sets of
  // the two method choices (null until loaded).
  CMyStaticText m_window_text;
  std::unique_ptr<page_set_t> m_dep_set, m_cash_set;
  CMyComboBox *m_dep_card_type = nullptr, *m_dep_card_month = nullptr, *m_dep_card_year = nullptr;
  CMyComboBox *m_cash_card_type = nullptr, *m_cash_card_month = nullptr, *m_cash_card_year = nullptr;
  CMyTextCtrl* m_bonus_code = nullptr;
  CMyTextCtrl* m_claim_code = nullptr;
  std::unique_ptr<CMyStaticText> m_bonus_label, m_regcard1, m_regcard2;
  std::unique_ptr<CMyStaticGroup> m_grp_info, m_grp_cvv, m_grp_player, m_grp_account, m_grp_bonus, m_grp_claim;

  // Sprites, owned; null until made.
  CSceneBitmap *m_account1 = nullptr, *m_account2 = nullptr, *m_player = nullptr, *m_text1 = nullptr,
               *m_text2 = nullptr, *m_cashier_logo = nullptr, *m_bonusinfo = nullptr;
  std::array<CSceneBitmap*, 4> m_dep_logo{}, m_cash_logo{};
  CSceneBitmap *m_dep_support = nullptr, *m_cash_support = nullptr, *m_preview = nullptr;
  CSceneBitmap *m_payment = nullptr, *m_dep_refund = nullptr, *m_cash_refund = nullptr, *m_customer = nullptr,
               *m_resp = nullptr, *m_cvv_info = nullptr, *m_encrypted = nullptr, *m_notice = nullptr,
               *m_cvv = nullptr, *m_dep_cvv_text = nullptr, *m_imm_text = nullptr, *m_age = nullptr,
               *m_info_text = nullptr, *m_privacy = nullptr;
  std::array<CSceneBitmap*, 4> m_method_logo{};  // Moneybookers, Neteller, Click2Pay, card

  wxTimer m_timer;
  wxTimer m_claim_timer;
};
