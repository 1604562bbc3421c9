// One seat of a table window on screen (CTablGamer): the seat image (the
// player's picture, a taken seat's silhouette or the free seat's "open
// seat" picture), the name plate with its two lines from the skin's name
// tags, the flashing plate of the seat to act, the action plate of two
// seconds, the cards (a small staggered pile of other players' hidden
// cards, full-size faces at the game's card offsets), the chips in front as
// the table's shared stacks and the dealer button. All are sprites of the
// window's scene placed from the skin section of the table's seat count.
//
// It draws what the table model holds for the seat and keeps no game state
// of its own; each part is rebuilt only when what it shows changed, so a
// flashing plate, a timed line and a timed plate run on while the rest of
// the seat is drawn again. GUI thread only. Owned by the window; its
// sprites go before the scene.
#pragma once

#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <vector>

#include "table/front_stacks.h"
#include "table/table_model.h"

class CMyBase;
class CSceneBitmap;

// The cursors of the seats' hot regions: the hand where a click does
// something for a watcher (a free seat, the note icon), else the standard one.
const wxCursor& seat_hand_cursor();
const wxCursor& seat_standard_cursor();

// Three comma-separated integers red, green, blue (a missing part counts 0), opaque.
wxColour colour_from_text(const wxString& text);

// The chips in front as a seat draws them: the amount in the shared stacks
// side by side, bottoms aligned, scaled, in layer 3; with `label` the value
// under them (the chips' bottom stays the sprite's anchor).
void initialize_front_chips(CSceneBitmap* sprite, money_t in_front, const front_stacks_t& stacks, bool cents,
                            bool label);

// What a seat reads of the skin for its place and the table's game.
struct seat_layout_t {
  wxPoint seat, chips, cards, dealer;          // [table<N>], numbered by place + 1
  wxPoint note, picture;                       // [table], relative to the seat
  std::array<wxPoint, kMaxSeatCards> card_offsets{};  // [table] pos_<game>_card1..7
  std::array<wxColour, 2> tag_colour;          // nametag1_col, nametag2_col
  std::array<wxRect, 2> tag_rect;              // nametag1_rect, nametag2_rect (relative)
  wxString tag_face;                           // nametag_face
  std::array<int, 2> tag_size{};               // nametag1_fontsize, nametag2_fontsize
  std::array<int, 2> tag_style{};              // bit 0 bold, bit 1 italic
  wxPoint own_cards;                           // pos_playercards (the small view)
};
seat_layout_t load_seat_layout(const CMyBase& window, const wxString& section, int place, int game);

// What the window tells a seat besides the model's seat.
struct seat_scene_t {
  int place = 0;
  wxString section;         // "table<seat count>"
  int game = GAME_HOLDEM;
  bool dealer = false;      // the seat has the button
  bool cents = false;       // real money
  int deck = 0;
  bool tournament = false;  // free seats are not shown
  bool watcher = true;      // no own seat: free seats take the hand cursor
  bool own = false;         // the player's own seat
  bool chip_label = false;  // the value label under the chips in front
  bool small = false;       // the small view
  wxImage picture;          // the player's picture when it may show
};

class CTablGamer {
public:
  CTablGamer(CMyBase& window, int index);
  ~CTablGamer();
  CTablGamer(const CTablGamer&) = delete;
  CTablGamer& operator=(const CTablGamer&) = delete;

  // Draws what changed of the seat. A seat whose chips in front grew adds
  // the stacks they need to `stacks` (the table's shared stacks, or fresh
  // ones for a snapshot) and draws its amount with them.
  void draw(const seat_view_t& seat, const seat_scene_t& scene, front_stacks_t& stacks);
  // Everything is drawn again at the next draw (a new scale or language);
  // an action plate already shown is not shown again.
  void invalidate();
  // Hides every sprite (a seat beyond the table's seat count).
  void clear();
  // The note icon of a taken seat (drawn after draw): hot region seat
  // index + 500 opens the note editor.
  void show_note_icon(bool has_note);
  // The tool tip of a taken seat's seat image and name plate (drawn after
  // draw): hot region seat index + 100, the standard cursor, 1000 ms.
  void update_tooltip(const wxString& text);
  // The own seat's last hand drawn again, darkened, where its cards lie;
  // nothing for no cards.
  void show_last_cards(const std::vector<uint8_t>& cards, const seat_scene_t& scene);
  void clear_last_cards();
  bool shows_last_cards() const { return m_last[0] != nullptr; }

  // For the tests: the sprites as drawn (null when not there).
  CSceneBitmap* plate_sprite() const { return m_rect; }
  CSceneBitmap* flash_sprite() const { return m_flash; }
  CSceneBitmap* name_sprite() const { return m_line[0]; }
  CSceneBitmap* chips_text_sprite() const { return m_line[1]; }
  CSceneBitmap* card_sprite(int i) const { return m_cards[size_t(i)]; }
  CSceneBitmap* front_sprite() const { return m_front; }
  CSceneBitmap* dealer_sprite() const { return m_dealer; }
  CSceneBitmap* state_sprite() const { return m_state; }
  CSceneBitmap* note_sprite() const { return m_note; }
  // The seat image (picture, silhouette or free seat) and the picture alone.
  CSceneBitmap* seat_image_sprite() const { return m_image; }
  CSceneBitmap* picture_sprite() const { return m_has_picture ? m_image : nullptr; }
  CSceneBitmap* last_card_sprite(int i) const { return m_last[size_t(i)]; }
  wxPoint seat_position() const { return m_pos; }
  const wxString& status_line() const { return m_lines[1]; }

private:
  CSceneBitmap* fresh(CSceneBitmap*& slot);
  void drop(CSceneBitmap*& slot);
  void draw_seat_image(const seat_view_t& seat, const seat_scene_t& sc, const seat_layout_t& lay, bool faded);
  void draw_name_plate(bool free, bool faded);
  void set_to_act(bool acting);
  void draw_name_texts(const seat_layout_t& lay, uint8_t transparency, int seconds);
  void draw_state_plate(const seat_view_t& seat);
  void draw_cards(std::array<CSceneBitmap*, kMaxSeatCards>& slots, const std::vector<uint8_t>& codes,
                  const seat_scene_t& sc, const seat_layout_t& lay, uint8_t transparency);
  void draw_chips_in_front(money_t in_front, const seat_scene_t& sc, const seat_layout_t& lay,
                           const front_stacks_t& stacks);
  void draw_dealer(bool dealer, const seat_scene_t& sc, const seat_layout_t& lay);

  CMyBase& m_window;
  int m_index;
  wxPoint m_pos{-1, -1};
  wxPoint m_note_offset;
  bool m_has_picture = false;
  bool m_flashing = false;
  int m_plate_serial = 0;   // the last action plate shown
  int m_shown_plate = -1;   // the plate on screen: 15 reserved (lasting), 2..14 timed
  wxPoint m_state_at;       // where the reserved plate was placed
  std::array<wxString, 2> m_lines;
  // What each part shows (empty: not drawn yet).
  wxString m_key_image, m_key_plate, m_key_texts, m_key_cards, m_key_front, m_key_dealer, m_key_note;
  CSceneBitmap* m_image = nullptr;
  CSceneBitmap* m_state = nullptr;
  CSceneBitmap* m_rect = nullptr;
  CSceneBitmap* m_flash = nullptr;
  std::array<CSceneBitmap*, 2> m_line{};
  CSceneBitmap* m_front = nullptr;
  CSceneBitmap* m_dealer = nullptr;
  CSceneBitmap* m_note = nullptr;
  std::array<CSceneBitmap*, kMaxSeatCards> m_cards{};
  std::array<CSceneBitmap*, kMaxSeatCards> m_last{};  // the last hand, darkened
};
