/*
 * Applies server records to the tourney's data and returns what the window has to do as effects;
 * nothing is drawn, sent or timed here. Each case first updates the record copy or the lists, then
 * sets the flags that follow from the change. Where the prize pool may change, recompute runs
 * after those updates, since it reads the record, the payout rules and the special prize total as
 * they stand.
 */
#include "tourney/tourney_state.h"

#include "net/msg_ids.h"

// The cache is kept by reference and must outlive this object.
CTourneyState::CTourneyState(uint64_t tourney_id, CTableUsersCache& cache) : tourney_id_(tourney_id), cache_(cache) {}

void CTourneyState::recompute(tourney_effects_t& fx)
{
  pool_ = compute_prize_pool(info_, payout_rules_, special_total_);
  fx.render_prizes = true;
}

tourney_effects_t CTourneyState::apply_tourney_info(const void* payload, size_t size, bool first,
                                                    const tourney_context_t& ctx)
{
  (void)ctx;
  tourney_effects_t fx;
  fx.handled = true;
  tourney_record_t record;
  // Leaves before any member is touched, so the previous tourney data stays whole.
  if (decode_tourney_record(payload, size, record) == tourney_decode_t::too_short) return fx;

  info_ = record.info;
  // A later record leaves shown_info_ as last drawn until info_drawn copies the new one.
  if (first) shown_info_ = info_;
  fx.send.push_back({users_.reset(tourney_id_), {}});
  fx.players_changed = true;
  tables_.reset(tourney_id_, record.tables, cache_);
  fx.tables_reset = true;
  special_prizes_ = std::move(record.special_prizes);
  // Must be set before recompute, which passes this total to the pool calculation.
  special_total_ = special_prizes_total(special_prizes_);
  payout_rules_ = std::move(record.payout_rules);
  fx.render_info = true;
  fx.render_note = true;
  recompute(fx);
  return fx;
}

tourney_effects_t CTourneyState::on_record(const tableEventOut& rec, const void* payload, size_t size,
                                           const tourney_context_t& ctx)
{
  tourney_effects_t fx;
  fx.handled = true;
  switch (rec.msg()) {
    case MSG_TOURNEY_INFO:
      fx = apply_tourney_info(payload, size, false, ctx);
      // Set after the call, because the assignment above replaces the whole of fx.
      fx.show_window = true;
      break;

    case MSG_REGISTER_OK: {
      // The old registered flag goes in and the new one comes out; it is stored before the button
      // rule runs, which also sees the updated state and flags.
      const bool now = apply_register_ok(info_, users_.is_registered(), rec);
      users_.set_registered(now);
      fx.main_button = main_button_rule(main_button_rule_t::register_ok,
                                        {ctx.logged_in, now, info_.state, info_.flags,
                                         users_.player_still_in(ctx.logged_in, ctx.user_id)});
      fx.render_info = true;
      recompute(fx);
      break;
    }
    case MSG_REGISTER_FAILED: fx.register_failed = true; break;

    case MSG_USER_REGISTERED:
      // The flag only decides whether the player list is redrawn; the entrant is counted and the
      // pool recomputed either way.
      if (users_.on_user_registered(payload, size)) fx.players_changed = fx.sort_players = true;
      apply_registered_delta(info_, 1);
      fx.render_info = true;
      recompute(fx);
      break;

    case MSG_USER_UNREGISTERED:
      users_.on_user_unregistered(rec.w[3]);
      fx.players_changed = true;
      apply_registered_delta(info_, -1);
      fx.render_info = true;
      recompute(fx);
      break;

    case MSG_TOURNEY_STATE_CHANGE:
      apply_state_change(info_, rec);
      // Both tests look at the state after the change, not at the one being left.
      if (info_.state == TSTATE_SEATING) find_.cancel();
      if (info_.state == TSTATE_REGISTERING) fx.start_refresh_timer = true;
      fx.render_info = true;
      break;

    case MSG_TOURNEY_TIMES:
      apply_times(info_, rec);
      fx.render_info = true;
      break;

    case MSG_TOURNEY_TABLES: {
      ttables_diff_t diff = tables_.on_tourney_tables(rec, payload, size, cache_, ctx.sort_column);
      // A cleared list does not touch the table count, and the info panel is redrawn only when the
      // count differs. The diff is read here because it is moved away below.
      if (!diff.cleared && info_.table_count != diff.table_count) {
        info_.table_count = diff.table_count;
        fx.render_info = true;
      }
      fx.tables = std::move(diff);
      break;
    }

    case MSG_GET_TUSERS:
      switch (users_.on_get_tusers(rec, payload, size, ctx.own_name)) {
        case tusers_reply_t::ignored: break;
        case tusers_reply_t::next_chunk:
          // A partial list is mirrored unsorted and the one-shot timer started; sorting waits for
          // the complete reply.
          fx.players_changed = true;
          fx.start_chunk_timer = true;
          break;
        case tusers_reply_t::complete:
          fx.players_changed = fx.sort_players = true;
          fx.render_info = true;
          fx.update_tlist_forced = true;
          break;
      }
      break;

    case MSG_REFRESH_TUSERS: {
      refresh_reply_t r = users_.on_refresh_tusers(rec, payload, size, ctx.own_name);
      // An ignored reply must not reach the counts below, so the registered and remaining numbers
      // stay as they were.
      if (r == refresh_reply_t::ignored) break;
      fx.stop_refresh_timer = r == refresh_reply_t::applied_stop_timer;
      apply_refresh_counts(info_, rec);
      fx.players_changed = fx.sort_players = true;
      fx.render_info = true;
      recompute(fx);
      break;
    }

    // Only the table's id is passed on; the routing has already put the players into the shared
    // cache.
    case MSG_TABLE_USERS: fx.show_table_players = rec.id(); break;

    case MSG_GET_TUSER_LIST:
      users_.on_get_tuser_list(rec, payload, size);
      fx.players_changed = fx.sort_players = true;
      break;

    case MSG_PLAYER_FINISHED:
      users_.on_player_finished(rec.w[3], rec.w[4]);
      apply_player_finished(info_);
      fx.players_changed = fx.sort_players = true;
      fx.render_info = true;
      break;

    // The result is not needed, as a short payload still updates the blocks it holds: each is 7 x
    // 4 = 28 bytes, so 40 bytes renew the current level and leave the next one alone.
    case MSG_LIMITS_UP: apply_limits_up(info_, rec, payload, size); break;  // shown at the next redraw

    case MSG_FIND_TUSER: fx.found_table = rec.id(); break;

    case MSG_REBUY_PHASE:
      apply_rebuy_phase(info_, rec);
      fx.render_info = true;
      break;

    case MSG_ADD_MORE_MONEY:
      apply_add_more_money(info_, rec);
      fx.render_info = true;
      // The rebuy or add-on has to be counted in info_ before the pool is worked out again.
      recompute(fx);
      break;

    // handled starts as true, so only an id without a case above is reported as not taken.
    default: fx.handled = false; break;
  }
  return fx;
}
