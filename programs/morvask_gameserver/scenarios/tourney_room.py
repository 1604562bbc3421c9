"""Writes tourney_room.txt, the development room's tournament scenario, to
standard output: python3 tourney_room.py > tourney_room.txt

The records are laid out as the game server sends them: record 1064 is the
594-byte tourney record (little-endian, texts in code page 1250) followed by
its tables (10 bytes), payout rules (20 bytes) and special prizes (72 bytes);
user entries are name NUL city NUL place user-id; the chip standing is flags,
slot, user id, chips; table seats are flags, seat, name NUL city NUL chips."""
import struct
OFF = dict(NAME=0, NOTE=140, GAME=394, KIND=398, LIMIT=402, LEVEL_FLAGS=406, STATE=410, BUYIN=414, FEE=418,
  START_TIME=422, START_SECS=426, REG_TIME=430, REG_SECS=434, SEATS_SECS=438, FINISH_TIME=442, REGISTERED=446,
  REMAINING=450, BREAK_MINS=454, LEVEL=458, LEVEL_MINS=462, SB=466, BB=470, ANTE=474, SMALL_BET=478, BIG_BET=482,
  BRING_IN=486, NEXT_SB=490, NEXT_BB=494, NEXT_ANTE=498, NEXT_SMALL_BET=502, NEXT_BIG_BET=506, NEXT_BRING_IN=510,
  TABLE_COUNT=514, ADDED=518, RULE_COUNT=522, PRIZE_COUNT=526, SNG_SIZE=530, SAT_TARGET=534, TARGET_BUYIN=542,
  TARGET_FEE=546, FLAGS=550, REBUYS=554, ADDONS=558, PHASE=562, REBUY_ADDON=566, START_CHIPS=570, REBUY_CHIPS=574,
  ADDON_CHIPS=578, MIN_PLAYERS=582, MAX_PLAYERS=586, BOUNTY=590)

def record(f, tables=(), rules=(), prizes=()):
    b = bytearray(594)
    b[0:len(f['NAME'])] = f['NAME']
    b[140:140+len(f.get('NOTE', b''))] = f.get('NOTE', b'')
    for k, v in f.items():
        if k in ('NAME', 'NOTE'): continue
        if k == 'SAT_TARGET': struct.pack_into('<Q', b, OFF[k], v)
        elif k in ('FLAGS', 'REBUY_ADDON'): struct.pack_into('<I', b, OFF[k], v)
        else: struct.pack_into('<i', b, OFF[k], v)
    struct.pack_into('<i', b, OFF['TABLE_COUNT'], len(tables))
    struct.pack_into('<i', b, OFF['RULE_COUNT'], len(rules))
    struct.pack_into('<i', b, OFF['PRIZE_COUNT'], len(prizes))
    for idx, players, mx, mn in tables: b += struct.pack('<Hii', idx | (players << 10), mx, mn)
    for r in rules: b += struct.pack('<5i', *r)
    for value, place, text in prizes:
        t = bytearray(72); struct.pack_into('<ii', t, 0, value, place); t[8:8+len(text)] = text; b += t
    return bytes(b)

def users(entries):
    out = b''
    for name, city, place, uid in entries: out += name + b'\0' + city + b'\0' + struct.pack('<ii', place, uid)
    return out

def hexline(b): return 'hex ' + b.hex()

START = 1797184800  # Sunday 13 December 2026, 19:00 Central European time
t5 = record(dict(NAME=b'Sunday Warm-Up \x80500 Guaranteed', NOTE=b'Late registration and rebuys until the end of level 6.\n[bGood luck at the tables!]',
   GAME=1, KIND=1, LIMIT=1, LEVEL_FLAGS=2, STATE=5, BUYIN=1000, FEE=100, START_TIME=START, START_SECS=-2520,
   REGISTERED=24, REMAINING=17, BREAK_MINS=18, LEVEL=4, LEVEL_MINS=6, SB=100, BB=200, NEXT_SB=150, NEXT_BB=300,
   ADDED=-50000, REBUYS=5, PHASE=1, REBUY_ADDON=1, START_CHIPS=1500, REBUY_CHIPS=1500, MIN_PLAYERS=6, MAX_PLAYERS=90),
   tables=[(0, 6, 6120, 1040), (1, 6, 5480, 890), (2, 5, 4950, 1210)],
   rules=[(5000, 1, 1, 2, 1000), (3000, 2, 2, 2, 1000), (2000, 3, 3, 10, 1000)],
   prizes=[(0, 1, b'Ticket to the Monthly Main Event')])
t6 = record(dict(NAME=b'Turbo Sit & Go (private)', GAME=1, KIND=6, LIMIT=1, LEVEL_FLAGS=2, STATE=3, BUYIN=500, FEE=50,
   REGISTERED=3, REMAINING=3, LEVEL_MINS=5, SB=10, BB=20, NEXT_SB=15, NEXT_BB=30, SNG_SIZE=6, FLAGS=1,
   START_CHIPS=1500, MIN_PLAYERS=6, MAX_PLAYERS=6),
   rules=[(6500, 1, 1, 2, 6), (3500, 2, 2, 2, 6)])

names = [(b'Mara', b'Cluj', 0, 4242), (b'Bogdan_R', b'Iasi', 0, 101), (b'Kati', b'Debrecen', 0, 102),
   (b'Lukas', b'Graz', 0, 103), (b'Ivo', b'Plovdiv', 0, 104), (b'Petra', b'Brno', 0, 105), (b'Zsolt', b'Pecs', 0, 106),
   (b'Anke', b'Leipzig', 0, 107), (b'Radu', b'Brasov', 0, 108), (b'Mila', b'Varna', 0, 109), (b'Tomas', b'Ostrava', 0, 110),
   (b'Greta', b'Linz', 0, 111), (b'Nikolai', b'Ruse', 0, 112), (b'Eszter', b'Szeged', 0, 113), (b'Jonas', b'Bremen', 0, 114),
   (b'Daria', b'Sibiu', 0, 115), (b'Georgi', b'Sofia', 0, 116),
   (b'Felix', b'Wien', 18, 117), (b'Ioana', b'Timisoara', 19, 118), (b'Bence', b'Gyor', 20, 119), (b'Stefan', b'Bern', 21, 120),
   (b'Vera', b'Burgas', 22, 121), (b'Ana', b'Oradea', 23, 122), (b'Karl', b'Salzburg', 24, 123)]
chunk1, chunk2 = names[:14], names[14:]

standing = b''
for slot, (uid, chips) in enumerate([(103, 6120), (4242, 5480), (107, 4950), (101, 3900), (112, 3310), (105, 2800),
                                     (109, 2450), (114, 2200), (102, 1840), (116, 1210)]):
    standing += struct.pack('<BBii', 0x03, slot, uid, chips)

seats = b''
for seat, (name, city, chips) in enumerate([(b'Lukas', b'Graz', 6120), (b'Mara', b'Cluj', 5480), (b'Ivo', b'Plovdiv', 1880),
                                           (b'Kati', b'Debrecen', 1840), (b'Radu', b'Brasov', 1500), (b'Georgi', b'Sofia', 1040)]):
    seats += struct.pack('<BB', 0x07, seat) + name + b'\0' + city + b'\0' + struct.pack('<i', chips)

tables5 = b''.join(struct.pack('<Hii', idx | (p << 10), mx, mn) for idx, p, mx, mn in [(0, 6, 6120, 1040), (1, 6, 5480, 890), (2, 5, 4950, 1210)])
mara = users([(b'Mara', b'Cluj', 0, 4242)])

print(f"""# The tournament room: two tourneys for the tournament windows.
#  #5 (id 5120) "Sunday Warm-Up", running: 24 entrants in two chunks, three
#     tables, the chip standing, a guaranteed pool and a special prize; the
#     player Mara (user 4242) is still in, at table 1.
#  #6 (id 6144) a private sit'n'go (password) waiting for players.
# Then it waits for Mara to register for #6 (with its password), answers,
# and waits for her to go to her table in #5.
wait_client 600000
send 1064 5120 0 : {hexline(t5)}
expect 1123 30000                   # first chunk of #5 (start 0)
send 1123 5120 0 14 14 8 : {hexline(users(chunk1))}
expect 1123 30000                   # next chunk, start 14, one second later
send 1123 5120 0 10 -24 8 : {hexline(users(chunk2))}
expect 1070 30000                   # the list is complete: tables and standing
expect 65 30000
send 65 5120 0 10 : {hexline(standing)}
send 1070 5120 0 3 : {hexline(tables5)}
expect 24 30000                     # the first table is selected: its players
send 1072 5121 0 0 6 0 2 : {hexline(seats)}
send 1064 6144 0 : {hexline(t6)}
expect 1123 30000
send 1123 6144 0 3 -3 8 : {hexline(users([(b'Ilona', b'Sopron', 0, 201), (b'Dragos', b'Arad', 0, 202), (b'Boris', b'Shumen', 0, 203)]))}
expect 1070 30000
send 1070 6144 0 0
expect 1065 600000                  # Mara registers for #6
send 1066 6144 0 1
send 1146 6144 0 1 4 8 4 4 : {hexline(mara)}
expect 1075 600000                  # Mara goes to her table in #5
send 1092                           # MSG_KEEP_ALIVE
""")
