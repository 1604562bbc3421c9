/*
 * Runs the cashier window: account page, deposit and withdrawal forms, player transfer and bonus
 * claims. Controls are made once and then shown or hidden, while text and picture sprites are
 * dropped and rendered anew when their content changes. A click or a server record updates m_pages
 * or the stored limits, the affected sprites are rebuilt hidden, and update_visibility then shows
 * what fits the state, so it has to come after a rebuild. Forms are read into a local structure,
 * checked, confirmed by the player and sent through the lobby, whose replies come back in
 * on_cashier_record.
 */
#include "account/dlg_cashier.h"

#include "account/dlg_transfer.h"
#include "account/notice_texts.h"
#include "common/debug.h"
#include "common/money_text.h"
#include "common/skin_path.h"
#include "common/typed_amount.h"
#include "controls/combo_box.h"
#include "controls/control_factory.h"
#include "controls/image_button.h"
#include "controls/static_text.h"
#include "controls/tab_ctrl.h"
#include "controls/text_ctrl.h"
#include "controls/text_validator.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "ui/cards_money.h"
#include "ui/markup.h"
#include "ui/modal_stack.h"
#include "ui/render_text.h"
#include "app/backend_address.h"

#include <wx/intl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstring>

namespace {

const char kSection[] = "cashier";

// Which point of a sprite the skin position names: its left edge, its middle or its right edge.
// The vertical position is the top in each case.
enum { PLACE_AT, PLACE_CENTRE, PLACE_RIGHT };
enum { ID_CLAIM_TIMER = 13 };

// A named text style of the skin; `maxw` (when above 0) is the widest line
// the code sets from a skin rectangle.
text_style_t named_style(const char* name, int maxw = 0)
{
  text_style_t s(name);
  if (maxw > 0) s.maxw = maxw;
  return s;
}

// As the lobby shows it; `decimals` for amounts shown beside others with cents.
wxString bold_money(money_t amount, bool currency, bool decimals = false)
{
  return wxString::Format("[b%s]", escape_markup(money_display_text(amount, currency, decimals)));
}

}  // namespace

// The texts of the layout sections ("dlgcashier", "cashier_dep_main",
// "cashier_cash_main"), for the catalog.
[[maybe_unused]] const char* const kLayoutTexts[] = {
    wxTRANSLATE("Cashier"),
    wxTRANSLATE("All amounts are in euros."),
    wxTRANSLATE("Choose a deposit method"),
    wxTRANSLATE("Choose a withdrawal method"),
    wxTRANSLATE("Credit or debit card"),
    wxTRANSLATE("Choose a method, then enter the amount you want to deposit."),
    wxTRANSLATE("Choose a method, then enter the amount you want to withdraw."),
};

// One method form: its frame, labels and fields (lists are members).
struct CDlgCashier::form_t {
  int method = 0;
  // The frame and labels are owned here, and the destructor frees them by clearing m_forms. The
  // text fields and lists are raw pointers because they are child windows, which wxWidgets deletes
  // with their parent.
  std::unique_ptr<CMyStaticGroup> frame;
  std::vector<std::unique_ptr<CMyStaticText>> labels;
  std::vector<std::pair<cashier_field, CMyTextCtrl*>> fields;
  std::vector<CMyComboBox*> lists;
};

CCashierWindow* open_cashier(CCashierLobby& lobby, cause_t cause)
{
  // The window has no parent and is not kept here. OnClose ends it with Destroy, and the
  // destructor tells the lobby through cashier_closed, so a caller must drop its pointer by then.
  auto* w = new CDlgCashier(lobby, cause);
  return w;
}

CDlgCashier::CDlgCashier(CCashierLobby& lobby, cause_t cause)
    : CDlgBase(cause), m_lobby(lobby), m_timer(this, ID_CASHIER_TIMER), m_claim_timer(this, ID_CLAIM_TIMER)
{
  set_layout_section("dlgcashier");
  Bind(wxEVT_BUTTON, &CDlgCashier::OnButton, this);
  Bind(wxEVT_TEXT, &CDlgCashier::OnText, this);
  Bind(wxEVT_TIMER, &CDlgCashier::OnTimer, this, ID_CASHIER_TIMER);
  Bind(wxEVT_TIMER, &CDlgCashier::OnClaimTimer, this, ID_CLAIM_TIMER);
  Bind(wxEVT_CLOSE_WINDOW, &CDlgCashier::OnClose, this);
  Create(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN, "frame");
}

CDlgCashier::~CDlgCashier()
{
  m_timer.Stop();
  m_claim_timer.Stop();
  m_pending_claim.clear();
  // Called from the destructor, so the lobby hears of the end of the window whichever way it came
  // about.
  m_lobby.cashier_closed();
  for (CSceneBitmap** s : {&m_account1, &m_account2, &m_player, &m_text1, &m_text2, &m_cashier_logo, &m_bonusinfo,
                           &m_dep_support, &m_cash_support, &m_preview, &m_payment, &m_dep_refund, &m_cash_refund,
                           &m_customer, &m_resp, &m_cvv_info, &m_encrypted, &m_notice, &m_cvv, &m_dep_cvv_text,
                           &m_imm_text, &m_age, &m_info_text, &m_privacy})
    if (*s) {
      (*s)->release();
      *s = nullptr;
    }
  for (auto* arr : {&m_dep_logo, &m_cash_logo, &m_method_logo})
    for (CSceneBitmap*& s : *arr)
      if (s) {
        s->release();
        s = nullptr;
      }
  // Frames and labels were made on the window's scene, so they are released in the destructor
  // body, while the base class and get_scene with it still exist.
  m_forms.clear();
  m_dep_set.reset();
  m_cash_set.reset();
  m_bonus_label.reset();
  m_regcard1.reset();
  m_regcard2.reset();
  for (auto* g : {&m_grp_info, &m_grp_cvv, &m_grp_player, &m_grp_account, &m_grp_bonus, &m_grp_claim}) g->reset();
}

// --- sprites ---------------------------------------------------------------------

void CDlgCashier::drop(CSceneBitmap*& s)
{
  if (!s) return;
  // The places are keyed by address. Without the erase, a new sprite allocated at the same address
  // would take over the old position.
  m_places.erase(s);
  s->release();
  s = nullptr;
}

// Replaces the sprite behind the reference. The new one is hidden and has no noted place, so the
// caller has to call place again and then show_sprite or update_visibility.
CSceneBitmap* CDlgCashier::text_sprite(CSceneBitmap*& s, const wxString& text, const text_style_t& style)
{
  drop(s);
  s = new CSceneBitmap(&get_scene());
  text_style_t copy = style;
  render_text(s, false, text, copy);
  return s;
}

CSceneBitmap* CDlgCashier::picture(CSceneBitmap*& s, const wxString& file)
{
  drop(s);
  s = new CSceneBitmap(&get_scene());
  s->Initialize(skin_get_path(file), skin_get_path(""));
  return s;
}

// Notes where a hidden sprite goes; update_visibility shows it there.
void CDlgCashier::place(CSceneBitmap* s, const char* key, int how)
{
  const wxPoint p = skin_pos(kSection, key, wxPoint(0, 0));
  int x = p.x;
  // The shift uses the sprite's width, so a sprite has to be rendered or loaded before it is
  // placed. With a skin x of 400 and a width of 120, centring gives 340 and right alignment 280.
  if (how == PLACE_CENTRE) x -= s->width() / 2;
  if (how == PLACE_RIGHT) x -= s->width();
  m_places[s] = wxPoint(x, p.y);
}

void CDlgCashier::show_sprite(CSceneBitmap* s, bool on)
{
  // Sprites such as m_text2 can be null when there is nothing to say, and are passed here all the
  // same.
  if (!s) return;
  if (!on) {
    if (s->is_visible()) s->hide(true);
    return;
  }
  auto it = m_places.find(s);
  const wxPoint p = it == m_places.end() ? wxPoint(0, 0) : it->second;
  s->show_at(p.x, p.y, true);
}

// --- window base hooks -------------------------------------------------------------

bool CDlgCashier::init_background()
{
  set_background_file(skin_get_path("cashierback.jpg"));
  set_overlay_file(skin_get_path("cashier_t.png"));
  get_scene().set_bg_flags(SCENE_BG_IMAGE | SCENE_BG_OVERLAY);
  return true;
}

void CDlgCashier::layout()
{
  // The buttons exist from the first initialisation on (made in
  // post_initialize); the list is filled once they do.
  if (!m_ok) return;
  // Rebuilt from empty, since post_initialize calls layout on each pass and the buttons would
  // otherwise be listed again.
  skin_buttons().clear();
  const std::pair<const char*, CImageButton*> buttons[] = {
      {"rect_button_ok", m_ok},           {"rect_button_exit", m_exit},
      {"rect_button_trxhist", m_history}, {"rect_button_request", m_request_play},
      {"rect_button_claimbonus", m_claim}, {"rect_button_trans1", m_transfer_real},
      {"rect_button_trans2", m_transfer_play}};
  for (const auto& [key, button] : buttons) skin_buttons().push_back({key, kSection, 0, "common1", button});
}

namespace {

// What a method form's input checks.
enum input_rule { RULE_NONE, RULE_MONEY, RULE_DIGITS, RULE_ANY, RULE_EMAIL };
// The choices of a form's list.
enum list_kind { LIST_NONE, LIST_DEP_CARD_TYPES, LIST_CASH_CARD_TYPES, LIST_MONTHS, LIST_YEARS };

// A field ("e<n>") or a list ("c<n>") of a form.
struct input_def_t {
  const char* key;
  cashier_field which = cashier_field::none;  // fields
  input_rule rule = RULE_NONE;                // fields
  bool masked = false;                        // fields: an asterisk for every character
  list_kind list = LIST_NONE;                 // lists
};

// One method form: skin keys "rect_<page>_<name>_g" (frame),
// "pos_<page>_<name>_<label key>" and "rect_<page>_<name>_<input key>",
// made in this order: frame, labels, inputs.
struct form_def_t {
  int method;
  const char* page;
  const char* name;
  std::vector<std::pair<const char*, const char*>> labels;  // key, untranslated text (null: the amount label)
  std::vector<input_def_t> inputs;
};

const input_def_t kAmount{"e1", cashier_field::amount, RULE_MONEY};

// The table is the single source for the forms: create_controls_once builds the controls from it,
// and the method number later ties a form to the chosen logo. wxTRANSLATE only marks a text for
// the catalog; the translation is looked up when the label is made.
const std::vector<form_def_t>& form_defs()
{
  static const std::vector<form_def_t> forms = {
      {DEP_CARD, "dep", "card",
       {{"s1", nullptr},
        {"s2", wxTRANSLATE("Card type:")},
        {"s3", wxTRANSLATE("Card nr:")},
        {"s4", wxTRANSLATE("Exp. date:")},
        {"s44", "/"},
        {"s5", wxTRANSLATE("CVV2/Security Card Code:")}},
       {kAmount,
        {"c1", cashier_field::none, RULE_NONE, false, LIST_DEP_CARD_TYPES},
        {"e2", cashier_field::card_number, RULE_DIGITS},
        {"c2", cashier_field::none, RULE_NONE, false, LIST_MONTHS},
        {"c3", cashier_field::none, RULE_NONE, false, LIST_YEARS},
        {"e3", cashier_field::cvv, RULE_DIGITS, true}}},
      {CASH_CARD, "cash", "card",
       {{"s1", nullptr},
        {"s2", wxTRANSLATE("Card type:")},
        {"s3", wxTRANSLATE("Card nr:")},
        {"s4", wxTRANSLATE("Exp. date:")},
        {"s44", "/"}},
       {kAmount,
        {"c1", cashier_field::none, RULE_NONE, false, LIST_CASH_CARD_TYPES},
        {"e2", cashier_field::card_number, RULE_DIGITS},
        {"c2", cashier_field::none, RULE_NONE, false, LIST_MONTHS},
        {"c3", cashier_field::none, RULE_NONE, false, LIST_YEARS}}},
      {DEP_NETELLER, "dep", "neteller",
       {{"s1", nullptr}, {"s2", wxTRANSLATE("Net account:")}, {"s3", wxTRANSLATE("Secure id:")}},
       {kAmount, {"e2", cashier_field::account, RULE_ANY}, {"e3", cashier_field::secure_id, RULE_ANY, true}}},
      {DEP_C2P, "dep", "c2p",
       {{"s1", nullptr}, {"s2", wxTRANSLATE("C2P username:")}, {"s3", wxTRANSLATE("C2P PAN:")}},
       {kAmount, {"e2", cashier_field::c2p_user, RULE_ANY}, {"e3", cashier_field::c2p_pan, RULE_ANY, true}}},
      {CASH_C2P, "cash", "c2p",
       {{"s1", nullptr}, {"s2", wxTRANSLATE("C2P username:")}},
       {kAmount, {"e2", cashier_field::c2p_user, RULE_ANY}}},
      {CASH_NETELLER, "cash", "neteller",
       {{"s1", nullptr}, {"s2", wxTRANSLATE("Net account:")}},
       {kAmount, {"e2", cashier_field::account, RULE_ANY}}},
      {DEP_MB, "dep", "mb", {{"s1", nullptr}}, {kAmount}},
      {CASH_MB, "cash", "mb",
       {{"s1", nullptr}, {"s2", wxTRANSLATE("To email:")}},
       {kAmount, {"e2", cashier_field::email, RULE_EMAIL}}},
  };
  return forms;
}

}  // namespace

// One page's controls of dialogs.ini (sections "cashier_dep_main" and
// "cashier_cash_main"): eight frames and twelve texts, each made only when
// the section defines it.
struct CDlgCashier::page_set_t {
  // defs holds plain pointers into these two arrays, so the set must stay where it was built; the
  // window keeps it behind a unique_ptr. The table is kept for show_controls, which needs it again
  // on each visibility change.
  std::array<CMyStaticGroup, 8> groups;
  std::array<CMyStaticText, 12> texts;
  std::vector<ctrl_def_t> defs;

  page_set_t()
  {
    static const char* const group_keys[8] = {"staticgroup_1", "staticgroup_2", "staticgroup_3", "staticgroup_4",
                                              "staticgroup_5", "staticgroup_6", "staticgroup_7", "staticgroup_8"};
    static const char* const text_keys[12] = {"statictext_1", "statictext_2",  "statictext_3",  "statictext_4",
                                              "statictext_5", "statictext_6",  "statictext_7",  "statictext_8",
                                              "statictext_9", "statictext_10", "statictext_11", "statictext_12"};
    for (size_t i = 0; i < groups.size(); ++i) defs.push_back({group_keys[i], -1, &groups[i]});
    for (size_t i = 0; i < texts.size(); ++i) defs.push_back({text_keys[i], -1, &texts[i]});
    // The null key ends the table, as the loader gets a bare pointer without a length. With 8
    // frames and 12 texts this is row 21.
    defs.push_back({nullptr, 0, nullptr});
  }
};

// Builds the controls that live as long as the window. post_initialize runs it at an init count of
// 0 only; a second run would add the tabs, forms and fields again. The steps have an order: the
// card lists need the date texts, and the claim step disables m_claim, which is made with the
// buttons.
void CDlgCashier::create_controls_once()
{
  // 1. Expiry lists.
  m_expiry_base_year = expiry_base_year(std::time_t(m_lobby.get_server_time()));
  const std::vector<wxString> months = expiry_month_texts();
  // The year list is built from the server's date, not from the local clock. Its base year is kept
  // in a member because a selection is just an index, and expiry_text needs both to name the year
  // again when a form is sent.
  const std::vector<wxString> years = expiry_year_texts(m_expiry_base_year);
  const int month = expiry_month_index(std::time_t(m_lobby.get_server_time()));

  // 2. Tabs.
  const wxRect tr = skin_rect(kSection, "rect_tab", wxRect(0, 0, 0, 0));
  m_tabs = new CMyTabCtrl;
  m_tabs->Create(this, wxID_ANY, tr.GetPosition(), tr.GetSize());
  // The tabs get their texts in post_initialize. Their order matters, since the selected index is
  // compared with the TAB_ constants as it is.
  for (int i = 0; i < 4; ++i) m_tabs->add_tab(nullptr, wxString());
  Bind(wxEVT_COMMAND_LEFT_CLICK, &CDlgCashier::OnTabClicked, this);

  // 3. Buttons.
  auto button = [this](int id, const char* key, const wxString& label) {
    auto* b = new CImageButton;
    const wxRect r = skin_rect(kSection, key, wxRect(0, 0, 0, 0));
    b->Create(this, id, r.GetPosition(), r.GetSize(), label);
    return b;
  };
  m_ok = button(wxID_OK, "rect_button_ok", _("Ok"));
  m_exit = button(wxID_CANCEL, "rect_button_exit", _("Exit"));
  m_request_play = button(wxID_ANY, "rect_button_request", _("Request play money"));
  m_claim = button(wxID_ANY, "rect_button_claimbonus", _("Claim instant bonus"));
  m_history = button(wxID_ANY, "rect_button_trxhist", _("Transaction History"));
  m_transfer_real = button(wxID_ANY, "rect_button_trans1", _("Transfer Real Money"));
  m_transfer_play = button(wxID_ANY, "rect_button_trans2", _("Transfer Play Money"));

  // 4. The method forms, in the order of the table.
  const wxString amount = wxString::Format(_("Amount (%s):"), wxString(euro_sign));
  // These validators have no variable to fill: the forms are read straight from the controls with
  // get_value. One of each kind serves the forms.
  const CMyTextValidator money = money_validator(nullptr, true, true);
  const CMyTextValidator digits = digits_validator(nullptr, -1);
  const CMyTextValidator any = free_text_validator(nullptr, -1);
  const CMyTextValidator email = email_validator(nullptr);
  for (const form_def_t& def : form_defs()) {
    auto f = std::make_unique<form_t>();
    f->method = def.method;
    // The skin keys are put together from the table: page dep and name card give "dep_card_",
    // hence rect_dep_card_g for the frame, pos_dep_card_s2 for a label and rect_dep_card_e1 for
    // the amount field.
    const wxString base = wxString::Format("%s_%s_", def.page, def.name);
    const wxRect g = skin_rect(kSection, "rect_" + base + "g", wxRect(0, 0, 0, 0));
    f->frame = std::make_unique<CMyStaticGroup>(&get_scene());
    f->frame->set_style("grouptext", true, true);
    f->frame->Create(this, wxID_ANY, g.GetPosition(), g.GetSize(), wxString());
    f->frame->Show(false);
    for (const auto& [key, text] : def.labels) {
      auto l = std::make_unique<CMyStaticText>(&get_scene());
      const wxPoint at = skin_pos(kSection, "pos_" + base + key, wxPoint(0, 0));
      l->Create(this, wxID_ANY, text ? wxGetTranslation(text) : amount, at, wxDefaultSize, 0, "cashier_text1");
      l->Show(false);
      f->labels.push_back(std::move(l));
    }
    const bool deposit = std::strcmp(def.page, "dep") == 0;
    for (const input_def_t& in : def.inputs) {
      const wxRect r = skin_rect(kSection, "rect_" + base + in.key, wxRect(0, 0, 0, 0));
      if (in.list == LIST_NONE) {
        const CMyTextValidator& v =
            in.rule == RULE_MONEY ? money : in.rule == RULE_DIGITS ? digits : in.rule == RULE_EMAIL ? email : any;
        auto* t = new CMyTextCtrl;
        t->Create(this, wxID_ANY, wxString(), r.GetPosition(), r.GetSize(), in.masked ? wxTE_PASSWORD : 0, v, "text");
        t->Show(false);
        f->fields.push_back({in.which, t});
        continue;
      }
      std::vector<wxString> items;
      size_t count = 0;
      int first = 0;
      // Address of the member that will remember this list. Both card forms use the month and year
      // kinds, so those choose between the deposit and the withdrawal member; run_deposit and
      // run_withdraw read the selections through them.
      CMyComboBox** slot = nullptr;
      switch (in.list) {
        case LIST_DEP_CARD_TYPES:
          items = {"VISA", "MASTERCARD"};
          count = 2;
          slot = &m_dep_card_type;
          break;
        case LIST_CASH_CARD_TYPES:
          items = {"VISA"};
          count = 1;
          slot = &m_cash_card_type;
          break;
        case LIST_MONTHS:
          items = months;
          count = 12;
          // The month list opens on the index worked out from the server's time; the other lists
          // open on their first row.
          first = month;
          slot = deposit ? &m_dep_card_month : &m_cash_card_month;
          break;
        case LIST_YEARS:
          items = years;
          count = 10;
          slot = deposit ? &m_dep_card_year : &m_cash_card_year;
          break;
        case LIST_NONE: break;
      }
      auto* c = new CMyComboBox;
      c->Create(this, wxID_ANY, wxString(), r.GetPosition(), r.GetSize(), 0, nullptr, wxCB_READONLY);
      for (size_t i = 0; i < count && i < items.size(); ++i) c->append(items[i]);
      c->set_selection(first);
      c->Show(false);
      f->lists.push_back(c);
      if (slot) *slot = c;
    }
    m_forms.push_back(std::move(f));
    if (def.method == DEP_CARD) {
      // The registered cards, shown with the card deposit form.
      for (const auto& [label, key] :
           {std::pair{&m_regcard1, "pos_dep_regcard_s1"}, std::pair{&m_regcard2, "pos_dep_regcard_s2"}}) {
        *label = std::make_unique<CMyStaticText>(&get_scene());
        (*label)->Create(this, wxID_ANY, wxString(), skin_pos(kSection, key, wxPoint(0, 0)), wxDefaultSize, 0,
                         "cashier_regcard");
      }
    }
  }

  // 5. Deposit bonus code.
  const int flags = m_lobby.account().flags;
  m_bonus_label = std::make_unique<CMyStaticText>(&get_scene());
  m_bonus_label->Create(this, wxID_ANY, _("Bonus code (optional):"),
                        skin_pos(kSection, "pos_dep_bonuscode", wxPoint(0, 0)), wxDefaultSize, 0, "cashier_text1");
  m_bonus_label->Show(false);
  const wxRect br = skin_rect(kSection, "rect_dep_card_e4", wxRect(0, 0, 0, 0));
  m_bonus_code = new CMyTextCtrl;
  m_bonus_code->Create(this, wxID_ANY, wxString(), br.GetPosition(), br.GetSize(), 0, alnum_validator(nullptr));
  m_bonus_code->Show(false);
  // For this field the flag counts at the moment of creation. Later visibility changes call Show
  // and leave the disabled state alone.
  if (flags & ACCOUNT_NO_BONUS) m_bonus_code->Enable(false);

  // 6.-7. Notes shown on every tab.
  text_sprite(m_encrypted,
              _("/right/THIS IS A SSL ENCRYPTED TRANSACTION") + "\n" + _("THIS DATA IS STRICTLY CONFIDENTIAL"),
              named_style("encrypted"));
  place(m_encrypted, "pos_encrypted", PLACE_RIGHT);
  // Shown directly, as update_visibility does not touch the two notes made here.
  show_sprite(m_encrypted, true);
  text_sprite(m_notice, legal_notice, named_style("brackenhall"));
  place(m_notice, "pos_brackenhall", PLACE_AT);
  show_sprite(m_notice, true);

  // 8. Frames: the information frame filled, the others a border only.
  auto group = [this](std::unique_ptr<CMyStaticGroup>& g, const char* key, const char* style, bool fill) {
    g = std::make_unique<CMyStaticGroup>(&get_scene());
    g->set_style(style, fill, true);
    const wxRect r = skin_rect(kSection, key, wxRect(0, 0, 0, 0));
    g->Create(this, wxID_ANY, r.GetPosition(), r.GetSize(), wxString());
    g->Show(false);
  };
  group(m_grp_info, "rect_info", "cashier_g_info", true);
  group(m_grp_cvv, "rect_cvv", "cashier1", false);
  group(m_grp_player, "rect_player", "cashier1", false);
  group(m_grp_account, "rect_account", "cashier1", false);
  group(m_grp_bonus, "rect_bonus", "cashier1", false);
  group(m_grp_claim, "rect_g_claimbonus", "cashier1", false);

  // 9. Claim field.
  const wxRect cr = skin_rect(kSection, "rect_e_claimbonus", wxRect(0, 0, 0, 0));
  m_claim_code = new CMyTextCtrl;
  m_claim_code->Create(this, wxID_ANY, wxString(), cr.GetPosition(), cr.GetSize(), 0, alnum_validator(nullptr));
  if (flags & ACCOUNT_NO_BONUS) {
    m_claim_code->Enable(false);
    m_claim->Enable(false);
  }
}

void CDlgCashier::post_initialize()
{
  // The window may be initialised more than once. Controls are made the first time; labels,
  // sprites and visibility below are redone on each pass.
  if (get_init_count() == 0) create_controls_once();
  m_tabs->set_tab_label(0, _("Cashier"));
  m_tabs->set_tab_label(1, _("Deposit"));
  m_tabs->set_tab_label(2, _("Withdraw"));
  m_tabs->set_tab_label(3, _("Player Transfer"));
  layout();
  place_buttons();
  {
    // Where a player clicks for a transfer (tests).
    const wxRect tab = m_tabs->tab_rect(3);
    const wxRect button = m_transfer_real->GetRect();
    debug_print("cashier: transfer tab at %d,%d %dx%d, transfer button at %d,%d %dx%d\n",
                m_tabs->GetPosition().x + tab.x, m_tabs->GetPosition().y + tab.y, tab.width, tab.height, button.x,
                button.y, button.width, button.height);
  }
  // The controls dialogs.ini adds: a text of the window, and a set for each
  // page's method choice, shown with it.
  if (!m_dep_set) {
    // A local table is enough for the window text, which is not switched later. The tables of the
    // two page sets live on in members, as update_visibility needs them again.
    ctrl_def_t window_text[] = {{"statictext_1", -1, &m_window_text}, {nullptr, 0, nullptr}};
    load_controls(*this, window_text, wxPoint(0, 0), true, "dlgcashier");
    const wxPoint offset = skin_pos(kSection, "cashier_tab_offs", wxPoint(0, 0));
    m_dep_set = std::make_unique<page_set_t>();
    m_cash_set = std::make_unique<page_set_t>();
    load_controls(*this, m_dep_set->defs.data(), offset, false, "cashier_dep_main");
    load_controls(*this, m_cash_set->defs.data(), offset, false, "cashier_cash_main");
  }
  // The sprites are built first and update_visibility comes last; called earlier, it would show
  // the old sprites and the rebuilt ones would stay unseen.
  build_static_sprites();
  build_account_page();
  build_logos(true);
  build_logos(false);
  update_card_labels();
  update_visibility();
  // OK stays disabled until a cashier info reply arrives, because that reply brings the limit that
  // check_deposit needs. Showing the button is a separate matter, handled in update_visibility.
  m_ok->Enable(false);
  if (get_init_count() == 0) {
    m_lobby.send(cashier_info_request());
    m_lobby.send(registered_cards_request());
    // A repeating timer: OnTimer asks for the cashier info again every 5 seconds, so the limits
    // and the bonus line follow the server while the window is open.
    m_timer.Start(5000);
  }
}

// --- pages -------------------------------------------------------------------------

void CDlgCashier::build_static_sprites()
{
  const cashier_account_t a = m_lobby.account();
  picture(m_cvv, "cvv.png");
  place(m_cvv, "pos_cvv", PLACE_CENTRE);
  picture(m_age, "18+.png");
  place(m_age, "pos_18", PLACE_CENTRE);
  const wxRect info = skin_rect(kSection, "rect_info", wxRect(0, 0, 300, 0));
  // escape_markup goes around the account's own texts, since a bracket in a name or street could
  // otherwise be read as markup.
  const wxString billing = "[tl130]" + _("[bBilling information:]\n\n") + _("[bFirst name:]\t") +
                           escape_markup(a.first_name) + _("\n[bLast name:]\t") + escape_markup(a.last_name) +
                           _("\n[bEmail:]\t") + escape_markup(a.email) + _("\n[bCountry / State:]\t") +
                           escape_markup(a.country) + " / " + escape_markup(a.state) + _("\n[bCity:]\t") +
                           escape_markup(a.city) + _("\n[bAddress:]\t") + escape_markup(a.postal_code) + " " +
                           escape_markup(a.street);
  text_sprite(m_info_text, billing, named_style("cashier_g_info", info.width));
  place(m_info_text, "pos_info", PLACE_AT);
  text_sprite(m_dep_refund,
              _("Please note, we do not offer refunds/cancellations.\nFor more details please read our terms and "
                "conditions."),
              named_style("cashier_refund"));
  place(m_dep_refund, "pos_dep_refund", PLACE_AT);
  text_sprite(m_cash_refund,
              _("Please note, withdrawals may take up to 7 business days.\nFor more details please read our terms "
                "and conditions."),
              named_style("cashier_refund"));
  place(m_cash_refund, "pos_dep_refund", PLACE_AT);
  text_sprite(m_resp,
              _("/right/It is the player's responsibility to observe the national\nlaw of their country regarding "
                "possible gambling prohibitions\nand also that the online gambling is only permitted for adults"),
              named_style("cashier_resp"));
  place(m_resp, "pos_resp", PLACE_RIGHT);
  text_sprite(m_customer, support_notice, named_style("cashier_cvv_text"));
  place(m_customer, "pos_customer", PLACE_CENTRE);
  text_sprite(m_payment, _("Payment information"), named_style("cashier_payment"));
  place(m_payment, "pos_payment", PLACE_AT);
  text_sprite(m_imm_text, _("[bImportant note:] Your account will be debited\nimmediately upon completion."),
              named_style("cashier_cvv1_text"));
  place(m_imm_text, "pos_dep_imm_text", PLACE_AT);
  text_sprite(m_privacy, billing_notice, named_style("cashier_cvv1_text"));
  place(m_privacy, "pos_dep_privacy_text", PLACE_AT);
  text_sprite(m_cvv_info, _("/center/For more information\nabout this payment method\nsee our website."),
              named_style("cashier_cvv_text"));
  place(m_cvv_info, "pos_dep_cvv_text", PLACE_CENTRE);
  // This order, with the card last, is the one update_visibility counts on when it picks a logo by
  // index: 0 Moneybookers, 1 Neteller, 2 Click2Pay, 3 card. It differs from the tile order in
  // build_logos, where the card comes first.
  const char* const logos[4] = {"logo_mb.png", "logo_neteller.png", "logo_click2pay.png", "logo_cc.png"};
  for (int i = 0; i < 4; ++i) {
    picture(m_method_logo[size_t(i)], logos[i]);
    place(m_method_logo[size_t(i)], "pos_cvv", PLACE_CENTRE);
  }
  // The heading, in the player's language as the lobby's money panel has it.
  text_sprite(m_cashier_logo, escape_markup(_("CASHIER")), named_style("cashier_logo"));
  place(m_cashier_logo, "pos_cashier_logo", PLACE_AT);
  text_sprite(m_bonusinfo, _("/center/Enter bonuscode below:"), named_style("cashier_refund"));
  place(m_bonusinfo, "pos_bonusinfo", PLACE_CENTRE);
}

// Rebuilds the sprites that show the balances, the address and the bonus line from the lobby's
// current account and m_info. They come out hidden, so refresh and on_cashier_record call
// update_visibility right after.
void CDlgCashier::build_account_page()
{
  const cashier_account_t a = m_lobby.account();
  // The two balances in euros stand one above the other: cents for both or neither.
  const money_t euros[] = {a.real_money, a.tourney_money};
  const bool even = list_needs_decimals(euros, 2, true);
  text_sprite(m_account1, _("[tl200,l180,l150][bPersonal information:]\t\t[bAccount information:]"),
              named_style("cashier_account1"));
  place(m_account1, "pos_account1", PLACE_AT);
  const wxString text =
      _("[tl200,l180,l115][bFirst name:]\t[bAccount name:]\t[bAccount currency:]  Euro") + "\n" +
      escape_markup(a.first_name) + "\t" + escape_markup(a.login_name) + "\n\n" +
      _("[bLast name:]\t[bE-mail address:]\t[bAccount balance:]\n") + escape_markup(a.last_name) + "\t" +
      escape_markup(a.email) + "\t" + _("Real money: \t") + bold_money(a.real_money, true, even) + "\n" + " \t \t" +
      _("Tourney money: \t") + bold_money(a.tourney_money, true, even) + "\n" + " \t \t" + _("Play money: \t") +
      bold_money(a.play_money, false) + "\n" + _("[bMailing address:]") + " \t \t" + points_label + ": \t" +
      bold_money(a.points, false) + "\n";
  text_sprite(m_account2, text, named_style("cashier_account2"));
  place(m_account2, "pos_account2", PLACE_AT);
  const wxRect pr = skin_rect(kSection, "rect_player", wxRect(0, 0, 200, 0));
  // The text may be ten less than the frame is wide: 200 gives 190. The floor of 1 matters because
  // named_style ignores a width of 0 or less, and the address would then follow the style's own
  // width instead.
  text_style_t ps = named_style("cashier_account2", std::max(1, pr.width - 10));
  ps.vspace = 0;
  text_sprite(m_player, escape_markup(wxString::Format("%s, %s %s, %s, %s", a.street, a.postal_code, a.city,
                                                       a.state, a.country)),
              ps);
  // The address goes right under the account text, whose height depends on its content, so
  // m_account2 has to be rendered and placed before this. At y 120 with a height of 90, the
  // address starts at 210.
  const wxPoint p2 = m_places[m_account2];
  m_places[m_player] = wxPoint(p2.x, p2.y + m_account2->height());
  // The links take the text colour of the style.
  const text_style_t text1 = named_style("cashier_text1");
  // Written as hex for the markup: red 255, green 204 and blue 0 give #FFCC00. The two links carry
  // sbcmd:1 and sbcmd:2, which handle_target passes to on_sbcmd.
  const wxString c = wxString::Format("#%02X%02X%02X", text1.col.Red(), text1.col.Green(), text1.col.Blue());
  text_sprite(m_text1,
              wxString::Format(_("If you want you may [l|name=edit your account "
                                 "information|href=sbcmd:1|color=%s|underlined=1]\n"),
                               c) +
                  wxString::Format(_("Got a question about using the Cashier? Please [l|name=contact our "
                                     "support|href=sbcmd:2|color=%s|underlined=1] department"),
                                   c),
              text1);
  place(m_text1, "pos_text1", PLACE_AT);
  // Dropped first, so that an empty bonus line leaves a null sprite and the text of an earlier
  // reply does not stay on the page.
  drop(m_text2);
  const wxString bonus = bonus_line_text(m_info);
  if (!bonus.empty()) {
    text_sprite(m_text2, bonus, named_style("cashier_text2"));
    place(m_text2, "pos_text2", PLACE_AT);
  }
  m_request_play->Enable(play_chips_allowed(a.play_money));
}

// Loads a picture and draws text lines into it, giving one sprite that is placed, shown and
// clicked as a whole. The lines are rendered first because their total height is needed before the
// first one can be positioned.
CSceneBitmap* CDlgCashier::labelled_tile(CSceneBitmap*& s, const wxString& file,
                                         std::initializer_list<tile_line_t> lines)
{
  picture(s, file);
  const int w = s->width(), h = s->height();
  std::vector<CSceneBitmap*> rendered;
  int total = 0;
  for (const tile_line_t& line : lines) {
    // Drawn without a scene: the tile's picture is not scaled either.
    auto* t = new CSceneBitmap(nullptr);
    text_style_t style = named_style(line.style);
    render_text(t, false, escape_markup(line.text), style);
    total += t->height();
    rendered.push_back(t);
  }
  // The lines together centred on the tile, each across it.
  int y = (h - total) / 2;
  // On a tile 80 high, lines of 20 and 14 total 34, so the first starts at 23 and the second at
  // 43. The horizontal centring is worked out for each line by its own width.
  for (CSceneBitmap* t : rendered) {
    if (t->width() > 0 && t->height() > 0)
      overlay_image(s, (w - t->width()) / 2, y, t->image().image(), t->mask().image());
    y += t->height();
    t->release();
  }
  return s;
}

// Rebuilds the four method tiles and the support tile of one page, and for deposits the CVV note
// too. The callers follow with update_visibility, because fresh sprites are hidden.
void CDlgCashier::build_logos(bool deposit)
{
  struct logo_t {
    const char* file;
    const char* dep_key;
    const char* cash_key;
    const char* dep_tip;
    const char* cash_tip;
    const char* style;  // of the method's name, in the colour of its tile
  };
  static const logo_t logos[4] = {
      {"pp_card.png", "pos_dep_cardlogo", "pos_cash_cardlogo", wxTRANSLATE("Deposit with credit or debit cards"),
       wxTRANSLATE("Withdrawal to credit or debit cards"), "cashier_tile_card"},
      {"pp_mb.png", "pos_dep_mblogo", "pos_cash_mblogo", wxTRANSLATE("Deposit with Moneybookers"),
       wxTRANSLATE("Withdrawal to Moneybookers"), "cashier_tile_mb"},
      {"pp_neteller.png", "pos_dep_netellerlogo", "pos_cash_netellerlogo", wxTRANSLATE("Deposit with Neteller"),
       wxTRANSLATE("Withdrawal to Neteller"), "cashier_tile_neteller"},
      {"pp_c2p.png", "pos_dep_c2plogo", "pos_cash_c2plogo", wxTRANSLATE("Deposit with Click2Pay"),
       wxTRANSLATE("Withdrawal to Click2Pay"), "cashier_tile_c2p"},
  };
  // Each tile's name and, below it, what it is. The brands stand as they are.
  // TRANSLATORS: below a payment service's name on its tile in the cashier.
  const wxString wallet = _("e-wallet");
  // TRANSLATORS: the card tile of the cashier (a payment method), above
  // "Visa / MasterCard".
  const std::pair<wxString, wxString> words[4] = {
      {_("CARD"), "Visa / MasterCard"}, {"Moneybookers", wallet}, {"NETELLER", wallet}, {"Click2Pay", wallet}};
  auto& sprites = deposit ? m_dep_logo : m_cash_logo;
  const int base = deposit ? DEP_CARD : CASH_CARD;
  // Tile i answers clicks with base + i, so the rows of logos and words must keep the order of the
  // method numbers. In the third row, i = 2, a click reports DEP_CARD + 2 on the deposit page and
  // CASH_CARD + 2 on the withdrawal page.
  for (int i = 0; i < 4; ++i) {
    const logo_t& l = logos[i];
    CSceneBitmap* s = labelled_tile(sprites[size_t(i)], l.file,
                                    {{words[i].first, l.style}, {words[i].second, "cashier_tile_note"}});
    place(s, deposit ? l.dep_key : l.cash_key, PLACE_CENTRE);
    s->set_hot_region(wxGetTranslation(deposit ? l.dep_tip : l.cash_tip), base + i, wxCursor(wxCURSOR_HAND), 1000);
  }
  CSceneBitmap*& support = deposit ? m_dep_support : m_cash_support;
  labelled_tile(support, "support.png",
                {{_("24/7 support"), "cashier_support"}, {_("Choose a payment method above"), "cashier_support_note"}});
  place(support, deposit ? "pos_dep_support" : "pos_cash_support", PLACE_CENTRE);
  if (deposit) {
    text_sprite(m_dep_cvv_text,
                _("/center/The CVV code is\nplaced on the back of\nyour credit/debit card\nand it is a 3 "
                  "digit\nverification number.\nLast 3 numbers."),
                named_style("cashier_cvv_text"));
    place(m_dep_cvv_text, "pos_dep_cvv_text", PLACE_CENTRE);
  }
  update_preview(0);
}

void CDlgCashier::update_card_labels()
{
  if (m_cards.empty()) {
    m_regcard1->SetLabel(_("No registered card yet"));
    m_regcard2->SetLabel(wxString());
    return;
  }
  // Past the empty case at least one card exists, so the first can be read; the second is looked
  // at only from a size of 2 on. With one card the second label is emptied, which also removes an
  // older text.
  m_regcard1->SetLabel(
      wxString::Format(_("1st registered card: **** **** **** %s"), wxString::FromUTF8(m_cards[0].digits)));
  m_regcard2->SetLabel(m_cards.size() >= 2 ? wxString::Format(_("2nd registered card: **** **** **** %s"),
                                                              wxString::FromUTF8(m_cards[1].digits))
                                           : wxString());
}

wxString CDlgCashier::card_label(int index) const
{
  const CMyStaticText* l = index == 0 ? m_regcard1.get() : m_regcard2.get();
  return l ? l->GetLabel() : wxString();
}

void CDlgCashier::update_preview(money_t amount)
{
  // Remembered first, since text_sprite replaces the sprite and the new one starts hidden. Without
  // this, typing an amount would make the preview vanish. On the first call m_preview is still
  // null.
  const bool was_visible = m_preview && m_preview->is_visible();
  // Right-aligned at one point on both tabs, the withdrawal's two lines
  // with their right edges together.
  m_preview_markup = preview_text(m_pages.tab, m_pages.cash_method, amount);
  text_sprite(m_preview, m_preview_markup, named_style("cashier_credited"));
  place(m_preview, "pos_dep_credited", PLACE_RIGHT);
  if (was_visible) show_sprite(m_preview, true);
}

// Applies the answers of cashier_visibility to the sprites and controls. The tab is taken from the
// tab control each time, so m_pages.tab follows what the player has selected, and the answers are
// kept in m_visible.
void CDlgCashier::update_visibility()
{
  m_pages.tab = m_tabs->get_selection();
  const int flags = m_lobby.account().flags;
  const cashier_visibility_t v = cashier_visibility(m_pages, flags);
  m_visible = v;
  show_sprite(m_age, v.age_picture);
  for (CSceneBitmap* s : {m_info_text, m_resp, m_customer, m_payment, m_preview}) show_sprite(s, v.form_info);
  m_grp_info->Show(v.form_info);
  m_grp_cvv->Show(v.form_info);
  show_sprite(m_imm_text, v.imm_text);
  show_sprite(m_privacy, v.card_notes);
  m_regcard1->Show(v.card_notes);
  m_regcard2->Show(v.card_notes);
  show_sprite(m_cvv_info, v.method_info);
  // The logo number is a method number, with the card withdrawal reported as CASH_CARD. A card
  // deposit gives 0, so none of the four shows and m_cvv, placed at the same skin position,
  // appears instead.
  show_sprite(m_method_logo[0], v.method_logo == DEP_MB);
  show_sprite(m_method_logo[1], v.method_logo == DEP_NETELLER);
  show_sprite(m_method_logo[2], v.method_logo == DEP_C2P);
  show_sprite(m_method_logo[3], v.method_logo == CASH_CARD);
  // Shown or hidden here by the open form and the account flags. Whether it can be pressed is set
  // apart from this, by the server's replies, on_logo and on_ok.
  m_ok->Show(v.ok);

  // The window's heading stands above the tabs on every page.
  show_sprite(m_cashier_logo, true);
  // Account page.
  for (CSceneBitmap* s : {m_account1, m_account2, m_player, m_text1, m_bonusinfo, m_text2})
    show_sprite(s, v.account_page);
  for (auto* g : {&m_grp_player, &m_grp_account, &m_grp_bonus, &m_grp_claim}) (*g)->Show(v.account_page);
  m_request_play->Show(v.account_page);
  m_claim->Show(v.account_page);
  m_claim_code->Show(v.account_page);

  // Method choice and forms.
  for (CSceneBitmap* s : m_dep_logo) show_sprite(s, v.deposit_choice);
  show_sprite(m_dep_support, v.deposit_choice);
  for (CSceneBitmap* s : m_cash_logo) show_sprite(s, v.withdraw_choice);
  show_sprite(m_cash_support, v.withdraw_choice);
  if (m_dep_set) show_controls(m_dep_set->defs.data(), v.deposit_choice);
  if (m_cash_set) show_controls(m_cash_set->defs.data(), v.withdraw_choice);
  show_sprite(m_dep_refund, v.deposit_form != 0);
  m_bonus_label->Show(v.deposit_form != 0);
  m_bonus_code->Show(v.deposit_form != 0);
  show_sprite(m_cvv, v.deposit_form == DEP_CARD);
  show_sprite(m_dep_cvv_text, v.deposit_form == DEP_CARD);
  show_sprite(m_cash_refund, v.withdraw_form != 0);
  // One loop serves both pages: deposit and withdrawal methods have different numbers, and 0, for
  // no open form, matches none in the table. So at most one form is on.
  for (const auto& f : m_forms) {
    const bool on = f->method == v.deposit_form || f->method == v.withdraw_form;
    f->frame->Show(on);
    for (const auto& l : f->labels) l->Show(on);
    for (const auto& [which, t] : f->fields) t->Show(on);
    for (CMyComboBox* c : f->lists) c->Show(on);
  }

  // Transfer page: the play-money transfer is always seen disabled.
  m_transfer_real->Show(v.transfer_page);
  m_transfer_play->Show(v.transfer_page);
  m_transfer_play->Enable(false);
}

// The same kind of field occurs in several forms, so the method is needed to pick one. Null means
// that the form has no such field, which is normal: run_deposit asks a Neteller form for its CVV
// as well.
CMyTextCtrl* CDlgCashier::field(int method, cashier_field which) const
{
  for (const auto& f : m_forms)
    if (f->method == method)
      for (const auto& [w, t] : f->fields)
        if (w == which) return t;
  return nullptr;
}

// Only the texts that the layout section defined have an owner; the rest of the twelve were not
// created and are left out. The pointers lead into the page set and last no longer than the
// window.
std::vector<const CMyStaticText*> CDlgCashier::page_texts(bool deposit) const
{
  std::vector<const CMyStaticText*> out;
  if (const page_set_t* set = (deposit ? m_dep_set : m_cash_set).get())
    for (const CMyStaticText& t : set->texts)
      if (t.get_owner()) out.push_back(&t);
  return out;
}

std::vector<const CMyStaticGroup*> CDlgCashier::page_groups(bool deposit) const
{
  std::vector<const CMyStaticGroup*> out;
  if (const page_set_t* set = (deposit ? m_dep_set : m_cash_set).get())
    for (const CMyStaticGroup& g : set->groups)
      if (g.get_owner()) out.push_back(&g);
  return out;
}

CSceneBitmap* CDlgCashier::logo_sprite(int id) const
{
  // Method numbers are consecutive on each page, so the distance from the card is the index:
  // CASH_CARD + 1 is entry 1 of m_cash_logo. Numbers outside both ranges give null.
  if (id >= DEP_CARD && id <= DEP_C2P) return m_dep_logo[size_t(id - DEP_CARD)];
  if (id >= CASH_CARD && id <= CASH_C2P) return m_cash_logo[size_t(id - CASH_CARD)];
  return nullptr;
}

// Every click on a tab, the selected one too: back to the method choice,
// amounts, bonus codes and card secrets emptied.
void CDlgCashier::on_tab_changed()
{
  ::on_tab_changed(m_pages, m_tabs->get_selection());
  m_bonus_code->set_value(wxString());
  m_claim_code->set_value(wxString());
  // The loop below goes through the hidden forms too, not just the one last open. Fields that are
  // neither an amount nor in this list keep their text. Emptying an amount reaches OnText, which
  // resets the preview.
  const std::vector<cashier_field> secrets = secret_fields();
  for (const auto& f : m_forms)
    for (const auto& [which, t] : f->fields)
      if (which == cashier_field::amount ||
          std::find(secrets.begin(), secrets.end(), which) != secrets.end())
        t->set_value(wxString());
  update_visibility();
}

// --- mouse and links ---------------------------------------------------------------

void CDlgCashier::OnLeftDown(wxMouseEvent& event)
{
  m_press_pos = event.GetPosition();
  CDlgBase::OnLeftDown(event);
}

void CDlgCashier::OnLeftUp(wxMouseEvent& event)
{
  CDlgBase::OnLeftUp(event);
  const wxPoint p = event.GetPosition();
  CSceneBitmap* s = get_scene().hit_test(p);
  // Press and release must hit the same sprite, so a press that is dragged off a tile, or onto
  // another one, does nothing.
  if (!s || get_scene().hit_test(m_press_pos) != s) return;
  // The id is looked up in the sprite's own coordinates: a release at 310,220 on a sprite at
  // 300,200 asks for the point 10,20.
  const int id = s->hot_id_at(wxPoint(p.x - s->x(), p.y - s->y()));
  if (id >= DEP_CARD) on_logo(id);
}

// Plays a press and a release through the real handlers, so a simulated click takes the same path
// as the mouse.
void CDlgCashier::click_at(const wxPoint& press, const wxPoint& release)
{
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetPosition(press);
  OnLeftDown(down);
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetPosition(release);
  OnLeftUp(up);
}

void CDlgCashier::on_logo(int id)
{
  const cashier_account_t a = m_lobby.account();
  const bool deposit = id >= DEP_CARD && id <= DEP_C2P;
  // The free on_logo_click decides what a click means and records the chosen method in m_pages;
  // this switch does the visible part. The notices return without rebuilding or showing anything
  // else.
  switch (::on_logo_click(m_pages, id, true, a.flags, m_card_cashout_limit)) {
    case logo_action::none:
      return;
    case logo_action::deposit_notice:
      box(deposit_verification_notice, _("Warning"), CASHIER_STYLE_INFO);
      return;
    case logo_action::withdraw_notice:
      box(withdrawal_verification_notice, _("Warning"), CASHIER_STYLE_INFO);
      return;
    case logo_action::request_cash_limit:
      // The limit for card withdrawals is still to be asked for. OK is held back until the reply
      // arrives and on_cashier_record enables it; the form opens meanwhile, hence the fall
      // through.
      m_ok->Enable(false);
      m_lobby.send(cash_limit_request());
      [[fallthrough]];
    case logo_action::withdraw_selected:
      build_logos(false);
      update_visibility();
      return;
    case logo_action::deposit_selected:
    case logo_action::card_rules:
      build_logos(true);
      update_visibility();
      if (id == DEP_CARD) box(card_rules_text(m_cards), _("Warning"), CASHIER_STYLE_INFO);
      return;
  }
  (void)deposit;
}

void CDlgCashier::handle_target(const wxString& target)
{
  wxString rest;
  if (target.StartsWith("sbcmd:", &rest)) {
    long v = 0;
    // sbcmd:2 becomes on_sbcmd(2). A rest that is no number becomes 0, which on_sbcmd ignores.
    on_sbcmd(rest.ToLong(&v) ? int(v) : 0);
    return;
  }
  CDlgBase::handle_target(target);
}

void CDlgCashier::on_sbcmd(int value)
{
  if (value == 1) m_lobby.change_profile(this);
  if (value == 2) m_lobby.contact_support();
}

// --- buttons ---------------------------------------------------------------------

int CDlgCashier::box(const wxString& text, const wxString& caption, int style)
{
  return m_lobby.message_box(this, text, caption, style);
}

// Reports a failed send itself, so callers need no message of their own and use the answer just to
// decide what to empty or restore.
bool CDlgCashier::send_or_report(const cashier_request_t& request)
{
  if (m_lobby.send(request)) return true;
  box(_("Not connected. Nothing was sent."), _("Error"), CASHIER_STYLE_ERROR);
  return false;
}

void CDlgCashier::OnTabClicked(wxCommandEvent& event)
{
  if (event.GetEventObject() != m_tabs) {
    event.Skip();
    return;
  }
  on_tab_changed();
}

void CDlgCashier::OnButton(wxCommandEvent& event)
{
  // Apart from OK and Exit, the buttons were made with wxID_ANY, so wxWidgets chose their ids and
  // they are recognised by asking each button.
  const int id = event.GetId();
  if (id == wxID_OK) {
    on_ok();
  } else if (id == wxID_CANCEL) {
    Close(false);
  } else if (id == m_history->GetId()) {
    const cashier_account_t a = m_lobby.account();
    wxString base = backend_address();
    // The script name is cut from the end, so a base of dir/index.php becomes dir/, while a base
    // without it is used unchanged.
    if (base.EndsWith("index.php")) base.RemoveLast(wxStrlen("index.php"));
    m_lobby.open_url(transaction_url(base, a.user_id, a.session_id));
  } else if (id == m_request_play->GetId()) {
    if (play_chips_allowed(m_lobby.account().play_money)) send_or_report(play_chips_request());
  } else if (id == m_claim->GetId()) {
    start_claim();
  } else if (id == m_transfer_real->GetId()) {
    open_transfer();
  }
}

void CDlgCashier::on_ok()
{
  // The count is kept outside the window and also stops bonus claims. From 5 on, OK is disabled
  // here and neither form runs.
  if (bonus_failures > 4) {
    m_ok->Enable(false);
    return;
  }
  if (m_pages.tab == TAB_DEPOSIT && m_pages.dep_method != 0) run_deposit();
  if (m_pages.tab == TAB_WITHDRAW && m_pages.cash_method != 0) run_withdraw();
}

void CDlgCashier::focus_and_clear(int method, const check_result_t& r)
{
  // The message comes first and the focus last, so the player is back in the field concerned when
  // the box closes. Clearing happens just when the check names a field, and a field the form lacks
  // is skipped.
  box(r.message, _("Error"), CASHIER_STYLE_ERROR);
  if (r.clear != cashier_field::none)
    if (CMyTextCtrl* t = field(method, r.clear)) t->set_value(wxString());
  if (CMyTextCtrl* t = field(method, r.focus)) t->SetFocus();
}

namespace {

wxString value_of(CMyTextCtrl* t) { return t ? t->get_value() : wxString(); }

}  // namespace

// Reads, checks, confirms, sends and then clears, in that order. The values are copied before the
// confirmation box opens and those copies are sent, so a change in the fields meanwhile does not
// get into the request.
void CDlgCashier::run_deposit()
{
  const int m = m_pages.dep_method;
  deposit_form_t form;
  form.method = m;
  form.amount = value_of(field(m, cashier_field::amount));
  form.card_number = value_of(field(m, cashier_field::card_number));
  form.cvv = value_of(field(m, cashier_field::cvv));
  form.account = value_of(field(m, cashier_field::account));
  form.secure_id = value_of(field(m, cashier_field::secure_id));
  form.c2p_user = value_of(field(m, cashier_field::c2p_user));
  form.c2p_pan = value_of(field(m, cashier_field::c2p_pan));
  const check_result_t r = check_deposit(form, m_max_deposit);
  if (!r.ok()) {
    focus_and_clear(m, r);
    return;
  }
  // The check's amount is in hundredths, while deposits go out in whole units: 2500 becomes 25,
  // and a remainder is dropped by the division.
  const int32_t units = int32_t(r.amount / 100);
  // Rows count from 0 and the card types sent from 1: VISA gives 1, MASTERCARD 2.
  const int card_type = m_dep_card_type->get_selection() + 1;
  const wxString bonus = m_bonus_code->get_value();
  const int month = m_dep_card_month->get_selection();
  const int year = m_dep_card_year->get_selection();
  const wxString confirm =
      deposit_confirmation(m, units, form.card_number, expiry_text(month, year, m_expiry_base_year, true),
                           card_type, form.account, form.c2p_user);
  if (box(confirm, _("Confirm deposit"), CASHIER_STYLE_YES_NO) != wxID_YES) return;
  bool sent = false;
  switch (m) {
    case DEP_CARD:
      sent = send_or_report(card_deposit_request(units, form.card_number,
                                                 expiry_text(month, year, m_expiry_base_year, false), form.cvv,
                                                 card_type, bonus));
      break;
    case DEP_MB: sent = send_or_report(mb_deposit_request(units, bonus)); break;
    case DEP_NETELLER:
      sent = send_or_report(neteller_deposit_request(units, form.account, form.secure_id, bonus));
      break;
    case DEP_C2P: sent = send_or_report(c2p_deposit_request(units, form.c2p_user, form.c2p_pan, bonus)); break;
    default: break;
  }
  // The local copies are emptied whether or not the record went out; the fields in the window are
  // dealt with below.
  form.card_number.clear();
  form.cvv.clear();
  form.secure_id.clear();
  form.c2p_pan.clear();
  // A failed send keeps the form filled, so the player can try again without typing it anew.
  if (!sent) return;
  field(m, cashier_field::amount)->set_value(wxString());
  for (cashier_field f : fields_cleared_after_send(m))
    if (CMyTextCtrl* t = field(m, f)) t->set_value(wxString());
}

// Takes the same course as run_deposit, but is checked against the real money balance and the card
// limit, and the amount is sent as checked, not divided by 100.
void CDlgCashier::run_withdraw()
{
  const int m = m_pages.cash_method;
  withdraw_form_t form;
  form.method = m;
  form.amount = value_of(field(m, cashier_field::amount));
  form.card_number = value_of(field(m, cashier_field::card_number));
  form.email = value_of(field(m, cashier_field::email));
  trim_blanks(form.email, false);
  trim_blanks(form.email, true);
  form.account = value_of(field(m, cashier_field::account));
  form.c2p_user = value_of(field(m, cashier_field::c2p_user));
  const check_result_t r = check_withdraw(form, m_lobby.account().real_money, m_card_cashout_limit);
  if (!r.ok()) {
    focus_and_clear(m, r);
    return;
  }
  const int month = m_cash_card_month->get_selection();
  const int year = m_cash_card_year->get_selection();
  const wxString confirm =
      cashout_confirmation(m, r.amount, form.card_number, expiry_text(month, year, m_expiry_base_year, true),
                           form.email, form.account, form.c2p_user);
  if (box(confirm, _("Confirm cashout"), CASHIER_STYLE_YES_NO) != wxID_YES) return;
  bool sent = false;
  switch (m) {
    case CASH_CARD:
      sent = send_or_report(card_withdraw_request(
          r.amount, form.card_number, expiry_text(month, year, m_expiry_base_year, false), CARD_TYPE_VISA));
      break;
    case CASH_MB: sent = send_or_report(mb_withdraw_request(r.amount, form.email)); break;
    case CASH_NETELLER: sent = send_or_report(neteller_withdraw_request(r.amount, form.account)); break;
    case CASH_C2P: sent = send_or_report(c2p_withdraw_request(r.amount, form.c2p_user)); break;
    default: break;
  }
  form.card_number.clear();
  if (!sent) return;
  field(m, cashier_field::amount)->set_value(wxString());
  for (cashier_field f : fields_cleared_after_send(m))
    if (CMyTextCtrl* t = field(m, f)) t->set_value(wxString());
}

// The claim waits a second (a one-shot timer, the window stays live) so
// that codes cannot be tried in a fast loop.
void CDlgCashier::start_claim()
{
  // The code leaves the field, cut to 30 characters, and waits in m_pending_claim until the timer
  // fires. The button is disabled for that second and then for the wait for the answer.
  m_pending_claim = m_claim_code->get_value().Left(30);
  m_claim_code->set_value(wxString());
  m_claim->Enable(false);
  Refresh();
  Update();
  m_claim_timer.StartOnce(1000);
}

void CDlgCashier::fire_claim_timer()
{
  // Sends a waiting claim without the rest of the delay. Stopping the timer first keeps it from
  // firing later and sending a second, empty code.
  m_claim_timer.Stop();
  send_claim();
}

void CDlgCashier::OnClaimTimer(wxTimerEvent&) { send_claim(); }

void CDlgCashier::send_claim()
{
  const wxString code = m_pending_claim;
  m_pending_claim.clear();
  if (bonus_failures > 4) return;
  // A failed send puts the code back and enables the button, unless the account has no bonuses.
  // After a successful one the button stays disabled until the MSG_CLAIM_BONUS answer or a
  // disconnect.
  if (!send_or_report(claim_bonus_request(code)) && !(m_lobby.account().flags & ACCOUNT_NO_BONUS)) {
    m_claim_code->set_value(code);
    m_claim->Enable(true);
  }
}

void CDlgCashier::open_transfer()
{
  // The transfer dialog reads and writes this window's limit through these two functions. They
  // hold this, so they must not be called once the window is gone.
  CDlgTransfer::limit_link_t limit{[this] { return m_transfer_limit; },
                                   [this](money_t value) { m_transfer_limit = value; }};
  wxWeakRef<CDlgTransfer> dialog = CDlgTransfer::open(this, cause_t::player, m_lobby, true, std::move(limit));
  if (!dialog) return;
  // The dialog is gone when the application quit while it ran; so may this
  // window be, and nothing of it is touched then.
  show_modal(dialog, this);
  if (dialog) dialog->Destroy();
}

// --- records, timer, close ------------------------------------------------------------

void CDlgCashier::on_cashier_record(const tableEventOut& h, const void* payload, size_t size)
{
  switch (h.msg()) {
    case MSG_CASHIER_INFO: {
      const std::optional<cashier_info_reply_t> r = decode_cashier_info(h, payload, size);
      if (!r) return;
      m_max_deposit = r->max_deposit;
      m_transfer_limit = r->info.transfer_limit;
      m_info = r->info;
      build_account_page();
      update_visibility();
      m_ok->Enable(true);
      return;
    }
    case MSG_CASHIER_LIMIT:
    case MSG_WC_CASH_LIMIT:
      m_ok->Enable(true);
      // Both messages enable OK again, but just one of them carries a card limit; the other leaves
      // the stored one as it is.
      if (h.msg() == MSG_WC_CASH_LIMIT) m_card_cashout_limit = decode_card_cashout_limit(h);
      build_logos(false);
      update_visibility();
      return;
    case MSG_REGISTERED_CARDS:
      m_cards = decode_registered_cards(h, payload, size);
      update_card_labels();
      return;
    case MSG_CLAIM_BONUS:
      // The button has been disabled since start_claim; the helper's answer decides whether the
      // player gets another try.
      if (OnSrv_BonusCodeInvalid(h.w[1] != 0, m_lobby.account().flags)) m_claim->Enable(true);
      return;
    default:
      return;
  }
}

void CDlgCashier::select_tab(int tab)
{
  // Other tabs are ignored. on_tab_changed is called by hand, so that a switch from code resets
  // the forms as a click does.
  if (tab != TAB_DEPOSIT && tab != TAB_WITHDRAW) return;
  m_tabs->select_tab(tab);
  on_tab_changed();
}

void CDlgCashier::refresh()
{
  // Takes up a changed account from the lobby: the texts are rebuilt, then shown again if the
  // account tab is open.
  build_account_page();
  update_visibility();
}

// A running timer means that the claim has not been sent yet; if that send fails, send_claim gives
// the button back itself.
void CDlgCashier::on_disconnected()
{
  // A claim waiting for its answer would never be enabled again.
  if (!m_claim_timer.IsRunning() && !(m_lobby.account().flags & ACCOUNT_NO_BONUS) && bonus_failures <= 4)
    m_claim->Enable(true);
}

void CDlgCashier::raise()
{
  Show();
  bring_to_front(cause_t::player);
}

// Every amount field's change, typed or set: the preview follows it. The
// fields are told apart by their window ids, which the toolkit makes unique.
void CDlgCashier::OnText(wxCommandEvent& event)
{
  for (const auto& f : m_forms)
    for (const auto& [which, t] : f->fields)
      if (which == cashier_field::amount && event.GetId() == t->GetId()) {
        // What cannot be read previews as nothing; OK tells why.
        const typed_amount_t typed = read_typed_amount(t->get_value(), true);
        update_preview(typed.ok ? typed.value : 0);
        return;
      }
  event.Skip();
}

void CDlgCashier::OnTimer(wxTimerEvent&) { m_lobby.send(cashier_info_request()); }

void CDlgCashier::OnClose(wxCloseEvent&)
{
  // Destroy deletes a top-level window later, at idle time, so a second close event can still come
  // in; the flag makes it do nothing. The timers are stopped for the same reason, or they could
  // fire on the hidden window.
  if (m_closing) return;
  m_closing = true;
  m_timer.Stop();
  m_claim_timer.Stop();
  Hide();
  Destroy();
}
