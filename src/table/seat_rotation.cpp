/*
 * Wraps seat numbers into screen places and derives the shared rotation.
 */
#include "table/seat_rotation.h"

int wrap_place(long long x, int n)
{
  if (n <= 0) return 0;
  long long m = x % n;
  // The remainder takes the sign of x: -1 % 9 is -1, so adding 9 gives 8.
  return int(m < 0 ? m + n : m);
}

int rotation_for_place(int preferred_place, int my_seat, int seats)
{
  if (my_seat < 0 || seats <= 0) return 0;
  return wrap_place(preferred_place, seats) - my_seat;
}

int seat_place(int seat, int seats, int my_seat, int rotation)
{
  if (my_seat < 0) return seat;
  return wrap_place((long long)seat + rotation + seats, seats);
}
