/*
 * Keeps a tourney's players, their list rows and the ranked places in step with the server. A
 * reset starts loading under a new serial; each reply adds a chunk and prepares the request for
 * the next, until a negative index ends the loading. Only then are refreshes and registrations
 * accepted. Players and rows are separate lists, each with an index from user id to its first
 * position, and the two must be changed together. The finder at the end uses the player list to
 * run one table search at a time.
 */
#include "tourney/tourney_users.h"

#include "common/codepage.h"
#include "common/money_text.h"
#include "net/msg_ids.h"
#include "net/payload.h"
#include "ui/markup.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>

namespace {

// Added in 64 bits and capped, so a huge place cannot wrap round to a negative sort value.
int finished_sort(int32_t place) { return int(std::min<int64_t>(int64_t(kSortFinished) + place, INT_MAX)); }

void set_chips(tplayer_row_t& row, int32_t chips)
{
  row.chips = chips;
  row.chips_kind = tplayer_row_t::chips_kind_t::number;
  row.chips_text = number_text(chips);
}

void set_finished(tplayer_row_t& row)
{
  // The kind records what the text stands for, so relabel can word it again in another language.
  row.chips_kind = tplayer_row_t::chips_kind_t::finished;
  row.chips_text = _("Finished");
}

tableEventIn request(int msg, uint64_t id, int32_t w3, int32_t w4)
{
  tableEventIn r;
  r.w[0] = msg;
  r.set_id(id);
  r.w[3] = w3;
  r.w[4] = w4;
  return r;
}

// A text of the record cut to the field the list keeps.
wxString field_text(const std::string& bytes, size_t max_chars)
{
  // The cut is made on the wire bytes, before they are converted.
  return wire_to_text(bytes.substr(0, std::min(bytes.size(), max_chars)));
}

}  // namespace

tableEventIn CTourneyUsers::reset(uint64_t tourney_id)
{
  tourney_id_ = tourney_id;
  is_registered_ = false;
  tusers_.clear();
  rows_.clear();
  tuser_index_.clear();
  row_index_.clear();
  next_chunk_request_.reset();
  rusers_done_ = false;
  refresh_index_ = 0;
  // Replies still under way carry the old serial and are ignored from here on.
  ++tusers_serial_;
  for (rank_slot_t& slot : rank_slots_) {
    slot.free = true;
    // Free together with -1 marks a place nobody has held; on_get_tuser_list uses both to skip
    // chips without an owner.
    slot.user_id = -1;
  }
  return request(MSG_GET_TUSERS, tourney_id_, 0, tusers_serial_);
}

std::vector<tuser_t> CTourneyUsers::read_entries(const void* payload, size_t size, int64_t count) const
{
  std::vector<tuser_t> out;
  if (!payload || count <= 0) return out;
  CPayloadReader r(payload, size);
  size_t off = 0;
  // Every entry takes at least 10 bytes, so a huge count stops at the end.
  for (int64_t i = 0; i < count; ++i) {
    // One more than the bytes left: a text that runs to the end is short.
    std::string name = r.cstr(off, size - std::min(off, size) + 1);
    // Each text is followed by its terminator: "Ann" at 0 puts the city at 4, "Rome" there puts
    // the numbers at 9, and the next entry starts at 17.
    size_t city_off = off + name.size() + 1;
    std::string city = r.cstr(city_off, size - std::min(city_off, size) + 1);
    size_t num_off = city_off + city.size() + 1;
    int32_t place = r.i32(num_off);
    int32_t user_id = r.i32(num_off + 4);
    // One test after all four reads: an incomplete entry is dropped whole, and the entries before
    // it are kept.
    if (r.is_short()) break;
    out.push_back({field_text(name, kTuserNameMax), field_text(city, kTuserCityMax), place, user_id});
    off = num_off + 8;
  }
  return out;
}

int CTourneyUsers::first_ranked_slot(int32_t user_id) const
{
  // A user can hold several places for a while, and the best one counts.
  for (int k = 0; k < kRankSlots; ++k)
    if (!rank_slots_[size_t(k)].free && rank_slots_[size_t(k)].user_id == user_id) return k;
  return -1;
}

void CTourneyUsers::append_user(const tuser_t& user, bool from_chunk)
{
  // Must run before the push, while the size is still the new element's position. For an id
  // already known nothing changes, so the index keeps the first occurrence, as erase_indexed
  // expects.
  tuser_index_.try_emplace(user.user_id, tusers_.size());
  tusers_.push_back(user);

  tplayer_row_t row;
  row.user_id = user.user_id;
  row.label = escape_markup(user.name) + " (" + escape_markup(user.city) + ")";
  if (user.place != 0) {
    row.rank_text = wxString::Format("%d", user.place);
    row.sort = finished_sort(user.place);
    // A newly registered player with a place gets its number and sort value but is not moved to
    // the finished group.
    if (from_chunk) {
      set_finished(row);
      row.group = kGroupFinished;
    }
  } else if (int k = from_chunk ? first_ranked_slot(user.user_id) : -1; k >= 0) {
    // The standing named this user before their chunk arrived. Places count from 0, so place 0
    // shows as rank 1.
    row.sort = k + 1;
    row.rank_text = wxString::Format("%d", k + 1);
    set_chips(row, rank_slots_[size_t(k)].chips);
  }
  row_index_.try_emplace(row.user_id, rows_.size());
  rows_.push_back(row);
}

void CTourneyUsers::add_tusers(const std::vector<tuser_t>& entries, const wxString& own_name)
{
  for (const tuser_t& user : entries) {
    append_user(user, true);
    if (!own_name.empty() && user.name == own_name) is_registered_ = true;
  }
}

namespace {

// Erases element `pos` of a list indexed by the first position of each user
// id: later positions move down by one, and the erased id points at its next
// occurrence, if any. No allocation, one pass.
template <class T>
void erase_indexed(std::vector<T>& list, std::unordered_map<int32_t, size_t>& index, size_t pos, int32_t user_id)
{
  // pos must be the position the index holds for user_id. Erasing the first of ids 7, 8, 7 leaves
  // 8 at 0 and 7 at 1.
  list.erase(list.begin() + std::ptrdiff_t(pos));
  for (auto& [id, at] : index)
    if (at > pos) --at;
  auto it = index.find(user_id);
  // The search can start at pos because the index held the first occurrence, so none lies earlier.
  for (size_t i = pos; i < list.size(); ++i)
    if (list[i].user_id == user_id) {
      it->second = i;
      return;
    }
  index.erase(it);
}

}  // namespace

tusers_reply_t CTourneyUsers::on_get_tusers(const tableEventOut& rec, const void* payload, size_t size,
                                            const wxString& own_name)
{
  // Another serial answers an earlier reset; after completion the list is
  // kept current by the refresh alone.
  if (rec.w[5] != tusers_serial_ || rusers_done_) return tusers_reply_t::ignored;
  add_tusers(read_entries(payload, size, rec.w[3]), own_name);
  const int32_t next = rec.w[4];
  if (next < 0) {
    // The final index comes negated: -250 makes refreshes start from 250. INT32_MIN cannot be
    // negated and becomes the largest value. A last record without entries leaves the index of the
    // previous chunk.
    if (rec.w[3] != 0) refresh_index_ = next == INT32_MIN ? INT32_MAX : -next;
    rusers_done_ = true;
    next_chunk_request_.reset();
    return tusers_reply_t::complete;
  }
  // Kept rather than sent; the caller collects it with take_next_chunk_request.
  next_chunk_request_ = request(MSG_GET_TUSERS, tourney_id_, next, tusers_serial_);
  refresh_index_ = next;
  return tusers_reply_t::next_chunk;
}

std::optional<tableEventIn> CTourneyUsers::take_next_chunk_request()
{
  std::optional<tableEventIn> out;
  // The swap leaves the member empty, so a chunk is handed out for request once.
  out.swap(next_chunk_request_);
  return out;
}

std::optional<tableEventIn> CTourneyUsers::refresh_request() const
{
  if (!rusers_done_) return std::nullopt;
  return request(MSG_REFRESH_TUSERS, tourney_id_, refresh_index_, tusers_serial_);
}

refresh_reply_t CTourneyUsers::on_refresh_tusers(const tableEventOut& rec, const void* payload, size_t size,
                                                 const wxString& own_name)
{
  if (rec.w[5] != tusers_serial_ || !rusers_done_) return refresh_reply_t::ignored;
  int32_t next = rec.w[4];
  bool stop = next < 0;
  // The entries are still added when the server ends the refreshing. As 0, the index cannot lower
  // refresh_index_ below.
  if (stop) next = 0;
  add_tusers(read_entries(payload, size, rec.w[3]), own_name);
  refresh_index_ = std::max(refresh_index_, next);
  return stop ? refresh_reply_t::applied_stop_timer : refresh_reply_t::applied;
}

bool CTourneyUsers::on_user_registered(const void* payload, size_t size)
{
  if (!rusers_done_) return false;
  std::vector<tuser_t> entry = read_entries(payload, size, 1);
  if (entry.empty()) return false;
  append_user(entry.front(), false);
  return true;
}

void CTourneyUsers::on_user_unregistered(int32_t user_id)
{
  // One call removes one occurrence from each list. If the id occurs again, the index then points
  // to the next one.
  if (auto it = row_index_.find(user_id); it != row_index_.end()) erase_indexed(rows_, row_index_, it->second, user_id);
  if (auto it = tuser_index_.find(user_id); it != tuser_index_.end())
    erase_indexed(tusers_, tuser_index_, it->second, user_id);
}

void CTourneyUsers::on_player_finished(int32_t user_id, int32_t place)
{
  auto it = tuser_index_.find(user_id);
  if (it == tuser_index_.end()) return;
  // A place other than 0 makes player_still_in false and keeps a later standing from blanking this
  // row's rank and chips.
  tusers_[it->second].place = place;
  if (auto row = row_index_.find(user_id); row != row_index_.end()) {
    tplayer_row_t& r = rows_[row->second];
    r.rank_text = wxString::Format("%d", place);
    set_finished(r);
    r.sort = finished_sort(place);
    r.group = kGroupFinished;
  }
}

bool CTourneyUsers::on_get_tuser_list(const tableEventOut& rec, const void* payload, size_t size)
{
  CPayloadReader r(payload, payload ? size : 0);
  size_t off = 0;
  for (int64_t i = 0; i < rec.w[3]; ++i) {
    const uint8_t flags = r.u8(off);
    const int k = r.u8(off + 1);
    off += 2;
    int32_t user_id = 0, chips = 0;
    if (flags & 0x02) {
      user_id = r.i32(off);
      off += 4;
    }
    if (flags & 0x01) {
      chips = r.i32(off);
      off += 4;
    }
    // Checked before the place is used as an index. Entries already handled stay applied when this
    // returns false.
    if (r.is_short() || k >= kRankSlots) return false;
    rank_slot_t& slot = rank_slots_[size_t(k)];

    if (flags & 0x02) {
      // The holder of this place loses the rank display unless an earlier
      // place shows them.
      if (!slot.free) {
        bool earlier = false;
        // Compared by user id: a player who moved up from place 5 to place 2 must keep the rank
        // just given when place 5 gets a new holder.
        for (int j = 0; j < k && !earlier; ++j) earlier = rank_slots_[size_t(j)].user_id == slot.user_id;
        if (!earlier) {
          auto t = tuser_index_.find(slot.user_id);
          auto row = row_index_.find(slot.user_id);
          if (t != tuser_index_.end() && row != row_index_.end() && tusers_[t->second].place == 0) {
            tplayer_row_t& pr = rows_[row->second];
            pr.chips_text.clear();
            pr.chips_kind = tplayer_row_t::chips_kind_t::none;
            pr.rank_text.clear();
            pr.sort = kSortNoRank;
          }
        }
      }
      if (auto row = row_index_.find(user_id); row != row_index_.end()) {
        tplayer_row_t& pr = rows_[row->second];
        pr.sort = k + 1;
        set_chips(pr, slot.chips);  // the chips before this entry's
        pr.rank_text = wxString::Format("%d", k + 1);
      }
      // Stored even if the user has no row yet; append_user finds it when their chunk comes in.
      slot.user_id = user_id;
      slot.free = false;
    }
    if (flags & 0x01) {
      // For a place with a known holder, chips can come without a user id, and the id kept in the
      // slot finds the row.
      if (slot.free && slot.user_id == -1) continue;  // chips of nobody
      slot.chips = chips;
      if (auto row = row_index_.find(slot.user_id); row != row_index_.end()) {
        tplayer_row_t& pr = rows_[row->second];
        pr.sort = k + 1;
        set_chips(pr, chips);
      }
      slot.free = false;
    }
  }
  return true;
}

void CTourneyUsers::relabel()
{
  for (tplayer_row_t& r : rows_) {
    // Only worded texts and formatted numbers need renewing; rows of kind none have no chips text.
    switch (r.chips_kind) {
      case tplayer_row_t::chips_kind_t::number: set_chips(r, r.chips); break;
      case tplayer_row_t::chips_kind_t::finished: set_finished(r); break;
      case tplayer_row_t::chips_kind_t::none: break;
    }
  }
}

const tuser_t* CTourneyUsers::find_tuser(int32_t user_id) const
{
  auto it = tuser_index_.find(user_id);
  // The pointer leads into the list itself, so it must not be kept across a call that adds or
  // removes players.
  return it == tuser_index_.end() ? nullptr : &tusers_[it->second];
}

int CTourneyUsers::find_tuser_row(int32_t user_id) const
{
  auto it = row_index_.find(user_id);
  return it == row_index_.end() ? -1 : int(it->second);
}

bool CTourneyUsers::has_name(const wxString& name) const
{
  // Compares with the names as kept, which field_text may have shortened.
  return std::any_of(tusers_.begin(), tusers_.end(), [&name](const tuser_t& u) { return u.name == name; });
}

bool CTourneyUsers::player_still_in(bool logged_in, int32_t own_user_id) const
{
  if (!logged_in) return false;
  const tuser_t* u = find_tuser(own_user_id);
  // A user who is not in the list counts as out, the same as one with a place.
  return u && u->place == 0;
}

std::optional<int32_t> CFindTUser::on_player_selected(std::optional<int32_t> selected, const CTourneyUsers& users)
{
  // A non-zero id means a search is under way, so a new selection sends nothing; on_reply catches
  // up with it.
  if (find_user_id_ != 0 || !selected) return std::nullopt;
  find_user_id_ = *selected;
  const tuser_t* u = users.find_tuser(*selected);
  if (u) find_user_name_ = u->name;
  // Only a listed player without a place is searched for. Id 0 is refused because it stands for no
  // search; in these cases the state is put back to idle.
  if (u && u->place == 0 && find_user_id_ != 0) return find_user_id_;
  find_user_name_.clear();
  find_user_id_ = 0;
  return std::nullopt;
}

std::optional<int32_t> CFindTUser::on_player_activated(std::optional<int32_t> selected, const CTourneyUsers& users)
{
  if (!selected) return std::nullopt;
  std::optional<int32_t> send;
  if (find_user_id_ == 0) send = on_player_selected(selected, users);
  // Activating the player being searched for makes the coming reply open the table. Activating
  // another one during a search has no effect.
  if (*selected == find_user_id_ && find_user_id_ != 0) open_found_table_ = true;
  return send;
}

CFindTUser::reply_t CFindTUser::on_reply(std::optional<int32_t> selected)
{
  reply_t out;
  out.open_table = open_found_table_;
  // Taken out before the next search can begin, so one activation opens at most one table.
  open_found_table_ = false;
  if (!selected || *selected == find_user_id_) {
    find_user_id_ = 0;
  } else {
    // The selection moved on while the reply was awaited: with 7 searched for and 9 now selected,
    // the next search is for 9 and starts at once.
    find_user_id_ = *selected;
    out.send_for = find_user_id_;
  }
  return out;
}
