"""Writes the development room's showdown scenarios of every game, one file
each, into the folder given (default: this script's folder):
  python3 table_games.py [folder]

  table_omaha.txt             Omaha pot limit: a straight wins the pot
  table_omaha_hilo.txt        Omaha Hi/Lo fixed limit: Bob takes the high
                              half, Alice the low half
  table_omaha_hilo_nolow.txt  Omaha Hi/Lo pot limit: no low qualifies,
                              Alice's straight takes the whole pot
  table_stud_hilo.txt         7 Card Stud Hi/Lo fixed limit: Alice's flush
                              takes the high half, the low half is a tie
  table_show_muck.txt         Hold'em no limit: Bob shows the winner and the
                              server asks Alice to show or muck

The table is "Oak" (table id 5120, six seats, play money); Alice (seat 0)
is the player: log in as Alice. Every turn of hers offers a check or a call
on button 206; the show-or-muck question expects her muck. Records as the
game server sends them: the table state of record 1021 is 317 bytes, each
seat 104 bytes (texts in code page 1250)."""
import os
import struct
import sys

TABLE = 5120
RANKS = '23456789TJQKA'
SUITS = 'cdhs'


def card(text):
    return RANKS.index(text[0]) * 4 + SUITS.index(text[1])


def cards(text):
    return [card(c) for c in text.split()]


def packed(cs, size=4):
    """Card codes as little-endian bytes of one word, 254 after the last."""
    b = bytes(cs) + b'\xfe' * (size - len(cs))
    return '0x%08x' % struct.unpack('<I', b[:4])[0]


def table_state(game, limit, flags, ante=0, bring_in=0, sb=5, bb=10, small_bet=10, big_bet=20):
    b = bytearray(317)
    struct.pack_into('<iiiii', b, 8, 0, -1, 0, 0, 0)          # stage, to act, button
    struct.pack_into('<ii', b, 28, 101, 100)                   # hand, previous hand
    b[36:41] = b'\xfe' * 5                                     # no board
    b[41:44] = b'Oak'
    struct.pack_into('<iiiiii', b, 181, ante, small_bet, big_bet, bring_in, sb, bb)
    struct.pack_into('<iiii', b, 205, game, limit, 100, 2000)  # game, limit, buy-in 100 to 2000
    b[225] = flags
    b[226] = 6
    struct.pack_into('<ii', b, 301, 45, 12)
    return bytes(b)


def seat(name=b'', chips=0, user_id=7):
    b = bytearray(104)
    b[0:len(name)] = name
    struct.pack_into('<iii', b, 20, user_id if name else 0, chips, 0)
    b[48:56] = b'\xfe' * 8
    b[56:60] = b'Cluj'
    return bytes(b)


# Between the last award (48) and the hand's end (1043), as a room paces it:
# the player sees the winner and the pot go to the winner's stack.
SHOWDOWN_PAUSE = 'sleep 3000                              # the showdown stays on the table'


class Scenario:
    def __init__(self, title, game, limit, flags, **stakes):
        self.lines = ['# ' + line for line in title.strip().split('\n')]
        self.lines.append('# Words after the id: w1 w2 = the table id, then w3 .. w7.')
        self.lines += ['wait_client 600000', 'sleep 1000']
        snap = table_state(game, limit, flags, **stakes) + seat(b'Alice', 1000) + seat(b'Bob', 1000, 8) + seat() * 4
        self.send(1021, [], 'hex ' + snap.hex(), 'JOIN_OK: Alice 1000 (seat 0), Bob 1000 (seat 1)')
        self.lines.append('sleep 500')

    def send(self, msg, words, payload=None, comment=None):
        line = 'send %d %d 0' % (msg, TABLE)
        if words:
            line += ' ' + ' '.join(str(w) for w in words)
        if payload:
            line += ' : ' + payload
        if comment:
            line = line.ljust(40) + ' # ' + comment
        self.lines.append(line)

    def expect(self, msg, comment):
        self.lines.append(('expect %d 120000' % msg).ljust(40) + ' # ' + comment)

    def pots(self, *amounts):
        self.send(45, [0, len(amounts)], 'hex ' + b''.join(struct.pack('<i', a) for a in amounts).hex(),
                  'COLLECT_BETS')

    def won(self, kind, entries, describe=0, pot=0):
        meta = '0x%02x%02x%02x' % (describe & 0xff, kind, pot)
        payload = b''.join(struct.pack('<Ii', s, a) for s, a in entries)
        self.send(48, [len(entries), meta], 'hex ' + payload.hex() if payload else None,
                  'POT_WON kind %d: %s' % (kind, ', '.join('seat %d %d' % e for e in entries) or 'nobody'))

    def show(self, seat_index, shown, name):
        cs = cards(shown)
        self.send(46, [seat_index, packed(cs[:4]), packed(cs[4:7])], None, 'SHOW_CARDS %s %s' % (name, shown))

    def board(self, msg, shown):
        cs = cards(shown)
        self.send(msg, [packed(cs)], None, {1034: 'FLOP', 1035: 'TURN', 1036: 'RIVER'}[msg] + ' ' + shown)

    def turn(self, flags, raise_min, raise_max, call, answer, comment):
        self.send(1045, [flags, raise_min, raise_max, call], None, 'YOUR_TURN')
        self.expect(answer, comment)

    def checks_round(self, pot):
        """Bob checks, Alice checks on her turn, the bets are collected."""
        self.send(1044, [1, 0, 0, 0, 10])
        self.send(1047, [1])
        self.send(1044, [0, 0, 0, 0, 10])
        self.turn(0x1 | 0x2 | 0x8, 10, 970, 0, 27, 'CHECK')
        self.send(1047, [0])
        self.pots(pot)

    def text(self):
        # A room leaves the showdown on the table for a few seconds before the
        # hand's end clears it.
        return '\n'.join(self.lines + [SHOWDOWN_PAUSE, 'send 1043 %d 0' % TABLE,
                                       'expect 22 600000'.ljust(40) + ' # LEAVE_TABLE when the player closes the table']) + '\n'


def flop_game(title, game, limit, hole_msg, alice, bob, flop, turn_card, river, awards, ask_alice=False):
    """Blinds 5/10, Alice (the button) calls, then every street is checked."""
    s = Scenario(title, game, limit, 0x40)
    s.send(1030, [101, 100, 0, 3], None, 'NEW_HAND #101, button seat 0, seats 0 and 1 dealt in')
    s.send(1055, [0, 5])
    s.send(1056, [1, 10])
    s.send(hole_msg, [packed(cards(alice))], None, 'hole cards ' + alice)
    s.send(1044, [0, 0, 10, 10, 10])
    s.turn(0x1 | 0x4 | 0x10, 10, 30 if limit != 1 else 990, 5, 28, 'CALL 5')
    s.send(1048, [0, 5])
    s.send(1044, [1, 0, 10, 10, 10])
    s.send(1047, [1])
    s.pots(20)
    s.board(1034, flop)
    s.checks_round(20)
    s.board(1035, turn_card)
    s.checks_round(20)
    s.board(1036, river)
    s.checks_round(20)
    s.show(1, bob, 'Bob')
    if ask_alice:
        s.send(1042, [0, 0], None, 'SHOW_MUCK_REQUEST: Alice lost')
        s.expect(43, 'SHOW_MUCK, muck (w3 0)')
        s.send(47, [0], None, 'USER_MUCKED Alice')
    else:
        s.show(0, alice, 'Alice')
    for kind, entries, describe in awards:
        s.won(kind, entries, describe)
    return s.text()


def stud_hilo():
    s = Scenario('''A hand of 7 Card Stud Hi/Lo, fixed limit 10/20, ante 5, bring-in 5, at the
six-seat table "Oak". Alice (seat 0): Ah 2h / 3h 9c Kh 7h / 5c, a flush with
the low 7-5-3-2-A; Bob (seat 1): As 2s / 3d Qd 5s 7d / Qc, a pair of Queens
with the same low. Alice takes the high half, the low half is a tie.''',
                 5, 3, 0x20, ante=5, bring_in=5, sb=0, bb=0)
    s.send(1030, [101, 100, 0, 3], None, 'NEW_HAND #101, seats 0 and 1 dealt in')
    s.send(1051, [0, 5])
    s.send(1051, [1, 5])
    up = lambda a, b: 'hex ' + bytes([card(a), card(b), 255, 255, 255, 255]).hex()
    s.send(1033, [0, 0, packed(cards('Ah 2h'))], up('3h', '3d'), 'THIRD_STREET: Alice Ah 2h / 3h, Bob 3d')
    s.send(1052, [1, 5], None, 'Bob brings in 5')
    s.send(1044, [0, 0, 5, 5, 5])
    s.turn(0x1 | 0x4 | 0x10, 10, 10, 5, 28, 'CALL 5')
    s.send(1048, [0, 5])
    s.pots(20)
    for msg, a, b in ((1037, '9c', 'Qd'), (1038, 'Kh', '5s'), (1039, '7h', '7d')):
        s.send(msg, [], up(a, b), {1037: 'FOURTH', 1038: 'FIFTH', 1039: 'SIXTH'}[msg] + '_STREET: Alice %s, Bob %s' % (a, b))
        s.checks_round(20)
    s.send(1040, [0, 0, packed([card('5c')])], None, 'SEVENTH_STREET: Alice 5c face down')
    s.checks_round(20)
    s.show(1, 'As 2s 3d Qd 5s 7d Qc', 'Bob')
    s.show(0, 'Ah 2h 3h 9c Kh 7h 5c', 'Alice')
    s.won(1, [(0, 10)])
    s.won(2, [(0, 5), (1, 5)])
    return s.text()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    files = {
        'table_omaha.txt': flop_game('''A hand of Omaha pot limit 5/10 at the six-seat table "Oak". Alice (seat 0,
the button and small blind) holds Ah Kh Qd Jd, Bob 9s 9c 8s 7c; the board
Ac Kc 5d 2h Td. Alice's straight wins the pot of 20.''', 2, 2, 1032, 'Ah Kh Qd Jd', '9s 9c 8s 7c', 'Ac Kc 5d',
                                     '2h', 'Td', [(0, [(0, 20)], 0)]),
        'table_omaha_hilo.txt': flop_game('''A hand of Omaha Hi/Lo fixed limit 10/20 at the six-seat table "Oak".
Alice (seat 0) holds Ah 2d Kc Qs, Bob Ts Th 9c 9d; the board 3c 5h 8d Tc Js.
Bob's three Tens take the high half, Alice's 8-5-3-2-A the low half.''', 3, 3, 1032, 'Ah 2d Kc Qs',
                                          'Ts Th 9c 9d', '3c 5h 8d', 'Tc', 'Js',
                                          [(1, [(1, 10)], 0), (2, [(0, 10)], 0)]),
        'table_omaha_hilo_nolow.txt': flop_game('''A hand of Omaha Hi/Lo pot limit 5/10 at the six-seat table "Oak". Alice
(seat 0) holds Ah Kh 3c 4d, Bob 9h 9d 8s 7s; the board Kd Qh 9s Jc Tc has no
low. Alice's straight takes the high pot; nobody wins the low.''', 3, 2, 1032, 'Ah Kh 3c 4d',
                                                '9h 9d 8s 7s', 'Kd Qh 9s', 'Jc', 'Tc',
                                                [(1, [(0, 20)], 0), (2, [], 0)]),
        'table_stud_hilo.txt': stud_hilo(),
        'table_show_muck.txt': flop_game('''A hand of Hold'em no limit 5/10 at the six-seat table "Oak". Alice (seat 0)
holds 7c 2d, Bob Ah Ad; the board Ks 9h 4c 3s Jd. Bob shows his Aces, the
server asks Alice to show or muck, she mucks and Bob takes the pot.''', 1, 1, 1031, '7c 2d', 'Ah Ad',
                                         'Ks 9h 4c', '3s', 'Jd', [(0, [(1, 20)], 0)], ask_alice=True),
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), 'w') as f:
            f.write(text)


if __name__ == '__main__':
    main()
