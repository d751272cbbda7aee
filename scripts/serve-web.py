#!/usr/bin/env python3
"""Serves the browser build's static folder for trying the game in a browser. A file with a
pre-compressed copy next to it (NAME.br, NAME.gz, written by the build) is sent as that copy with its
Content-Encoding when the browser accepts it.

Usage: serve-web.py SITE_DIR [HOST] [PORT]   (default 127.0.0.1 8080; WEB_HOST / WEB_PORT in the Makefile)
"""

import functools
import http.server
import os
import sys

ENCODINGS = [("br", ".br"), ("gzip", ".gz")]

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".data": "application/octet-stream",
    ".json": "application/json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    encoding = None

    def translate_path(self, path):
        self.encoding = None
        plain = super().translate_path(path)
        if os.path.isdir(plain):
            plain = os.path.join(plain, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in ENCODINGS:
            if encoding in accepted and os.path.isfile(plain + suffix):
                self.encoding = encoding
                return plain + suffix
        return plain

    def guess_type(self, path):
        for _, suffix in ENCODINGS:
            if self.encoding and path.endswith(suffix):
                path = path[: -len(suffix)]
        return super().guess_type(path)

    def end_headers(self):
        # Always the latest build while trying it (revalidated); the service worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if self.encoding:
            self.send_header("Content-Encoding", self.encoding)
        super().end_headers()


def main():
    site = sys.argv[1]
    host = sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1"
    port = int(sys.argv[3]) if len(sys.argv) > 3 else 8080
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer((host, port), handler) as server:
        print(f"Serving {site} at http://{host}:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
