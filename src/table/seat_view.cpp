/*
 * Draws one seat as a set of scene sprites and keeps them in step with the table model. draw()
 * loads the skin layout, then builds key strings from what the parts show and rebuilds a part when
 * its key differs from the stored one; the action plate goes by a serial number instead. Order
 * counts: m_pos is set before anything is placed, and the name plate comes before the flash, the
 * texts, the note icon and the tool tip, which depend on it. The sprite slots are filled through
 * fresh() and emptied through drop().
 */
#include "table/seat_view.h"

#include <wx/intl.h>

#include <algorithm>

#include "common/ini_cache.h"
#include "scene/my_bitmap.h"
#include "scene/scene_bitmap.h"
#include "scene/text_style.h"
#include "table/seat_picture.h"
#include "ui/cards_money.h"
#include "ui/my_base.h"
#include "ui/render_text.h"
#include "ui/skin_images.h"

namespace {

// Layers: full-size cards tuck behind the name plate; the seat image and
// the small card backs lie on it, the texts and plates on top.
constexpr int kLayerFaces = 0;
constexpr int kLayerPlate = 1;
constexpr int kLayerImage = 2;
// Shared by the chips in front, the dealer button, the note icon and other players' open cards in
// the small view.
constexpr int kLayerChips = 3;
constexpr int kLayerText = 5;

constexpr int kPlateSeconds = 2;
constexpr int kStateReserved = 15;

// A state image shaped by its own outline, or by the common state mask when
// it has no alpha channel and the mask fits it.
void set_state_images(CSceneBitmap* sprite, int state, bool small)
{
  const wxImage& image = skin_get_state(small, state);
  CMyBitmap own;
  if (mask_from_alpha(image, own)) {
    sprite->set_images(image, own.image(), true, false, true);
    return;
  }
  const wxImage& mask = skin_get_statemask(small);
  if (mask.IsOk() && mask.GetSize() == image.GetSize()) {
    sprite->set_images(image, mask, true, true, true);
    return;
  }
  // Neither mask applies. The bitmap is at least 1 by 1, so an empty image never asks for a
  // zero-sized one.
  own.create(std::max(1, image.GetWidth()), std::max(1, image.GetHeight()), true, 0);
  sprite->set_images(image, own.image(), true, false, true);
}

// The comma after each value keeps different lists apart: {1, 23} gives "1,23," and {12, 3} gives
// "12,3,". Without it both would read "123" and a change would go unnoticed.
wxString key_of(std::initializer_list<long long> values)
{
  wxString k;
  for (long long v : values) k << v << ',';
  return k;
}

}  // namespace

const wxCursor& seat_hand_cursor()
{
  // Made at the first call, not at program start, because wxWidgets has to be initialised before a
  // stock cursor can be created.
  static const wxCursor hand(wxCURSOR_HAND);
  return hand;
}

const wxCursor& seat_standard_cursor()
{
  static const wxCursor arrow(wxCURSOR_ARROW);
  return arrow;
}

wxColour colour_from_text(const wxString& text)
{
  int v[3] = {0, 0, 0};
  ini_parse_numbers(text, v, 3);
  // Each number keeps its low eight bits, so it wraps and is not clamped: 256 becomes 0 and -1
  // becomes 255.
  return wxColour((unsigned char)(v[0] & 0xFF), (unsigned char)(v[1] & 0xFF), (unsigned char)(v[2] & 0xFF));
}

seat_layout_t load_seat_layout(const CMyBase& window, const wxString& section, int place, int game)
{
  seat_layout_t l;
  const wxString n = wxString::Format("%d", place + 1);
  l.seat = window.skin_pos(section, "pos_player_seat" + n, wxPoint(0, 0));
  l.chips = window.skin_pos(section, "pos_player_chips" + n, wxPoint(0, 0));
  l.cards = window.skin_pos(section, "pos_player_cards" + n, wxPoint(0, 0));
  l.dealer = window.skin_pos(section, "pos_player_dealerbtn" + n, wxPoint(0, 0));
  // For a game outside these families the pointer stays null and the card offsets stay (0, 0),
  // which puts faces on the seat's own position.
  const char* cards = game == GAME_HOLDEM                                ? "pos_holdem_card%d"
                      : game == GAME_OMAHA || game == GAME_OMAHA_HILO ? "pos_omaha_card%d"
                      : is_stud_game(game)                              ? "pos_stud_card%d"
                                                                        : nullptr;
  if (cards)
    for (int k = 0; k < kMaxSeatCards; ++k)
      l.card_offsets[size_t(k)] = window.skin_pos("table", wxString::Format(cards, k + 1), wxPoint(0, 0));
  l.note = window.skin_pos("table", "pos_player_note", wxPoint(0, 0));
  l.picture = window.skin_pos("table", "pos_player_image", wxPoint(0, 0));
  for (int i = 0; i < 2; ++i) {
    const wxString t = wxString::Format("nametag%d_", i + 1);
    l.tag_colour[size_t(i)] = colour_from_text(window.skin_string("table", t + "col", wxString()));
    l.tag_rect[size_t(i)] = window.skin_rect("table", t + "rect", wxRect(0, 0, 0, 0));
    l.tag_size[size_t(i)] = window.skin_int("table", t + "fontsize", 0);
    l.tag_style[size_t(i)] = window.skin_int("table", t + "style", 0);
  }
  l.tag_face = window.skin_string("table", "nametag_face", wxString());
  l.own_cards = window.skin_pos("table", "pos_playercards", wxPoint(0, 0));
  return l;
}

void initialize_front_chips(CSceneBitmap* sprite, money_t in_front, const front_stacks_t& stacks, bool cents,
                            bool label)
{
  // The first stack is drawn straight into `sprite`; later ones are built apart and laid on to it.
  bool first = true;
  for (money_t part : front_stack_amounts(stacks, in_front)) {
    if (first) {
      initialize_money(sprite, false, part, cents, false, false, false);
      first = false;
      continue;
    }
    // The next stack at the right edge, bottoms aligned.
    auto* stack = new CSceneBitmap(nullptr);
    initialize_money(stack, false, part, cents, false, false, false);
    // The left edge is the sprite's width at that moment, so each stack starts where the picture
    // so far ends. A stack 30 high beside a sprite 50 high goes to y 20, which makes the bottoms
    // meet.
    overlay_image(sprite, sprite->width(), sprite->height() - stack->height(), stack->image().image(),
                  stack->mask().image());
    stack->release();
  }
  // The split gave no parts, so the sprite still gets a picture, for the amount 0, before it is
  // scaled.
  if (first) initialize_money(sprite, false, 0, cents, false, false, false);
  sprite->apply_scale();
  if (label) sprite->origin_y() = initialize_money_label(sprite, false, in_front, cents);
  sprite->set_layer(kLayerChips);
}

CTablGamer::CTablGamer(CMyBase& window, int index) : m_window(window), m_index(index) {}

CTablGamer::~CTablGamer() { clear(); }

// Drops the old sprite before making the new one, so a slot never leaves a forgotten sprite on
// screen. The slot holds the new sprite until drop().
CSceneBitmap* CTablGamer::fresh(CSceneBitmap*& slot)
{
  drop(slot);
  slot = new CSceneBitmap(&m_window.get_scene());
  return slot;
}

void CTablGamer::drop(CSceneBitmap*& slot)
{
  if (!slot) return;
  // Hidden first, because the slot gives up its hold at release(). Setting the slot to null makes
  // a second drop() do nothing.
  slot->hide(true);
  slot->release();
  slot = nullptr;
}

void CTablGamer::invalidate()
{
  // An empty key equals no key that draw() or show_note_icon() builds, since those hold at least a
  // comma, a line break or a word. The next call therefore rebuilds the part.
  for (wxString* k : {&m_key_image, &m_key_plate, &m_key_texts, &m_key_cards, &m_key_front, &m_key_dealer, &m_key_note})
    k->clear();
  // A plate on screen was made at the old scale: the reserved plate is
  // drawn again, an action plate has had its moment.
  drop(m_state);
  // m_plate_serial is kept on purpose: draw_state_plate() then sees no new serial and does not
  // start the same timed plate again.
  m_shown_plate = -1;
}

void CTablGamer::clear()
{
  for (CSceneBitmap** s : {&m_image, &m_state, &m_rect, &m_flash, &m_line[0], &m_line[1], &m_front, &m_dealer, &m_note})
    drop(*s);
  for (CSceneBitmap*& c : m_cards) drop(c);
  clear_last_cards();
  // The keys have to go with the sprites. Otherwise a later draw() of the same seat would find its
  // keys unchanged and leave the place empty.
  invalidate();
  m_has_picture = false;
  m_flashing = false;
  m_shown_plate = -1;
  m_lines = {};
}

void CTablGamer::draw(const seat_view_t& seat, const seat_scene_t& sc, front_stacks_t& stacks)
{
  const seat_layout_t lay = load_seat_layout(m_window, sc.section, sc.place, sc.game);
  m_pos = lay.seat;
  // Kept for show_note_icon(), which runs after draw() and loads no layout itself.
  m_note_offset = lay.note;
  const bool free = seat.state.is_free();
  const bool faded = !free && (seat.state.sitting_out || seat.state.state == SEAT_SITTING_OUT);

  // The seat image: the picture, the silhouette or the free seat.
  const wxString image_key =
      key_of({free, faded, sc.tournament, sc.watcher, sc.small, m_pos.x, m_pos.y, lay.picture.x, lay.picture.y,
              sc.picture.IsOk(), free ? 0 : seat.state.user_id, free ? 0 : seat.state.picture_id});
  // A picture counts by user id, picture id and whether it is there, not by its pixels. When one
  // arrives late, IsOk() turns from 0 to 1 in the key and the silhouette is replaced.
  if (image_key != m_key_image) {
    m_key_image = image_key;
    draw_seat_image(seat, sc, lay, faded);
  }

  // The name plate with the flash plate above it, then the two lines.
  const wxString plate_key = key_of({free, faded, m_pos.x, m_pos.y});
  if (plate_key != m_key_plate) {
    m_key_plate = plate_key;
    m_key_texts.clear();  // the lines lie on the plate
    draw_name_plate(free, faded);
  }
  // Called at every draw, because a plate just rebuilt has a hidden flash and m_flashing false; if
  // the seat is still to act, the blinking starts again here.
  set_to_act(!free && seat.acting);

  m_lines = {};
  int seconds = 0;
  if (!free) {
    m_lines[0] = seat.state.name;
    // The first case that applies wins: timed status, lasting status, disconnected, sitting out,
    // all in, chips. A disconnected player who also sits out reads "Disconnected".
    if (!seat.timed_status.empty()) {
      m_lines[1] = seat.timed_status;
      seconds = seat.timed_seconds;
    } else if (!seat.status.empty()) {
      m_lines[1] = seat.status;
    } else if (seat.state.disconnected) {
      m_lines[1] = _("Disconnected");
    } else if (faded) {
      m_lines[1] = _("Sitting Out");
    } else if (seat.state.chips <= 0 && seat.dealt_in && !seat.folded) {
      // No chips alone is not all in: a player who folded or was not dealt in gets the amount
      // shown instead.
      m_lines[1] = _("All in");
    } else {
      m_lines[1] = money_display_text(seat.state.chips, sc.cents);
    }
  }
  // `seconds` is the full length given by the model's seat, not a countdown kept here. While text
  // and length stay the same the line is not rebuilt, and its timer runs on.
  const wxString texts_key = m_lines[0] + '\n' + m_lines[1] + '\n' + key_of({seconds, faded, m_pos.x, m_pos.y});
  if (texts_key != m_key_texts) {
    m_key_texts = texts_key;
    draw_name_texts(lay, faded ? 160 : 0, seconds);
  }

  draw_state_plate(seat);

  wxString cards_key = key_of({sc.game, sc.deck, sc.small, sc.own, seat.folded, sc.place});
  for (uint8_t c : seat.state.cards) cards_key << int(c) << ' ';
  // One fixed key for a free seat: the old cards are dropped once, and a change of deck, game or
  // view then causes no more work.
  if (free) cards_key = "free";
  if (cards_key != m_key_cards) {
    m_key_cards = cards_key;
    if (free)
      for (CSceneBitmap*& c : m_cards) drop(c);
    else
      draw_cards(m_cards, seat.state.cards, sc, lay, seat.folded ? 120 : 0);
  }

  const money_t in_front = free ? 0 : seat.state.in_front;
  const wxString front_key = key_of({in_front, sc.cents, sc.chip_label, sc.small, lay.chips.x, lay.chips.y});
  if (front_key != m_key_front) {
    m_key_front = front_key;
    // The stacks are extended before drawing, since draw_chips_in_front() only reads them and
    // splits the amount by what they hold.
    if (in_front > 0) add_front_stacks(stacks, in_front, sc.cents);
    draw_chips_in_front(in_front, sc, lay, stacks);
  }

  const wxString dealer_key = key_of({sc.dealer, sc.small, lay.dealer.x, lay.dealer.y});
  if (dealer_key != m_key_dealer) {
    m_key_dealer = dealer_key;
    draw_dealer(sc.dealer, sc, lay);
  }
}

// The seat image with its hot region; a free seat of a tournament table is
// made but not shown (the server seats the players there).
void CTablGamer::draw_seat_image(const seat_view_t& seat, const seat_scene_t& sc, const seat_layout_t& lay,
                                 bool faded)
{
  const bool free = seat.state.is_free();
  CSceneBitmap* s = fresh(m_image);
  m_has_picture = false;
  const wxImage& frame = skin_get_statemask(sc.small);
  const wxImage fitted = free ? wxImage() : fit_seat_picture(sc.picture, frame.GetSize());
  // One test covers a free seat, no picture to show and a missing frame mask, as
  // fit_seat_picture() gives an invalid image for an empty picture or frame.
  if (fitted.IsOk()) {
    s->set_images(fitted, frame, false, true, true);
    m_has_picture = true;
  } else {
    set_state_images(s, free ? 0 : 1, sc.small);
  }
  s->set_layer(kLayerImage);
  s->set_transparency(faded ? 160 : 0, false);
  wxPoint at = m_pos + lay.picture;
  if (free && !sc.small) {
    // Centred on where the name plate of a taken seat lies.
    const wxImage& plate = skin_get_rect(false);
    // Positions are in design units but width() is in scaled pixels, hence unscale(). With the
    // seat at x 100, a plate 120 wide and an image 60 units wide, x is 100 + 60 - 30 = 130.
    at = wxPoint(m_pos.x + plate.GetWidth() / 2 - s->unscale(s->width()) / 2,
                 m_pos.y + plate.GetHeight() / 2 - s->unscale(s->height()) / 2);
  }
  if (free && sc.tournament) {
    // show_at() is not reached on this path, so the position is converted from design units and
    // set by hand.
    s->x() = s->scale(at.x);
    s->y() = s->scale(at.y);
    s->set_flags(SBF_NO_HIT);
    return;
  }
  s->set_flags(SBF_HIT_WHEN_HIDDEN);
  // A taken seat's image gets its hot region from update_tooltip(), together with the text.
  if (free) {
    // A click on a free seat asks for it; a watcher is shown that it can.
    s->set_hot_region(wxString(), m_index + 100, sc.watcher ? seat_hand_cursor() : seat_standard_cursor(), 1000);
  }
  s->show_at(at.x, at.y, false);
}

void CTablGamer::draw_name_plate(bool free, bool faded)
{
  drop(m_flash);
  drop(m_rect);
  // The flash sprite went with the plate. If the flag stayed true, set_to_act() would take the new
  // flash for one already blinking and never start it.
  m_flashing = false;
  if (free) return;  // a free seat has no name plate
  CSceneBitmap* rect = fresh(m_rect);
  rect->set_images(skin_get_rect(false), skin_get_rectmask(false), true, true, true);
  rect->set_layer(kLayerPlate);
  rect->set_hot_region(wxString(), m_index + 100, seat_standard_cursor(), 1000);
  rect->set_transparency(faded ? 160 : 0, false);
  rect->show_at(m_pos.x, m_pos.y, false);
  CSceneBitmap* flash = fresh(m_flash);
  flash->set_images(skin_get_flash(false), skin_get_flashmask(false), true, true, true);
  flash->set_layer(kLayerPlate);
  // Both plates share a layer, so the flash needs its place above the name plate set explicitly.
  flash->place_above(rect);
  flash->set_flags(SBF_NO_HIT);
  // Only positioned here; set_to_act() shows it.
  flash->x() = flash->scale(m_pos.x);
  flash->y() = flash->scale(m_pos.y);
}

// The flash plate blinks while the seat is to act (twice, then it stays a
// while, and again); it goes when the seat is done.
void CTablGamer::set_to_act(bool acting)
{
  // Acts on a change only, since starting again at each draw would keep resetting the blink. A
  // free seat has no flash plate, so m_flash is null there.
  if (!m_flash || acting == m_flashing) return;
  m_flashing = acting;
  if (acting) {
    m_flash->show_at(m_pos.x, m_pos.y, true);
    m_flash->start_flashing();
  } else {
    // The timer stops before the plate is hidden, so that no later tick works on a plate that is
    // done.
    m_flash->stop_timer();
    m_flash->hide(true);
  }
}

void CTablGamer::draw_name_texts(const seat_layout_t& lay, uint8_t transparency, int seconds)
{
  for (CSceneBitmap*& l : m_line) drop(l);
  // The old lines are already gone at this point, so a seat that turned free loses its texts.
  if (!m_rect || !m_rect->is_visible()) return;
  for (int i = 0; i < 2; ++i) {
    if (m_lines[size_t(i)].empty()) continue;
    const wxRect& r = lay.tag_rect[size_t(i)];
    const int style = lay.tag_style[size_t(i)];
    // A skin without a font size yields 0, which falls back to 12; an empty face falls back to
    // Arial below.
    const int size = lay.tag_size[size_t(i)] > 0 ? lay.tag_size[size_t(i)] : 12;
    const wxString face = lay.tag_face.empty() ? wxString("Arial") : lay.tag_face;
    CSceneBitmap* s = fresh(m_line[size_t(i)]);
    // Style 2 is italic alone, 3 is bold and italic. A tag rectangle without width or height is
    // passed as null, not as a zero-sized box.
    initialize_text(s, m_lines[size_t(i)], lay.tag_colour[size_t(i)], face, size,
                    (style & 1) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, (style & 2) != 0,
                    r.width > 0 && r.height > 0 ? &r : nullptr);
    s->set_layer(kLayerText);
    s->set_transparency(transparency, false);
    s->set_flags(SBF_NO_HIT);
    const wxPoint at = m_pos + r.GetTopLeft();
    // Only the second line, which holds the status, can be timed; the name never is.
    if (i == 1 && seconds > 0)
      s->show_timed_at(seconds, at.x, at.y, false, m_index + 100);
    else
      s->show_at(at.x, at.y, false);
  }
}

// Action plates 2..14 show for two seconds when the model shows a new one;
// the reserved plate stays until it is taken away.
void CTablGamer::draw_state_plate(const seat_view_t& seat)
{
  // Needs the sprite's images set first, because its width decides the centring: a plate 120 wide
  // and a state image 80 wide give an offset of 20. The 4 units taken off let the image overlap
  // the plate's lower edge.
  auto place = [this](CSceneBitmap* s) {
    const int w = s->unscale(s->width());
    const wxImage& plate = skin_get_rect(false);
    // Centred under the name plate's lower edge.
    return wxPoint(m_pos.x + (plate.GetWidth() - w) / 2, m_pos.y + plate.GetHeight() - 4);
  };
  const bool new_plate = seat.plate_serial != m_plate_serial;
  // Taken over before the returns below, so a serial passed over while the reserved plate is up
  // does not count as new at the next draw.
  m_plate_serial = seat.plate_serial;
  if (seat.plate == kStateReserved) {
    // The reserved plate is left alone only while its sprite exists and the seat has not moved;
    // after a move it is made again at the new position.
    if (m_shown_plate == kStateReserved && m_state && m_state_at == m_pos) return;
    m_state_at = m_pos;
    CSceneBitmap* s = fresh(m_state);
    set_state_images(s, kStateReserved, false);
    s->set_layer(kLayerText);
    s->set_flags(SBF_NO_HIT);
    const wxPoint at = place(s);
    s->show_at(at.x, at.y, false);
    m_shown_plate = kStateReserved;
    return;
  }
  // The reserved plate has no timer, so it is taken down here. A timed plate is left to its own
  // timer.
  if (m_shown_plate == kStateReserved) {
    drop(m_state);
    m_shown_plate = -1;
  }
  // Without the serial test, every draw while the model still holds the plate number would start
  // the two seconds again.
  if (!new_plate || seat.plate < 2 || seat.plate > 14) return;
  CSceneBitmap* s = fresh(m_state);
  set_state_images(s, seat.plate, false);
  s->set_layer(kLayerText);
  s->set_flags(SBF_NO_HIT);
  const wxPoint at = place(s);
  s->show_at(at.x, at.y, false);
  s->show_timed(kPlateSeconds, false, 0);
  // Not reset here when the time runs out, so a value of 2..14 tells which timed plate was started
  // last.
  m_shown_plate = seat.plate;
}

// Other players' hidden cards lie in a small staggered pile; faces (and a
// stud table's full-size backs) lie at the game's card offsets from the
// seat, tucked behind the name plate.
void CTablGamer::draw_cards(std::array<CSceneBitmap*, kMaxSeatCards>& slots, const std::vector<uint8_t>& codes,
                            const seat_scene_t& sc, const seat_layout_t& lay, uint8_t transparency)
{
  // All slots are emptied first, so a shorter hand leaves no card of a longer one behind.
  for (CSceneBitmap*& c : slots) drop(c);
  const bool stud = is_stud_game(sc.game);
  int min_x = 0, max_x = 0;
  bool any_face = false;
  for (int k = 0; k < kMaxSeatCards && k < int(codes.size()); ++k) {
    const uint8_t code = codes[size_t(k)];
    // The end code closes the hand even when more codes follow; the slots from here on stay null.
    if (code == kCardEnd) break;
    CSceneBitmap* c = fresh(slots[size_t(k)]);
    c->set_flags(SBF_NO_HIT);
    // A hidden card goes to the pile in every game, a card back only outside stud. In stud the
    // back is laid out below like a face.
    if (code == kCardHidden || (code == kCardBack && !stud)) {
      initialize_card(c, card_code_small_back, sc.deck, sc.small);
      if (stud) c->set_layer(kLayerFaces);
      c->set_transparency(transparency, false);
      // Each card lies 3 units further right and down, so the third is at +6, +6. It is shown at
      // once, which makes the last loop skip it.
      c->show_at(lay.cards.x + 3 * k, lay.cards.y + 3 * k, false);
      continue;
    }
    wxPoint at = m_pos + lay.card_offsets[size_t(k)];
    if (sc.small && !stud) {
      if (sc.own) {
        initialize_card(c, code, sc.deck, false);
        // The own cards of the small view start at a fixed position of the skin, not relative to
        // the seat, 14 units apart.
        at = lay.own_cards + wxPoint(14 * k, 0);
        c->set_layer(kLayerFaces);
      } else {
        // The small faces at normal size in one row centred on the seat.
        initialize_card(c, code, 4, false);
        c->set_layer(kLayerChips);
        const int cw = c->unscale(c->width()), ch = c->unscale(c->height());
        // The row steps 14 units a card, so two cards span cw + 14 and four span cw + 42. With cw
        // 30 in hold'em the span is 44, and the first card starts 22 units left of the middle.
        const int span = sc.game == GAME_HOLDEM ? cw + 14 : cw + 42;
        // The row is centred on the seat image's height, which is why draw() makes the image
        // before the cards. Without an image the height counts as 0.
        const CSceneBitmap* image = m_image;
        const int ih = image ? image->unscale(image->height()) : 0;
        at = wxPoint(m_pos.x + skin_get_rect(true).GetWidth() / 2 + 14 * k - span / 2,
                     lay.picture.y + m_pos.y + ih / 2 - ch / 2);
      }
    } else {
      initialize_card(c, code, sc.deck, false);
      c->set_layer(kLayerFaces);
    }
    c->set_transparency(transparency, false);
    // The position is only parked here: the common shift is not known until every face has been
    // measured.
    c->x() = at.x;  // design units until placed
    c->y() = at.y;
    const int w = c->unscale(c->width());
    // The starting zeros are no real limits, so the first face sets both min_x and max_x.
    if (!any_face || at.x < min_x) min_x = at.x;
    if (!any_face || at.x + w > max_x) max_x = at.x + w;
    any_face = true;
  }
  // Faces of a seat near the table's side stay inside the window.
  int shift = 0;
  const int right = m_window.design_size().x;
  // All faces move by the same amount, which keeps their spacing. In a window 800 wide, faces
  // reaching 830 shift by 798 - 830 = -32.
  if (any_face && right > 0 && max_x > right - 2) shift = (right - 2) - max_x;
  // Checked last, so the left edge wins when the faces do not fit. With min_x 10 and a shift of
  // -32 the first face would start at -22; the shift becomes 2 - 10 = -8 and it starts at 2.
  if (any_face && min_x + shift < 2) shift = 2 - min_x;
  for (int k = 0; k < kMaxSeatCards; ++k) {
    CSceneBitmap* c = slots[size_t(k)];
    // Cards of the pile are visible already and keep their place; the faces are still hidden.
    if (!c || c->is_visible()) continue;
    c->show_at(c->x() + shift, c->y(), false);
  }
}

// The chips in front: the shared stacks side by side, bottoms aligned,
// with the amount as tool tip (hot region seat index + 200).
void CTablGamer::draw_chips_in_front(money_t in_front, const seat_scene_t& sc, const seat_layout_t& lay,
                                     const front_stacks_t& stacks)
{
  drop(m_front);
  if (in_front <= 0) return;
  CSceneBitmap* f = fresh(m_front);
  if (sc.small) {
    text_style_t style("frontmoney");
    render_text(f, true, money_display_text(in_front, sc.cents), style);
  } else {
    initialize_front_chips(f, in_front, stacks, sc.cents, sc.chip_label);
  }
  f->set_layer(kLayerChips);
  f->set_hot_region(money_display_text(in_front, sc.cents), m_index + 200, seat_standard_cursor(), 1000);
  // Anchored at the bottom centre, so a higher or wider pile grows upwards and evenly to both
  // sides.
  f->show_at_bottom_centre(lay.chips.x, lay.chips.y, false);
}

void CTablGamer::draw_dealer(bool dealer, const seat_scene_t& sc, const seat_layout_t& lay)
{
  // Dropped before the test, so a seat that loses the button loses the chip too.
  drop(m_dealer);
  if (!dealer) return;
  CSceneBitmap* d = fresh(m_dealer);
  d->set_images(skin_get_dealerchip(sc.small), skin_get_dealermask(sc.small), true, true, true);
  d->set_layer(kLayerChips);
  d->show_centred_at(lay.dealer.x, lay.dealer.y, false);
}

void CTablGamer::show_note_icon(bool has_note)
{
  // Whether a name plate exists is part of the key, so a seat that turns free loses its icon even
  // if `has_note` stays the same.
  const wxString key = key_of({has_note, m_rect != nullptr, m_pos.x, m_pos.y});
  if (key == m_key_note) return;
  m_key_note = key;
  drop(m_note);
  if (!has_note || !m_rect) return;
  CSceneBitmap* n = fresh(m_note);
  n->set_images(skin_get_gnotes(false), skin_get_gnotesmask(false), true, true, true);
  n->set_layer(kLayerChips);
  n->set_transparency(m_rect->transparency(), false);
  n->set_hot_region(wxString(), m_index + 500, seat_hand_cursor(), 1000);
  n->show_at(m_pos.x + m_note_offset.x, m_pos.y + m_note_offset.y, false);
}

void CTablGamer::update_tooltip(const wxString& text)
{
  // No name plate means a free seat. Its image keeps the hot region from draw_seat_image(), where
  // a watcher gets the hand cursor.
  if (!m_rect) return;
  m_rect->set_hot_region(text, m_index + 100, seat_standard_cursor(), 1000);
  if (m_image) m_image->set_hot_region(text, m_index + 100, seat_standard_cursor(), 1000);
}

void CTablGamer::show_last_cards(const std::vector<uint8_t>& cards, const seat_scene_t& scene)
{
  // Comes before the empty test, so that an empty hand also removes one shown earlier.
  clear_last_cards();
  if (cards.empty()) return;
  const seat_layout_t lay = load_seat_layout(m_window, scene.section, scene.place, scene.game);
  // Faces at the game's offsets are placed from m_pos, which only draw() sets, so draw() has to
  // run first.
  draw_cards(m_last, cards, scene, lay, 0);
  for (CSceneBitmap* c : m_last) {
    if (!c) continue;
    // Tinted while hidden, so the scene blends the darkened picture.
    c->hide(false);
    tint_scene_bitmap(c, wxColour(20, 20, 20), 150);
    c->show(true);
  }
}

// Touches only the last hand; the cards in m_cards stay as they are.
void CTablGamer::clear_last_cards()
{
  for (CSceneBitmap*& c : m_last) drop(c);
}
