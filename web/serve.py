#!/usr/bin/python3
"""Serves the built page of calcul K306 on 127.0.0.1 only.

  serve.py SITE_DIR [PORT] [--max-age SECONDS]

PORT is 8306 by default; 0 picks a free port. Only the files lying directly in SITE_DIR are
served, with the media types browsers need for the WebAssembly module and the manifest, and
compressed with gzip when the request accepts it (each file is compressed once, when first asked
for, and again whenever it changes). Responses say "Cache-Control: no-cache" (always ask again),
or with --max-age let browsers keep them that long, as many static hosts do. The first line
printed is the address, so that a caller can read the port chosen.
"""

import argparse
import gzip
import http.server
import sys
import threading
from pathlib import Path

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}
# Already compressed: sent as they are.
STORED = {".png"}


class Files:
    """The site's files, raw and gzip-compressed, read again when they change on disk."""

    def __init__(self, site):
        self.site = site
        self.lock = threading.Lock()
        self.cache = {}

    def get(self, name):
        """(raw bytes, gzip bytes or None, media type) of the file, or None when not served."""
        path = self.site / name
        if "/" in name or path.suffix not in TYPES or not path.is_file():
            return None
        stat = path.stat()
        key = (stat.st_mtime_ns, stat.st_size)
        with self.lock:
            hit = self.cache.get(name)
            if hit is None or hit[0] != key:
                raw = path.read_bytes()
                packed = None if path.suffix in STORED else gzip.compress(raw, 9, mtime=0)
                hit = (key, raw, packed, TYPES[path.suffix])
                self.cache[name] = hit
        return hit[1:]


def accepts_gzip(accept_encoding):
    """Whether an Accept-Encoding header takes gzip: named (or "*") with a weight above 0."""
    for part in accept_encoding.split(","):
        coding, *parameters = part.split(";")
        if coding.strip().lower() not in ("gzip", "*"):
            continue
        weight = 1.0
        for parameter in parameters:
            key, _, value = parameter.strip().partition("=")
            if key == "q":
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        return weight > 0
    return False


def handler_for(files, cache_control):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            self.respond(body=True)

        def do_HEAD(self):
            self.respond(body=False)

        def respond(self, body):
            name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
            found = files.get(name)
            if found is None:
                self.send_error(404)
                return
            raw, packed, media_type = found
            gzip_ok = packed is not None and accepts_gzip(self.headers.get("Accept-Encoding", ""))
            data = packed if gzip_ok else raw
            self.send_response(200)
            self.send_header("Content-Type", media_type)
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Cache-Control", cache_control)
            if packed is not None:
                self.send_header("Vary", "Accept-Encoding")
            if gzip_ok:
                self.send_header("Content-Encoding", "gzip")
            self.end_headers()
            if body:
                self.wfile.write(data)

        def log_message(self, format, *args):
            pass

    return Handler


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that closes a connection early (a reload, a closed tab) is no error.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main(argv):
    parser = argparse.ArgumentParser(description="Serves the built page on 127.0.0.1.")
    parser.add_argument("site")
    parser.add_argument("port", nargs="?", type=int, default=8306)
    parser.add_argument("--max-age", type=int, default=None)
    options = parser.parse_args(argv[1:])
    cache_control = "no-cache" if options.max_age is None else f"max-age={options.max_age}"
    files = Files(Path(options.site).resolve())
    server = Server(("127.0.0.1", options.port), handler_for(files, cache_control))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
