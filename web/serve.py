#!/usr/bin/python3
"""Serves the browser build (build/web/site) on localhost, gzip-compressed as a web host would.

  serve.py SITE [PORT]     PORT 0 (the default 8080 when busy) takes any free port; the address
                           is printed as "serving http://127.0.0.1:PORT/"
"""
import gzip
import http.server
import os
import socketserver
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".otf": "font/otf", ".png": "image/png",
         ".webmanifest": "application/manifest+json", ".json": "application/json"}


class Handler(http.server.BaseHTTPRequestHandler):
    compressed = {}

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        local = os.path.realpath(os.path.join(self.server.site, path.lstrip("/")))
        if not local.startswith(self.server.site + os.sep) or not os.path.isfile(local):
            self.send_error(404)
            return
        with open(local, "rb") as f:
            body = f.read()
        kind = TYPES.get(os.path.splitext(local)[1], "application/octet-stream")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Cache-Control", "no-cache")
        if "gzip" in self.headers.get("Accept-Encoding", "") and not kind.startswith("image/"):
            key = (local, os.path.getmtime(local))
            if key not in Handler.compressed:
                Handler.compressed[key] = gzip.compress(body, 9)
            body = Handler.compressed[key]
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    site = os.path.realpath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    try:
        server = Server(("127.0.0.1", port), Handler)
    except OSError:
        server = Server(("127.0.0.1", 0), Handler)
    server.site = site
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
