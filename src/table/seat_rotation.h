// Screen places of the seats: the player's own seat can be drawn at a place
// of their choice by rotating every seat by the same amount.
#pragma once

// x mod n in 0..n-1 for any x (n > 0).
int wrap_place(long long x, int n);

// The rotation that puts the own seat at the preferred place (both any
// integers; the place is taken mod seats). 0 when the player has no seat.
int rotation_for_place(int preferred_place, int my_seat, int seats);

// Where seat i is drawn: i itself for a watcher (my_seat < 0), else
// (i + rotation) mod seats.
int seat_place(int seat, int seats, int my_seat, int rotation);
