// The table window's animations and sounds: the hole-card deal, the bets
// sliding into the pot, the board cards sliding into place and the pots
// flying to their winners. Each pauses the record queue while it runs, so
// the next record shows only after the cards or chips have arrived; every
// way out of an animation resumes the queue.
#include <wx/intl.h>

#include "common/debug.h"
#include "common/skin_path.h"
#include "net/msg_ids.h"
#include "net/timer_thread.h"
#include "scene/scene_bitmap.h"
#include "table/pot_records.h"
#include "table/seat_view.h"
#include "table/table_window.h"
#include "ui/cards_money.h"

namespace {

// Cards and chips in flight use this layer, and won piles keep it after landing. The pots rest on
// a layer of their own.
constexpr int kLayerFlying = 4;
constexpr int kLayerPot = 3;

// Takes the pointer by reference and nulls it, so a slot can be released twice without harm.
// Finishing and leaving both rely on this, and null tells the tick code that a card or pile is
// gone.
void release_sprite(CSceneBitmap*& sprite)
{
  if (!sprite) return;
  sprite->hide(true);
  sprite->release();
  sprite = nullptr;
}

// A sprite that moves is taken off the scene and put back at its new place:
// showing a visible sprite would leave its old pixels behind.
void move_top_left(CSceneBitmap* s, const wxPoint& p)
{
  s->hide(false);
  s->show_at(p.x, p.y, false);
}

void move_bottom_centre(CSceneBitmap* s, const wxPoint& p)
{
  s->hide(false);
  s->show_at_bottom_centre(p.x, p.y, false);
}

}  // namespace

// Must be called before the first record that animates: the start and finish methods call both
// functions without testing them, while stop_animations tests m_timer_remove and so also works
// when none was set.
void CDlgTabl::set_timers(timer_add_t add, timer_remove_t remove)
{
  m_timer_add = std::move(add);
  m_timer_remove = std::move(remove);
}

bool CDlgTabl::animated() const { return m_lobby.option("opt_animation"); }

bool CDlgTabl::anim_running(int id) const
{
  switch (id) {
    case ANIM_DEAL: return m_deal_running;
    case ANIM_COLLECT: return m_collect_running;
    case ANIM_BOARD: return m_board_running;
    case ANIM_AWARD: return m_award_running;
  }
  return false;
}

bool CDlgTabl::any_anim_running() const
{
  return m_deal_running || m_collect_running || m_board_running || m_award_running;
}

// Null means the seat is out of range or has no bet on its way to the pot.
CSceneBitmap* CDlgTabl::collect_sprite(int seat) const
{
  return seat >= 0 && seat < kMaxSeats ? m_collect_chips[size_t(seat)] : nullptr;
}

// The index counts the piles in flight, not seats: winners with no amount get no pile. Once the
// piles have landed they move to m_won_piles, and this returns null.
CSceneBitmap* CDlgTabl::award_sprite(size_t i) const
{
  return i < m_award_piles.size() ? m_award_piles[i].sprite : nullptr;
}

void CDlgTabl::pause_queue()
{
  // Marks the pause as the animations' own, so that resume_queue does not lift a pause made for
  // another reason.
  m_paused_by_anim = true;
  queue().pause();
}

void CDlgTabl::resume_queue()
{
  // The queue stays paused until the last running animation ends. A finish method must therefore
  // clear its own running flag before it calls this, or the queue would never go on.
  if (!m_paused_by_anim || any_anim_running()) return;
  m_paused_by_anim = false;
  // While the window is leaving or has yielded, the animations give up their claim on the pause
  // but leave the queue stopped.
  if (!m_leaving && !m_paused_to_yield) queue().resume();
}

void CDlgTabl::play(const wxString& file, bool force)
{
  table_sound s;
  // A file name that table_sound_of does not know plays nothing.
  if (!table_sound_of(file, s)) return;
  m_sounds.play(s, m_lobby.option("opt_sound"), m_active ? m_active() : IsActive(), force);
}

wxPoint CDlgTabl::seat_point(int seat, const char* key) const
{
  // The skin numbers places from 1, and it is the place that counts, not the seat. For a seat at
  // place 2, "pos_player_chips" reads pos_player_chips3, and a skin without that key gives
  // pos_player_seat3.
  const wxString n = wxString::Format("%d", m_model.place_of(seat) + 1);
  const wxPoint at = skin_pos(skin_section(), "pos_player_seat" + n, wxPoint(0, 0));
  return skin_pos(skin_section(), key + n, at);
}

wxPoint CDlgTabl::pot_position(int count, int index) const
{
  // The layout depends on how many pots there are: the first of three pots reads pos_pot3_1. The
  // current skin section is asked first, then "table", and last comes a position computed around
  // pos_pot.
  const wxString key = wxString::Format("pos_pot%d_%d", count, index + 1);
  const wxPoint fallback = pot_fallback_position(skin_pos(skin_section(), "pos_pot", wxPoint(400, 318)), count, index);
  return skin_pos(skin_section(), key, skin_pos("table", key, fallback));
}

// --- records ----------------------------------------------------------------------

CDlgTabl::before_t CDlgTabl::capture_before(int msg) const
{
  // Keeps what the record is about to change in the model: the bets that collect_start shows
  // flying, the card count by which board_start finds the new cards, and the pot layout from which
  // chips fly.
  before_t b;
  b.msg = msg;
  for (int i = 0; i < m_model.seat_count() && i < kMaxSeats; ++i) b.in_front[size_t(i)] = m_model.seat(i).state.in_front;
  b.board_cards = int(m_model.table().board_cards().size());
  b.pot_count = m_model.table().pot_count;
  return b;
}

void CDlgTabl::start_animation(const before_t& before, const tableEventOut& h, const void* payload, size_t size)
{
  // Returning here is harmless to the queue, since nothing has paused it yet.
  if (m_leaving || !backdrop_ready()) return;
  switch (before.msg) {
    case MSG_NEW_HAND:
    // Piles left from the last award must not lie on the table into another hand. collect_start
    // clears them too, for bets within the same hand.
    case MSG_HAND_END: release_won_piles(); break;
    case MSG_HOLE_CARDS:
    case MSG_OMAHA_HOLE_CARDS:
    case MSG_THIRD_STREET:
    case MSG_FOURTH_STREET:
    case MSG_FIFTH_STREET:
    case MSG_SIXTH_STREET:
    case MSG_SEVENTH_STREET: deal_start(); break;
    case MSG_COLLECT_BETS: collect_start(before); break;
    case MSG_FLOP:
    case MSG_TURN:
    case MSG_RIVER: board_start(before); break;
    case MSG_POT_WON: award_start(h, payload, size, before); break;
    default: break;
  }
}

// --- deal (id 4) ------------------------------------------------------------------

void CDlgTabl::deal_start()
{
  if (m_deal_running) return;
  // The steps come from the model, which has already taken the record. No steps means no pause, as
  // no tick would come to lift it.
  m_deal_anim.start(m_model.deal_steps());
  if (m_deal_anim.empty()) return;
  if (!animated()) {
    // Every card is at its seat already (the seats are drawn from the model).
    m_deal_anim.land_all();
    m_deal_anim.clear();
    return;
  }
  pause_queue();
  // Sprite i belongs to flight i. The ticks report cards by flight index, so both lists must keep
  // the same order and length until the deal ends.
  m_deal_sprites.assign(m_deal_anim.flights().size(), nullptr);
  // The card backs are made but not shown yet; each first appears when a tick reports it as moved.
  for (CSceneBitmap*& s : m_deal_sprites) {
    s = new CSceneBitmap(&get_scene());
    initialize_small_cardback(s, is_small());
    s->set_layer(kLayerFlying);
  }
  m_deal_running = true;
  draw_seats();  // the cards still on their way are not at the seats yet
  show_hand_strength();
  if (!m_timer_add(ANIM_DEAL, kDealPeriodMs)) debug_print("table: deal timer runs already\n");
}

void CDlgTabl::deal_finish_card(size_t i)
{
  // Releasing nulls the slot, but the list keeps its length, so the indices of the other flights
  // stay valid.
  if (i < m_deal_sprites.size()) release_sprite(m_deal_sprites[i]);
  const int seat = m_deal_anim.flights()[i].seat;
  if (seat >= 0 && seat < kMaxSeats) draw_seat(seat);
  // The test for a seat of 0 or more keeps two negative seat numbers from counting as a match.
  if (seat >= 0 && seat == m_model.my_seat()) show_hand_strength();
}

// --- collect (id 5) ---------------------------------------------------------------

void CDlgTabl::collect_start(const before_t& before)
{
  if (m_collect_running) return;
  // Won piles lie at pos_player_chips, the same spot the bets start from, so they have to go
  // first.
  release_won_piles();
  bool any = false;
  for (money_t m : before.in_front) any = any || m > 0;
  // With nothing to fly, the end state is still needed: collect_finish draws the pots and plays
  // the sound. As m_collect_running is false, it touches neither the timer nor the queue.
  if (!animated() || is_small() || !any) {
    collect_finish();
    return;
  }
  // The chips fly to the last pot as counted before this record. With no pot yet the count is
  // taken as 1, giving pos_pot1_1; with two pots the target is pos_pot2_2.
  const int n = std::max(1, before.pot_count);
  m_collect_target = pot_position(n, n - 1);
  const bool cents = m_model.real_money();
  for (int i = 0; i < m_model.seat_count(); ++i) {
    if (before.in_front[size_t(i)] <= 0) continue;
    CSceneBitmap*& s = m_collect_chips[size_t(i)];
    s = new CSceneBitmap(&get_scene());
    // The bets leave as they lay in front of the seats.
    initialize_front_chips(s, before.in_front[size_t(i)], m_front_stacks, cents, m_lobby.option("opt_show_chip_amount"));
    s->set_layer(kLayerFlying);
    // The start is kept because each tick works out the position between start and target afresh,
    // rather than adding to the last one.
    m_collect_from[size_t(i)] = seat_point(i, "pos_player_chips");
    s->show_at_bottom_centre(m_collect_from[size_t(i)].x, m_collect_from[size_t(i)].y, false);
  }
  pause_queue();
  m_collect_anim.start(kCollectSteps);
  m_collect_running = true;
  m_timer_add(ANIM_COLLECT, kCollectPeriodMs);
}

// Reached from the last tick, or straight from collect_start when nothing flies. The pots are
// drawn only here, so their new amounts appear when the chips arrive.
void CDlgTabl::collect_finish()
{
  for (CSceneBitmap*& s : m_collect_chips) release_sprite(s);
  // Remembered before the flag is cleared, because resume_queue must see the flag down, yet should
  // be called only if a flight had paused the queue.
  const bool was_running = m_collect_running;
  if (m_collect_running) {
    m_collect_running = false;
    m_timer_remove(ANIM_COLLECT);
  }
  draw_pots();
  play("collectchips.wav", false);
  if (was_running) resume_queue();
}

// --- board cards (id 6) -------------------------------------------------------------

void CDlgTabl::board_start(const before_t& before)
{
  if (m_board_running) return;
  const auto& board = m_model.table().board;
  std::vector<int> places;
  // Only cards added by this record slide. On the flop the count before was 0, so places 0 to 2
  // are looked at; on the turn it was 3, so place 3 is the first.
  for (int i = before.board_cards; i < kBoardSize; ++i)
    if (board[size_t(i)] < 52 && m_board[size_t(i)]) places.push_back(i);
  if (places.empty() || !animated()) return;  // drawn at their places already
  const auto place_pos = [this](int place) {
    return skin_pos(skin_section(), wxString::Format("pos_community_card%d", place + 1), wxPoint(0, 0));
  };
  std::vector<wxPoint> targets;
  for (int p : places) targets.push_back(place_pos(p));
  // The place just before the first new card, but never below 0: for the turn, at place 3, this is
  // the position of place 2.
  const wxPoint single_start = place_pos(std::max(0, places.front() - 1));
  m_board_slides.clear();
  for (size_t k = 0; k < places.size(); ++k) {
    board_slide_t s;
    s.place = places[k];
    s.to = targets[k];
    s.from = board_slide_start(int(places.size()), int(k), targets, single_start);
    // The card already lies at its final place, so it is put back to its start before the first
    // tick. The sprite still belongs to m_board; the slide holds just the place number.
    move_top_left(m_board[size_t(s.place)], s.from);
    m_board_slides.push_back(s);
  }
  pause_queue();
  m_board_anim.start(kBoardSteps);
  m_board_running = true;
  m_timer_add(ANIM_BOARD, kBoardPeriodMs);
}

void CDlgTabl::board_finish()
{
  // Sets the exact targets, wherever the last step left the cards. A board sprite may have gone
  // meanwhile, hence the null test.
  for (const board_slide_t& s : m_board_slides)
    if (CSceneBitmap* b = m_board[size_t(s.place)]) move_top_left(b, s.to);
  m_board_slides.clear();
  show_hand_strength();
  if (m_board_running) {
    m_board_running = false;
    m_timer_remove(ANIM_BOARD);
    resume_queue();
  }
}

// --- award (id 7) ---------------------------------------------------------------------

void CDlgTabl::award_start(const tableEventOut& h, const void* payload, size_t size, const before_t& before)
{
  if (m_award_running) return;
  const pot_won_t won = decode_pot_won(h, payload, size, m_model.seat_count());
  if (won.kind == POT_KIND_CANCELLED || won.total == 0) return;
  // A pot the table did not show cannot fly: the chips are counted already.
  if (!won.pot_index_valid(before.pot_count)) {
    debug_print("table: award of pot %d of %d not animated\n", won.pot_index, before.pot_count);
    return;
  }
  // Uses the pot count from before the record, because the chips must leave from where the pot was
  // shown.
  m_award_from = pot_position(before.pot_count, won.pot_index);
  const bool cents = m_model.real_money();
  const bool label = m_lobby.option("opt_show_chip_amount");
  for (const pot_win_t& w : won.winners) {
    if (w.amount <= 0) continue;
    award_pile_t pile;
    pile.seat = w.seat;
    pile.amount = w.amount;
    pile.to = seat_point(w.seat, "pos_player_chips");
    pile.sprite = new CSceneBitmap(&get_scene());
    initialize_money(pile.sprite, false, w.amount, cents, true, label, true);
    pile.sprite->set_layer(kLayerFlying);
    // Adds up, as a seat may be listed more than once: wins of 300 and 200 leave 500 pending.
    // award_finish sets it back to 0 when the chips arrive.
    m_award_pending[size_t(w.seat)] = add_money(m_award_pending[size_t(w.seat)], w.amount);
    m_award_piles.push_back(pile);
  }
  // Must come before pause_queue: without a pile there would be no flight to end and resume the
  // queue.
  if (m_award_piles.empty()) return;
  // Unlike the other animations, an award without movement still pauses the queue and runs its
  // timer. The piles are then shown at their winners at once and wait there for kAwardWaitMs.
  const bool moving = animated() && !is_small();
  pause_queue();
  m_award_anim.start(moving ? kAwardSteps : -1);
  m_award_running = true;
  for (award_pile_t& p : m_award_piles) {
    const wxPoint at = moving ? m_award_from : p.to;
    p.sprite->show_at_bottom_centre(at.x, at.y, false);
  }
  // The stacks grow when the chips arrive; without animation the winners
  // glow while their chips wait in front of them.
  draw_seats();
  m_timer_add(ANIM_AWARD, moving ? kAwardPeriodMs : kAwardWaitMs);
}

void CDlgTabl::award_finish()
{
  if (m_award_running) {
    m_award_running = false;
    m_timer_remove(ANIM_AWARD);
  }
  // The won chips stay in front of the winners until the next collect or hand.
  for (award_pile_t& p : m_award_piles) {
    // Cleared before draw_seats below, so the seats are drawn with nothing held back.
    m_award_pending[size_t(p.seat)] = 0;
    if (p.sprite) {
      move_bottom_centre(p.sprite, p.to);
      // The copy takes over the sprite: release_won_piles frees it later, which is why
      // m_award_piles is cleared below without releasing anything.
      m_won_piles.push_back(p);
    }
  }
  m_award_piles.clear();
  draw_seats();
  resume_queue();
}

void CDlgTabl::release_won_piles()
{
  for (award_pile_t& p : m_won_piles) release_sprite(p.sprite);
  m_won_piles.clear();
}

// Builds the landed piles anew from their stored amount and place, with the chip label option as
// it is now. Piles still in flight are not touched.
void CDlgTabl::redraw_won_piles()
{
  const bool cents = m_model.real_money();
  const bool label = m_lobby.option("opt_show_chip_amount");
  for (award_pile_t& p : m_won_piles) {
    release_sprite(p.sprite);
    p.sprite = new CSceneBitmap(&get_scene());
    initialize_money(p.sprite, false, p.amount, cents, true, label, true);
    p.sprite->set_layer(kLayerFlying);
    p.sprite->show_at_bottom_centre(p.to.x, p.to.y, false);
  }
}

// --- ticks ------------------------------------------------------------------------------

void CDlgTabl::anim_step(int id)
{
  // Driven by OnPoker, which passes on the timer service's ticks. A tick can still be waiting when
  // its timer is removed, so each case checks its running flag first.
  switch (id) {
    case ANIM_DEAL: {
      if (!m_deal_running) return;  // a late tick after the end
      const wxPoint origin = skin_pos(skin_section(), "pos_carddeal", wxPoint(0, 0));
      const CDealAnimation::tick_t t =
          m_deal_anim.tick(origin, [this](int seat) { return seat_point(seat, "pos_player_cards"); });
      // One sound for each card that sets off in this tick.
      for (size_t i = 0; i < t.launched.size(); ++i) play("deal.wav", false);
      for (size_t i : t.moved) {
        const wxPoint p = m_deal_anim.position(i);
        if (CSceneBitmap* s = m_deal_sprites[i]) move_top_left(s, p);
      }
      // Comes after the moves, since landing releases the sprite and redraws the seat with its
      // card.
      for (size_t i : t.landed) deal_finish_card(i);
      if (m_deal_anim.done()) {
        // Cleared before the seats are drawn and the queue is resumed, as resume_queue does
        // nothing while a flag is up.
        m_deal_running = false;
        m_timer_remove(ANIM_DEAL);
        for (CSceneBitmap*& s : m_deal_sprites) release_sprite(s);
        m_deal_sprites.clear();
        m_deal_anim.clear();
        draw_seats();
        show_hand_strength();
        resume_queue();
      }
      break;
    }
    case ANIM_COLLECT: {
      if (!m_collect_running) return;
      // A false tick means the steps are used up; the finish method then sets the end state
      // instead of drawing one more step.
      if (!m_collect_anim.tick()) {
        collect_finish();
        break;
      }
      for (int i = 0; i < kMaxSeats; ++i)
        if (CSceneBitmap* s = m_collect_chips[size_t(i)]) {
          move_bottom_centre(s, m_collect_anim.at(m_collect_from[size_t(i)], m_collect_target));
        }
      break;
    }
    case ANIM_BOARD: {
      if (!m_board_running) return;
      if (!m_board_anim.tick()) {
        board_finish();
        break;
      }
      for (const board_slide_t& s : m_board_slides)
        if (CSceneBitmap* b = m_board[size_t(s.place)]) {
          move_top_left(b, m_board_anim.at(s.from, s.to));
        }
      break;
    }
    case ANIM_AWARD: {
      if (!m_award_running) return;
      if (!m_award_anim.tick()) {
        award_finish();
        break;
      }
      // No null test is needed: award_start gives each pile a sprite, and piles leave this list
      // before or together with their sprites.
      for (award_pile_t& p : m_award_piles) move_bottom_centre(p.sprite, m_award_anim.at(m_award_from, p.to));
      break;
    }
    default: return;
  }
  // One flush for the whole tick, after all sprites have moved. Late ticks and unknown ids return
  // before it.
  flush_damage();
}

// Leaving: every timer goes and every moving sprite with it; the queue is
// stopped by the caller.
void CDlgTabl::stop_animations()
{
  // Must run before the flags are cleared below, because anim_running reads them to tell which
  // timers to remove.
  for (int id : {ANIM_DEAL, ANIM_COLLECT, ANIM_BOARD, ANIM_AWARD})
    if (anim_running(id) && m_timer_remove) m_timer_remove(id);
  // The finish methods are not used here: they would draw the table again, and the collect would
  // play its sound.
  m_deal_running = m_collect_running = m_board_running = m_award_running = false;
  for (CSceneBitmap*& s : m_deal_sprites) release_sprite(s);
  m_deal_sprites.clear();
  m_deal_anim.clear();
  for (CSceneBitmap*& s : m_collect_chips) release_sprite(s);
  for (award_pile_t& p : m_award_piles) release_sprite(p.sprite);
  m_award_piles.clear();
  m_award_pending = {};
  m_board_slides.clear();
  release_won_piles();
}

// --- pots ---------------------------------------------------------------------------------

// Pot b as chips at its place among the table's pots, with its name and
// amount as tool tip (hot region 300 + b).
void CDlgTabl::show_pot(int index)
{
  CSceneBitmap*& s = m_pots[size_t(index)];
  // Released before the amount is looked at, so a pot that has become empty disappears.
  release_sprite(s);
  const pokerTableState& t = m_model.table();
  const money_t amount = t.pots[size_t(index)];
  if (amount <= 0) return;
  const bool cents = t.real_money();
  s = new CSceneBitmap(&get_scene());
  initialize_money(s, false, amount, cents, true, m_lobby.option("opt_show_chip_amount"), true);
  s->set_layer(kLayerPot);
  // Index 0 is the main pot, so the index itself numbers the side pots: index 1 reads "Sidepot 1:
  // ".
  const wxString tip = (index >= 1 ? wxString::Format(_("Sidepot %d: "), index) : _("Main pot: ")) +
                       money_display_text(amount, cents);
  s->set_hot_region(tip, 300 + index, wxNullCursor, 1000);
  // The place depends on the number of pots as well as the index, so when the count changes, pots
  // with unchanged amounts need showing again too.
  const wxPoint p = pot_position(t.pot_count, index);
  s->show_at_bottom_centre(p.x, p.y, false);
}
