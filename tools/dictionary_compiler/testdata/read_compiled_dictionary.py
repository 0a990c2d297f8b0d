#!/usr/bin/python3
"""Dumps every record of a compiled dictionary (version 4.0 or 5.0) as text.

Written from the file format alone, to check the engine's reader against it.
Usage: read_compiled_dictionary.py 4.0|5.0 FILE
"""
import struct
import sys

MAGIC = {"4.0": b"Zentrovia E2J 4.0 CompiledDictFormat",
         "5.0": b"Zentrovia E2J 5.0 CompiledDictFormat"}
STAMP = {"4.0": 0x009404F9, "5.0": 0x05D82A5D}
MASK = 0x1FFFFFF


def main():
    version, path = sys.argv[1], sys.argv[2]
    data = open(path, "rb").read()
    v4 = version == "4.0"
    assert data[:64] == MAGIC[version].ljust(64, b"\0")

    def u32(at):
        return struct.unpack_from("<I", data, at)[0]

    def text(at):
        return data[at:data.index(b"\0", at)]

    def domains(at):
        bits = 58 if v4 else 80
        value = int.from_bytes(data[at:at + (8 if v4 else 12)], "little")
        return ",".join(str(i + 1) for i in range(bits) if value >> i & 1)

    assert u32(64) == STAMP[version]
    number = struct.unpack_from("<H", data, 68)[0]
    entry_list, entry_count = u32(70) & MASK, u32(74)
    sorted_entries, sorted_count = u32(78) & MASK, u32(82)
    idiom_table, sorted_headwords = u32(86) & MASK, u32(90) & MASK
    gfw, gfw_count = u32(102) & MASK, u32(106)
    trailer = 0 if v4 else u32(122)
    print("H", number, entry_count, sorted_count, domains(110), trailer)

    # Flag bits of w2 that differ between the versions.
    next_bit, ref_bit, dw_bit = (27, 28, 29) if v4 else (28, 29, 30)

    def attributes(block, copying):
        if not v4 and data[block] == 0xFF:
            out, at = [], block + 1
            for _ in range(3):
                t = text(at)
                out.append(t[:100])
                at += len(t) + 1
            return out
        fields = [text(block + i * 25)[:100] for i in range(3)]
        if v4 and copying and not fields[2].startswith(b"____"):
            fields = [text(block + i * 49)[:100] for i in range(3)]
        return fields

    def fine_pos(off):
        w = struct.unpack_from("<7I", data, off)
        return w

    def resolved(off):
        w = fine_pos(off)
        return fine_pos(w[4]) if w[2] >> ref_bit & 1 else w

    def dump_fine_pos(off):
        w = fine_pos(off)
        r = resolved(off)
        flags = "".join(str(w[0] >> b & 1) for b in (28, 29, 30, 31))
        flags += "".join(str(w[2] >> b & 1) for b in (25, 26))
        flags += "0" if v4 else str(w[2] >> 27 & 1)
        ref = w[4] if w[2] >> ref_bit & 1 else 0
        weights = []
        if r[2] >> dw_bit & 1:
            at = r[5]
            for i in range(data[at]):
                d, wt = struct.unpack_from("<IH", data, at + 1 + 6 * i)
                weights.append("%d:%d" % (d, wt))
        chain, cur = [], (w[4] if ref else off)
        while True:
            chain.append(str(cur))
            c = fine_pos(cur)
            if not c[2] >> next_bit & 1:
                break
            cur = c[6] if c[2] >> dw_bit & 1 else c[5]
        print("F", off, w[0] & MASK, w[0] >> 25 & 7, flags, w[1] & 0xFFFF, w[3] & 0x7FFF,
              ref, "|".join(a.hex() for a in attributes(w[2] & MASK, True)),
              "|".join(a.hex() for a in attributes(w[2] & MASK, False)),
              ",".join(weights), ";".join(chain))
        for i in range(r[3] >> 15 & 63):
            dump_paraphrase(u32(r[4] + 4 * i))

    def dump_paraphrase(off):
        w = struct.unpack_from("<7I", data, off)
        has_slots, has_note, has_set = w[2] >> 25 & 1, w[2] >> 26 & 1, w[2] >> 27 & 1
        note = b""
        if has_note and w[4 + has_slots]:
            note = text(w[4 + has_slots])
        dset = ""
        if has_set and w[4 + has_slots + has_note]:
            dset = domains(w[4 + has_slots + has_note])
        slots = []
        if has_slots and w[4]:
            for i in range(3):
                at = w[4] + 46 * i
                codes = []
                for c in range(10):
                    code = struct.unpack_from("<H", data, at + 2 + 2 * c)[0]
                    if code == 0:
                        break
                    codes.append(str(code))
                first = data[at + 22:at + 34].split(b"\0")[0]
                second = data[at + 34:at + 46].split(b"\0")[0] if first else b""
                slots.append("%d/%s/%s/%s" % (data[at] & 7, ",".join(codes), first.hex(),
                                              second.hex()))
        print("P", off, w[0], w[1] & MASK, text(w[2] & MASK).hex(), w[3] & 0xFFFF,
              w[3] >> 16 & 0x1FF, w[3] >> 25 & 3, w[3] >> 27 & 1, note.hex(), dset,
              ";".join(slots))

    at = entry_list
    while u32(at):
        e = u32(at)
        w0, w1 = u32(e), u32(e + 4)
        count = (w1 >> 25) + ((127 if w0 >> 25 & 1 else 0) if v4 else (w0 >> 25 & 7) * 128)
        print("E", e, text(w0 & MASK).hex(), count)
        for i in range(count):
            dump_fine_pos(u32((w1 & MASK) + 4 * i))
        at += 4
    for i in range(sorted_count):
        print("S", i, text(u32(sorted_headwords + 4 * i)).hex(), u32(sorted_entries + 4 * i))
    if idiom_table:
        for k in range(8):
            off, n = u32(idiom_table + 8 * k), u32(idiom_table + 8 * k + 4)
            for i in range(n):
                print("I", k, text(u32(off + 8 * i)).hex(), u32(off + 8 * i + 4))
    for i in range(gfw_count):
        print("G", text(u32(gfw + 4 * i)).hex())


main()
