"""Writes the development room's seating and tournament-table scenarios to
standard output:
  python3 table_scenarios.py seat > table_seat.txt
  python3 table_scenarios.py tourney > tourney_table.txt
  python3 table_scenarios.py lobby-table    (the lines of lobby_room.txt that
                                             open the first Hold'em table)

Records as the game server sends them: the table state of record 1021 is
317 bytes, each seat 104 bytes, a tournament table adds its running and
next blind level (7 little-endian int32 each); texts in code page 1250."""
import struct
import sys


def table_state(name, seats, flags, min_buyin=400, max_buyin=2000, rebuy_kind=0, rebuy_price=0, break_minutes=0,
                break_seconds=0, sb=5, bb=10):
    b = bytearray(317)
    struct.pack_into('<iiiii', b, 8, 0, -1, 0, 0, 0)          # stage, to act, button
    struct.pack_into('<ii', b, 28, 101, 100)                   # hand, previous hand
    b[36:41] = b'\xfe' * 5                                     # no board
    b[41:41 + len(name)] = name
    struct.pack_into('<iiiiii', b, 181, 0, sb * 2, bb * 2, 0, sb, bb)
    struct.pack_into('<iiiii', b, 205, 1, 1, min_buyin, max_buyin, break_minutes)  # Hold'em, no limit
    b[225] = flags
    b[226] = seats
    b[227] = 0
    struct.pack_into('<i', b, 277, rebuy_kind)
    struct.pack_into('<i', b, 289, rebuy_price)
    struct.pack_into('<i', b, 293, break_seconds)
    struct.pack_into('<ii', b, 301, 45, 12)                    # minutes to the break, to the level
    return bytes(b)


def seat(name=b'', chips=0, user_id=7, city=b'Cluj'):
    b = bytearray(104)
    b[0:len(name)] = name
    struct.pack_into('<iii', b, 20, user_id if name else 0, chips, 0)
    b[48:56] = b'\xfe' * 8
    b[56:56 + len(city)] = city
    return bytes(b)


def level(ante, bring_in, sb, bb, small_bet, big_bet, number):
    return struct.pack('<7i', ante, bring_in, sb, bb, small_bet, big_bet, number)


def hexline(b):
    return 'hex ' + b.hex()


def seat_scenario():
    snap = table_state(b'Oak', 6, 0x40) + seat(b'Alice', 1000) + seat(b'Bob', 1000) + seat() * 4
    print('# Taking a seat at the six-seat table "Oak" (table id 5120, NL Hold\'em 5/10,')
    print('# play money, buy-in 400 to 2000): Alice and Bob play, the player (Carol)')
    print('# watches, clicks a free seat, buys in through the buy-in dialog and is')
    print('# seated. Words after the id: w1 w2 = the table id, then w3 .. w7.')
    print('wait_client 600000')
    print('sleep 1000')
    print('send 1021 5120 0 : ' + hexline(snap))
    print('expect 70 120000                  # RESERVE_SEAT (the clicked seat in w3)')
    print('send 70 5120 0 2 400              # reserved; the minimum buy-in 400')
    print('expect 55 120000                  # REQUEST_SEAT: seat, take it, the amount, the password')
    print('send 1024 5120 0 2                # REQUEST_SEAT_OK: seat 2')
    print('send 1026 5120 0 2 : ' + hexline(seat(b'Carol', 600, 9)) + '   # USER_JOINED: Carol with 600')
    print('expect 22 600000                  # LEAVE_TABLE when the player closes the table')


def tourney_scenario():
    snap = (table_state(b'Sunday Warm-Up 3', 6, 0x40, 0, 0, rebuy_kind=1, rebuy_price=1100, sb=50, bb=100)
            + seat(b'Alice', 4200) + seat(b'Bob', 3100, 8) + seat(b'Dan', 900, 11) + seat() * 3
            + level(0, 0, 50, 100, 100, 200, 3) + level(10, 0, 75, 150, 150, 300, 4))
    print('# Table 3 of the tournament #5 (table id 5123): a level change, a hand,')
    print('# a rebuy break with its countdown, a finishing place and the end of the')
    print('# tournament. The player plays Alice (log in as Alice) or watches.')
    print('wait_client 600000')
    print('sleep 1000')
    print('send 1021 5123 0 : ' + hexline(snap))
    print('sleep 1000')
    print('send 1069 5123 0 0 0 6 40         # TOURNEY_TIMES: 6 minutes to the level, 40 to the break')
    print('send 1076 5123 0 : ' + hexline(level(10, 0, 75, 150, 150, 300, 4) + level(25, 0, 100, 200, 200, 400, 5))
          + '   # LIMITS_UP')
    print('sleep 1000')
    print('send 1030 5123 0 102 101 0 7      # NEW_HAND #102: the level banner shows for 5 seconds')
    print('send 1055 5123 0 1 75')
    print('send 1056 5123 0 2 150')
    print('send 1048 5123 0 0 150')
    print('send 1047 5123 0 1')
    print('send 1047 5123 0 2')
    print('send 45 5123 0 0 1 : hex 77010000')
    print('send 48 5123 0 1 0 : hex 0000000077010000')
    print('sleep 3000                        # the award stays on the table before the hand ends')
    print('send 1043 5123 0')
    print('sleep 1000')
    print('send 1073 5123 0 2 16             # PLAYER_FINISHED: Dan (seat 2) in 16th place, no prize (packed: place in bytes 16-17)')
    print('send 1118 5123 0 1                # REBUY_PHASE: rebuys open')
    print('send 1097 5123 0 5 90             # TOURNEY_BREAK: 5 minutes, 90 seconds of rebuys')
    print('sleep 4000')
    print('send 1078 5123 0 1                # TOURNEY_CLOSED: finished')
    print('expect 22 600000                  # LEAVE_TABLE when the player closes the table')


def lobby_table_lines():
    # Carpati 1 as the lobby lists it: ten seats, real money, blinds 0.05/0.10,
    # the players of its record 24 in their seats, no hand running.
    players = {0: (b'Ildiko', b'Pecs', 12550), 1: (b'Bogdan', b'Iasi', 40000), 3: (b'Georgi', b'Plovdiv', 8725),
               4: (b'Lena', b'Graz', 21000), 6: (b'Mihai', b'Cluj-Napoca', 5300), 7: (b'Zsofia', b'Szeged', 33000),
               9: (b'Petar', b'Varna', 17500)}
    snap = table_state(b'Carpati 1', 10, 0x41, 200, 1000)
    for i in range(10):
        name, city, chips = players.get(i, (b'', b'', 0))
        snap += seat(name, chips, 100 + i, city)
    print('# Record 21 (join a table) for the first Hold\'em table: its snapshot')
    print('# (record 1021: table state and ten seats, no hand running) opens its')
    print('# window (written by table_scenarios.py lobby-table).')
    print('reply 21 1 1114112 1021 1114112 0 : ' + hexline(snap))


if __name__ == '__main__':
    {'seat': seat_scenario, 'tourney': tourney_scenario, 'lobby-table': lobby_table_lines}[sys.argv[1]]()
