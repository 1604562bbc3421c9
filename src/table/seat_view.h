// One seat of a table window on screen (CTablGamer): the name plate with
// the name and the chips behind, the cards, the state plate, the chips in
// front and the dealer button, all sprites of the window's scene placed
// from the skin section of the table's seat count. It draws what the
// table model holds for the seat; it keeps no game state of its own.
//
// GUI thread only. Owned by the window; its sprites go before the scene.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <vector>

#include "table/table_model.h"

class CMyBase;
class CSceneBitmap;

class CTablGamer {
public:
  CTablGamer(CMyBase& window, int index);
  ~CTablGamer();
  CTablGamer(const CTablGamer&) = delete;
  CTablGamer& operator=(const CTablGamer&) = delete;

  // Draws the seat at its screen place (1-based keys of `section`); a free
  // seat of a seated player's table shows nothing but an empty plate. A
  // taken seat with a valid `picture` shows it at seat + `picture_offset`,
  // fitted to the skin's state mask and shaped by it; the name and the
  // chips then move right of it.
  void draw(const seat_view_t& seat, int place, const wxString& section, bool dealer, bool cents, int deck,
            const wxImage& picture = wxNullImage, const wxPoint& picture_offset = wxPoint(0, 0));
  // Hides every sprite (a seat beyond the table's seat count).
  void clear();
  // The note icon of a taken seat (drawn after draw): hot region seat
  // index + 500 opens the note editor. `offset` is relative to the seat.
  void show_note_icon(bool has_note, const wxPoint& offset);
  // The tool tip of a taken seat's plate (drawn after draw): hot region
  // seat index + 100 with the standard cursor and a delay of 1000 ms. The
  // texts, glow and state plate on top of the plate let the pointer through.
  void update_tooltip(const wxString& text);
  // The own seat's last hand drawn again, darkened, where its cards lie
  // (place and section as for draw); nothing for no cards.
  void show_last_cards(const std::vector<uint8_t>& cards, int place, const wxString& section, int deck);
  void clear_last_cards();
  bool shows_last_cards() const { return m_last[0] != nullptr; }

  // For the tests: the sprites as drawn (null when not shown).
  CSceneBitmap* plate_sprite() const { return m_rect; }
  CSceneBitmap* name_sprite() const { return m_name; }
  CSceneBitmap* card_sprite(int i) const { return m_cards[size_t(i)]; }
  CSceneBitmap* front_sprite() const { return m_front; }
  CSceneBitmap* dealer_sprite() const { return m_dealer; }
  CSceneBitmap* state_sprite() const { return m_state; }
  CSceneBitmap* note_sprite() const { return m_note; }
  CSceneBitmap* picture_sprite() const { return m_picture; }
  CSceneBitmap* chips_text_sprite() const { return m_chips; }
  CSceneBitmap* last_card_sprite(int i) const { return m_last[size_t(i)]; }
  wxPoint seat_position() const { return m_pos; }

private:
  CSceneBitmap* fresh(CSceneBitmap*& slot);
  void drop(CSceneBitmap*& slot);
  // Cards one behind the other from `at`, as far as the seat holds them.
  void place_cards(std::array<CSceneBitmap*, kMaxSeatCards>& slots, const std::vector<uint8_t>& codes,
                   const wxPoint& at, int deck, uint8_t transparency);

  CMyBase& m_window;
  int m_index;
  wxPoint m_pos;
  CSceneBitmap* m_rect = nullptr;
  CSceneBitmap* m_flash = nullptr;
  CSceneBitmap* m_name = nullptr;
  CSceneBitmap* m_chips = nullptr;
  CSceneBitmap* m_state = nullptr;
  CSceneBitmap* m_front = nullptr;
  CSceneBitmap* m_dealer = nullptr;
  CSceneBitmap* m_note = nullptr;
  CSceneBitmap* m_picture = nullptr;
  std::array<CSceneBitmap*, kMaxSeatCards> m_cards{};
  std::array<CSceneBitmap*, kMaxSeatCards> m_last{};  // the last hand, darkened
};
