#!/usr/bin/env python3
"""A well-behaved stand-in for the publisher's backend, for development: it starts sessions, serves a
cross-promotion set of three made-up games (and one picked per request), draws their pictures and answers
the impression and click reports. Every request is logged with the headers that matter.

    tools/promo-backend/serve.py [--port N] [--log FILE] [--assets-out DIR [--assets-from DIR]]

It listens on 127.0.0.1 only (port 0 picks a free one). --assets-out writes a copy of the game's assets
(by default build/release/assets, else assets/) whose resources/OrbelloAppSettings.json names this
backend, and prints the command that plays against it:

    build/release/src/app/tumble-isles --platform android --assets-dir DIR

Python standard library only.
"""
import argparse
import datetime
import http.server
import json
import os
import shutil
import struct
import sys
import threading
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SETTINGS = os.path.join("resources", "OrbelloAppSettings.json")
# The game's own app id: the set names it too, and the game must leave it out.
OWN_APP_ID = "com.tumbleisles.game"
SERVICE_KEY = "stand-in-crosspromo-key"
# Headers worth a look in the log: the keys, who asks, and what a report is about.
LOGGED_HEADERS = ("x-functions-key", "new-user", "_devid", "_appid", "_appstore", "_uid", "_l", "_orbv",
                  "campaign", "creative", "cpm", "medium", "ad-devid", "cp-appid", "cp-store-appid")

# --- Pictures -------------------------------------------------------------------------------------------

W, H = 600, 500  # twice the unit's reference size of 300 x 250

# 5 x 7 capitals for the titles.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "E": "11111 10000 10000 11110 10000 10000 11111",
    "F": "11111 10000 10000 11110 10000 10000 10000", "H": "10001 10001 10001 11111 10001 10001 10001",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "N": "10001 11001 10101 10011 10001 10001 10001", "O": "01110 10001 10001 10001 10001 10001 01110",
    "P": "11110 10001 10001 11110 10000 10000 10000", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "W": "10001 10001 10001 10101 10101 10101 01010",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "!": "00100 00100 00100 00100 00100 00000 00100", " ": "00000 00000 00000 00000 00000 00000 00000",
}


class Canvas:
    def __init__(self, fill=(0, 0, 0, 0)):
        self.px = [list(fill) for _ in range(W * H)]

    def put(self, x, y, color):
        if 0 <= x < W and 0 <= y < H:
            a = color[3] / 255.0
            p = self.px[y * W + x]
            for i in range(3):
                p[i] = round(color[i] * a + p[i] * (1 - a))
            p[3] = max(p[3], color[3])

    def gradient(self, top, bottom):
        for y in range(H):
            t = y / (H - 1)
            row = [round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)] + [255]
            for x in range(W):
                self.px[y * W + x] = list(row)

    def disc(self, cx, cy, r, color):
        for y in range(max(0, cy - r), min(H, cy + r + 1)):
            for x in range(max(0, cx - r), min(W, cx + r + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, color)

    def box(self, x0, y0, x1, y1, color, radius=0):
        for y in range(max(0, y0), min(H, y1)):
            for x in range(max(0, x0), min(W, x1)):
                dx = max(x0 + radius - x, 0, x - (x1 - 1 - radius))
                dy = max(y0 + radius - y, 0, y - (y1 - 1 - radius))
                if dx * dx + dy * dy <= radius * radius:
                    self.put(x, y, color)

    def text(self, cx, cy, words, cell, color, shadow=None):
        width = len(words) * 6 * cell - cell
        x0, y0 = cx - width // 2, cy - 7 * cell // 2
        if shadow:
            self.text(cx + cell // 2, cy + cell // 2, words, cell, shadow)
        for n, ch in enumerate(words):
            for row, bits in enumerate(FONT[ch].split()):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        x, y = x0 + (n * 6 + col) * cell, y0 + row * cell
                        self.box(x, y, x + cell, y + cell, color)

    def png(self):
        raw = bytearray()
        for y in range(H):
            raw.append(0)
            for p in self.px[y * W:(y + 1) * W]:
                raw.extend(p)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


def back(top, bottom, hill):
    c = Canvas()
    c.gradient(top, bottom)
    c.disc(W // 2, H + 260, 420, hill)
    return c


def sparkles(color, spots):
    c = Canvas()
    for x, y, r in spots:
        c.disc(x, y, r, color)
    return c


def overlay(title, accent):
    c = Canvas()
    c.text(W // 2, 120, title, min(12, 540 // (6 * len(title))), (255, 255, 255, 255), shadow=(27, 42, 73, 220))
    c.box(150, 360, 450, 450, (27, 42, 73, 120), radius=40)
    c.box(150, 350, 450, 440, accent, radius=40)
    c.text(W // 2, 395, "PLAY FREE!", 4, (255, 255, 255, 255))
    return c


def draw_pictures():
    # The front picture slides 212/300 of the unit's width to the right: what it draws stays in its left part.
    clouds = [(55, 200, 34), (95, 190, 42), (135, 205, 30)]
    bubbles = [(40, 300, 18), (90, 240, 12), (30, 180, 9), (130, 330, 22), (110, 200, 10)]
    stars = [(50, 250, 14), (100, 300, 10), (30, 320, 8), (140, 230, 12)]
    return {
        "skyhop-back": back((120, 200, 255), (215, 240, 255), (76, 217, 100, 255)).png(),
        "skyhop-front": sparkles((255, 255, 255, 230), clouds).png(),
        "skyhop-overlay": overlay("SKY HOP", (255, 159, 28, 255)).png(),
        "reefrush-back": back((20, 120, 170), (90, 210, 210), (240, 215, 150, 255)).png(),
        "reefrush-front": sparkles((255, 255, 255, 150), bubbles).png(),
        "reefrush-overlay": overlay("REEF RUSH", (255, 93, 143, 255)).png(),
        "blockbay-back": back((142, 92, 247), (255, 170, 120), (255, 210, 63, 255)).png(),
        "blockbay-overlay": overlay("BLOCK BAY", (63, 169, 245, 255)).png(),
        "puzzleport-back": back((27, 42, 73), (63, 169, 245), (142, 92, 247, 255)).png(),
        "puzzleport-front": sparkles((255, 210, 63, 220), stars).png(),
        "puzzleport-overlay": overlay("PUZZLE PORT", (76, 217, 100, 255)).png(),
    }


# --- Answers --------------------------------------------------------------------------------------------

def item(base, game, title_id, pictures, **extra):
    data = {"orbAppid": "orb." + game, "storeAppId": "com.standin." + game,
            "clickUrl": "https://play.google.com/store/apps/details?id=com.standin." + game,
            "creative": game + "-cr1", "campaign": "standin-spring", "adLabel": True, "instances": 1,
            "duration": 20, "adDevId": "standin-dev", "cpm": 1.25, "medium": "cp"}
    for kind, key in (("back", "imageUrl"), ("front", "imageEffectUrl"), ("overlay", "imageOverlayUrl")):
        if kind in pictures:
            data[key] = "%s/img/%s-%s.png" % (base, title_id, kind)
    data.update(extra)
    return data


def promo_set(base):
    return {"appid": OWN_APP_ID, "refresh": "daily", "order": "random", "items": [
        item(base, "skyhop", "skyhop", ("back", "front", "overlay"), instances=2),
        item(base, "reefrush", "reefrush", ("back", "front", "overlay")),
        item(base, "blockbay", "blockbay", ("back", "overlay"), adLabel=False),
        # The game leaves out its own entry.
        item(base, "own", "skyhop", ("back",), orbAppid=OWN_APP_ID),
        # Its content is asked for each time it is drawn.
        {"placementType": "@dynamic", "orbAppid": "orb.dynamic"},
    ]}


def dynamic_promo(base):
    return item(base, "puzzleport", "puzzleport", ("back", "front", "overlay"), duration=15)


class Backend(http.server.BaseHTTPRequestHandler):
    server_version = "PromoStandIn/1"

    def log_message(self, *args):
        pass

    def log_request_line(self, status):
        sent = " ".join("%s=%s" % (name, self.headers[name]) for name in LOGGED_HEADERS
                        if self.headers.get(name) is not None)
        stamp = datetime.datetime.now().strftime("%H:%M:%S.%f")[:-3]
        self.server.log("%s %d GET %s %s" % (stamp, status, self.path, sent))

    def reply(self, status, body, kind="application/json"):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.log_request_line(status)
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        base = self.server.base
        path = self.path.split("?", 1)[0]
        if path == "/api/StartSession":
            return self.reply(200, {"services": [{"id": "crosspromo", "url": base + "/cp/", "key": SERVICE_KEY}]})
        if path.startswith("/cp/") and self.headers.get("x-functions-key") != SERVICE_KEY:
            return self.reply(401, {"error": "wrong service key"})
        if path == "/cp/StartSession":
            return self.reply(200, promo_set(base))
        if path == "/cp/DynamicAd":
            return self.reply(200, dynamic_promo(base))
        if path in ("/cp/TrackImpression", "/cp/TrackClick"):
            return self.reply(200, {})
        if path.startswith("/img/") and path.endswith(".png"):
            picture = self.server.pictures.get(path[len("/img/"):-len(".png")])
            if picture is not None:
                return self.reply(200, picture, "image/png")
        return self.reply(404, {"error": "not found"})


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port, log_file):
        super().__init__(("127.0.0.1", port), Backend)
        self.base = "http://127.0.0.1:%d" % self.server_address[1]
        self.pictures = draw_pictures()
        self.log_file = log_file
        self.lock = threading.Lock()

    def log(self, line):
        with self.lock:
            print(line, flush=True)
            if self.log_file:
                with open(self.log_file, "a") as f:
                    f.write(line + "\n")


def write_assets(source, target, base):
    """A copy of the game's assets whose publisher settings name this backend."""
    if not os.path.isfile(os.path.join(source, SETTINGS)):
        sys.exit("serve.py: no %s in %s" % (SETTINGS, source))
    if os.path.abspath(source) == os.path.abspath(target):
        sys.exit("serve.py: --assets-out must differ from --assets-from")
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target)
    path = os.path.join(target, SETTINGS)
    with open(path) as f:
        settings = json.load(f)
    settings["backendUrl"] = base
    with open(path, "w") as f:
        json.dump(settings, f, indent=2)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765, help="port on 127.0.0.1 (0: a free one)")
    parser.add_argument("--log", help="also append the request log to this file")
    parser.add_argument("--assets-out", help="write a copy of the assets that points at this backend")
    default_assets = os.path.join(ROOT, "build", "release", "assets")
    if not os.path.isdir(default_assets):
        default_assets = os.path.join(ROOT, "assets")
    parser.add_argument("--assets-from", default=default_assets, help="assets to copy (default: %(default)s)")
    args = parser.parse_args()

    server = Server(args.port, args.log)
    print("stand-in publisher backend on %s" % server.base, flush=True)
    if args.assets_out:
        write_assets(args.assets_from, args.assets_out, server.base)
        print("play against it: build/release/src/app/tumble-isles --platform android --assets-dir %s"
              % os.path.abspath(args.assets_out), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
