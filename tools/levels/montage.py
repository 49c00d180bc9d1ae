#!/usr/bin/env python3
"""Puts the arena screenshots of a folder side by side, five a row, at half size, into one PNG.

   python3 tools/levels/montage.py <folder with LevelNN_*.png> <output.png>
Reads the pictures through `convert FILE.png ppm:-` and writes the PNG itself (standard library only).
"""
import subprocess, sys, zlib, struct, glob
files = sorted(glob.glob(sys.argv[1] + '/Level*.png'))
imgs = []
for f in files:
    d = subprocess.run(['convert', f, 'ppm:-'], capture_output=True).stdout
    parts = d.split(b'\n', 3)
    w, h = map(int, parts[1].split()); px = parts[3]
    # half scale
    hw, hh = w // 2, h // 2
    out = bytearray(hw * hh * 3)
    for y in range(hh):
        for x in range(hw):
            i = ((2*y) * w + 2*x) * 3
            o = (y * hw + x) * 3
            out[o:o+3] = px[i:i+3]
    imgs.append((hw, hh, out))
cols = 5; hw, hh = imgs[0][0], imgs[0][1]
rows = (len(imgs) + cols - 1) // cols
W, H = cols * hw, rows * hh
canvas = bytearray(b'\xff' * (W * H * 3))
for k, (w, h, p) in enumerate(imgs):
    ox, oy = (k % cols) * hw, (k // cols) * hh
    for y in range(h):
        canvas[((oy + y) * W + ox) * 3:((oy + y) * W + ox + w) * 3] = p[y * w * 3:(y + 1) * w * 3]
raw = b''.join(b'\x00' + bytes(canvas[y * W * 3:(y + 1) * W * 3]) for y in range(H))
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
