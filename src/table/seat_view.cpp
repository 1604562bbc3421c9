#include "table/seat_view.h"

#include <wx/intl.h>

#include <algorithm>

#include "scene/my_bitmap.h"
#include "scene/scene_bitmap.h"
#include "table/seat_picture.h"
#include "ui/cards_money.h"
#include "ui/my_base.h"
#include "ui/render_text.h"
#include "ui/skin_images.h"

namespace {

// Layers: plate and glow below the cards, texts above them.
constexpr int kLayerPlate = 1;
constexpr int kLayerCards = 2;
constexpr int kLayerChips = 3;
constexpr int kLayerText = 5;

constexpr int kPlateW = 120;
constexpr int kPlateH = 52;
constexpr int kTextLeft = 6;  // the name and the chips, from the plate's left edge

// An action plate, shaped by its own outline: the skin's state mask frames
// the players' pictures and need not have the plates' size.
void set_plate_images(CSceneBitmap* sprite, int state)
{
  const wxImage& plate = skin_get_state(false, state);
  const wxImage& mask = skin_get_statemask(false);
  if (mask.GetSize() == plate.GetSize() && !plate.HasAlpha()) {
    sprite->set_images(plate, mask, true, true, true);
    return;
  }
  CMyBitmap own;
  if (!mask_from_alpha(plate, own)) own.create(plate.GetWidth(), plate.GetHeight(), true, 0);
  sprite->set_images(plate, own.image(), true, false, true);
}

}  // namespace

CTablGamer::CTablGamer(CMyBase& window, int index) : m_window(window), m_index(index) {}

CTablGamer::~CTablGamer() { clear(); }

CSceneBitmap* CTablGamer::fresh(CSceneBitmap*& slot)
{
  drop(slot);
  slot = new CSceneBitmap(&m_window.get_scene());
  return slot;
}

void CTablGamer::drop(CSceneBitmap*& slot)
{
  if (!slot) return;
  slot->hide(true);
  slot->release();
  slot = nullptr;
}

void CTablGamer::clear()
{
  for (CSceneBitmap** s : {&m_rect, &m_flash, &m_name, &m_chips, &m_state, &m_front, &m_dealer, &m_note, &m_picture})
    drop(*s);
  for (CSceneBitmap*& c : m_cards) drop(c);
  clear_last_cards();
}

void CTablGamer::draw(const seat_view_t& seat, int place, const wxString& section, bool dealer, bool cents,
                      int deck, const wxImage& picture, const wxPoint& picture_offset)
{
  clear();
  const wxString n = wxString::Format("%d", place + 1);
  m_pos = m_window.skin_pos(section, "pos_player_seat" + n, wxPoint(0, 0));
  const wxPoint cards = m_window.skin_pos(section, "pos_player_cards" + n, m_pos);
  const wxPoint front = m_window.skin_pos(section, "pos_player_chips" + n, m_pos);
  const wxPoint button = m_window.skin_pos(section, "pos_player_dealerbtn" + n, m_pos);
  const bool small = false;
  // A picture's size back in design pixels (positions are given unscaled).
  auto unscaled = [this](int v) { return m_window.get_scene().unscale(v); };

  CSceneBitmap* rect = fresh(m_rect);
  rect->set_images(skin_get_rect(small), skin_get_rectmask(small), true, true, true);
  rect->set_layer(kLayerPlate);
  // The seat's hot region: seat index + 100 (the seat menu and seat requests).
  rect->set_hot_region(wxString(), m_index + 100, wxNullCursor);
  // A seat that sits out is drawn faded.
  const bool faded = !seat.state.is_free() && (seat.state.sitting_out || seat.state.state == SEAT_SITTING_OUT);
  rect->set_transparency(faded ? 160 : 0, false);
  rect->show_at(m_pos.x, m_pos.y, false);
  if (seat.acting) {
    CSceneBitmap* glow = fresh(m_flash);
    glow->set_images(skin_get_flash(small), skin_get_flashmask(small), true, true, true);
    glow->set_layer(kLayerPlate);
    glow->show_at(m_pos.x, m_pos.y, false);
  }
  if (seat.state.is_free()) {
    if (seat.plate == 15) {
      CSceneBitmap* st = fresh(m_state);
      set_plate_images(st, 15);
      st->set_layer(kLayerText);
      st->show_at(m_pos.x + (kPlateW - unscaled(st->width())) / 2, m_pos.y + kPlateH - 4, false);
    }
    return;
  }

  place_cards(m_cards, seat.state.cards, cards, deck, seat.folded ? 120 : 0);

  // The player's picture, on the plate (the skin places it): the texts
  // then start right of it when it shares their rows.
  int text_left = kTextLeft;
  const wxImage& frame = skin_get_statemask(small);
  const wxImage fitted = fit_seat_picture(picture, frame.GetSize());
  if (fitted.IsOk()) {
    CSceneBitmap* p = fresh(m_picture);
    p->set_images(fitted, frame, false, true, true);
    p->place_above(rect);
    p->set_transparency(rect->transparency(), false);
    // The plate under it takes the clicks and shows the tool tip.
    p->set_flags(p->flags() | SBF_NO_HIT);
    p->show_at(m_pos.x + picture_offset.x, m_pos.y + picture_offset.y, false);
    const wxRect text_rows(kTextLeft, 6, kPlateW - 2 * kTextLeft, 40);
    const wxRect at(picture_offset, fitted.GetSize());
    if (at.Intersects(text_rows) && at.GetRight() + 1 + 4 < kPlateW - kTextLeft)
      text_left = std::max(kTextLeft, at.GetRight() + 1 + 4);
  }

  const wxRect name_box(0, 0, kPlateW - kTextLeft - text_left, 18);
  CSceneBitmap* name = fresh(m_name);
  initialize_text(name, seat.state.name, wxColour(255, 236, 160), "Arial", 13, wxFONTWEIGHT_BOLD, false, &name_box);
  name->set_layer(kLayerText);
  name->show_at(m_pos.x + text_left, m_pos.y + 6, false);

  wxString line;
  if (!seat.status.empty())
    line = seat.status;
  else if (seat.state.disconnected)
    line = _("Disconnected");
  else if (faded)
    line = _("Sitting Out");
  else if (seat.state.chips <= 0 && seat.dealt_in && !seat.folded)
    line = _("All in");
  else
    line = money_to_text(seat.state.chips, cents);
  CSceneBitmap* chips = fresh(m_chips);
  initialize_text(chips, line, wxColour(240, 240, 240), "Arial", 13, wxFONTWEIGHT_NORMAL, false, &name_box);
  chips->set_layer(kLayerText);
  chips->show_at(m_pos.x + text_left, m_pos.y + 28, false);

  if (seat.plate >= 2 && seat.plate <= 15) {
    CSceneBitmap* st = fresh(m_state);
    set_plate_images(st, seat.plate);
    st->set_layer(kLayerText);
    st->show_at(m_pos.x + (kPlateW - unscaled(st->width())) / 2, m_pos.y + kPlateH - 4, false);
  }
  if (seat.state.in_front > 0) {
    CSceneBitmap* f = fresh(m_front);
    initialize_money(f, small, seat.state.in_front, cents, false, true, true);
    f->set_layer(kLayerChips);
    f->show_at_bottom_centre(front.x, front.y, false);
  }
  if (dealer) {
    CSceneBitmap* d = fresh(m_dealer);
    d->set_images(skin_get_dealerchip(small), skin_get_dealermask(small), true, true, true);
    d->set_layer(kLayerChips);
    d->show_centred_at(button.x, button.y, false);
  }
}

void CTablGamer::show_note_icon(bool has_note, const wxPoint& offset)
{
  drop(m_note);
  if (!has_note || !m_rect) return;
  CSceneBitmap* n = fresh(m_note);
  n->set_images(skin_get_gnotes(false), skin_get_gnotesmask(false), true, true, true);
  n->set_layer(kLayerChips);
  n->set_transparency(m_rect->transparency(), false);
  n->set_hot_region(wxString(), m_index + 500, wxCursor(wxCURSOR_HAND), 1000);
  n->show_at(m_pos.x + offset.x, m_pos.y + offset.y, false);
}

// Hidden hands overlap more than shown ones; a stud hand (backs and faces,
// up to seven cards) overlaps evenly and stays inside the table.
void CTablGamer::place_cards(std::array<CSceneBitmap*, kMaxSeatCards>& slots, const std::vector<uint8_t>& codes,
                             const wxPoint& at, int deck, uint8_t transparency)
{
  int count = 0, faces = 0;
  for (uint8_t code : codes) {
    if (count >= kMaxSeatCards || code == kCardEnd) break;
    faces += code < 52;
    ++count;
  }
  const int step = count > 4 || (faces > 0 && faces < count) ? 15 : faces ? 22 : 12;
  int x0 = at.x;
  for (int i = 0; i < count; ++i) {
    const uint8_t code = codes[size_t(i)];
    const bool face = code < 52;
    CSceneBitmap* c = fresh(slots[size_t(i)]);
    // The seats' cards in the small size, so the name plate stays readable.
    initialize_card(c, face ? code : card_code_back, deck, true);
    c->set_layer(kLayerCards);
    c->set_transparency(transparency, false);
    if (i == 0) {
      const int right = m_window.design_size().x;
      const int span = (count - 1) * step + m_window.get_scene().unscale(c->width());
      if (right > 0 && x0 + span > right - 4) x0 = std::max(0, right - 4 - span);
    }
    c->show_at(x0 + i * step, at.y + (face ? 0 : 4), false);
  }
}

void CTablGamer::update_tooltip(const wxString& text)
{
  if (!m_rect) return;
  m_rect->set_hot_region(text, m_index + 100, wxCursor(wxCURSOR_ARROW), 1000);
  // What lies on the plate must not hide its tool tip (or end a hover).
  for (CSceneBitmap* s : {m_flash, m_name, m_chips, m_state, m_picture})
    if (s) s->set_flags(s->flags() | SBF_NO_HIT);
}

void CTablGamer::show_last_cards(const std::vector<uint8_t>& cards, int place, const wxString& section, int deck)
{
  clear_last_cards();
  if (cards.empty()) return;
  const wxPoint at = m_window.skin_pos(section, wxString::Format("pos_player_cards%d", place + 1), m_pos);
  place_cards(m_last, cards, at, deck, 0);
  for (CSceneBitmap* c : m_last) {
    if (!c) continue;
    // Tinted while hidden, so the scene blends the darkened picture.
    c->hide(false);
    tint_scene_bitmap(c, wxColour(20, 20, 20), 150);
    c->set_flags(c->flags() | SBF_NO_HIT);
    c->show(true);
  }
}

void CTablGamer::clear_last_cards()
{
  for (CSceneBitmap*& c : m_last) drop(c);
}
