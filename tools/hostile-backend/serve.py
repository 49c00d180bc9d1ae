#!/usr/bin/env python3
"""A publisher backend that answers the game with hostile data, for watching the game survive it.

Usage: serve.py PORT MODE     (MODE: pnm, instances, huge, redirect)
Point the copy's resources/OrbelloAppSettings.json at it ("backendUrl": "http://127.0.0.1:PORT") and run
the game with --platform android. Every request is printed with its headers.
"""
import http.server
import json
import sys
import threading

PORT = int(sys.argv[1])
MODE = sys.argv[2]
BASE = f"http://127.0.0.1:{PORT}"
OTHER = PORT + 1


def item(**extra):
    data = {"orbAppid": "orb.other", "storeAppId": "com.other", "imageUrl": BASE + "/img/back",
            "duration": 20}
    data.update(extra)
    return data


def promo_set():
    if MODE == "instances":
        return {"items": [item(instances=2147483647)]}
    if MODE == "huge":
        own = ['{"orbAppid": "com.tumbleisles.game"}'] * 13000
        return "{\"items\": [" + ",".join(own + ["{}"] * 160000) + "]}"
    return {"items": [item()]}


class Backend(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body, kind="application/json", headers=()):
        data = body if isinstance(body, bytes) else (body if isinstance(body, str) else json.dumps(body)).encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        sent = {k: v for k, v in self.headers.items() if k.lower() in ("x-functions-key", "_uid", "_devid", "new-user")}
        print(f"{self.server.server_port} GET {self.path} {sent}", flush=True)
        if self.server.server_port == OTHER:
            return self.reply(200, {"services": []})
        if self.path == "/api/StartSession":
            if MODE == "redirect":
                return self.reply(302, b"", "text/plain", [("Location", f"http://127.0.0.1:{OTHER}/api/StartSession")])
            return self.reply(200, {"services": [{"id": "crosspromo", "url": BASE + "/cp/", "key": "cp-key"}]})
        if self.path == "/cp/StartSession":
            return self.reply(200, promo_set())
        if self.path.startswith("/img/"):
            if MODE == "pnm":
                return self.reply(200, b"P6\n2048 2048\n65535\n", "image/x-portable-pixmap")
            return self.reply(200, b"<html>not a picture</html>", "text/html")
        return self.reply(200, "{}")


servers = [http.server.ThreadingHTTPServer(("127.0.0.1", p), Backend) for p in (PORT, OTHER)]
for s in servers[1:]:
    threading.Thread(target=s.serve_forever, daemon=True).start()
servers[0].serve_forever()
