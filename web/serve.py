#!/usr/bin/python3
"""Serves the built page of calcul K306 on 127.0.0.1 only.

  serve.py SITE_DIR [PORT]     PORT 8306 by default; 0 picks a free port

Only the files lying directly in SITE_DIR are served (not the build tree below it), with the
media types browsers need for the WebAssembly module and the manifest. The first line printed is
the address, so that a caller can read the port chosen.
"""

import http.server
import sys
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


def handler_for(site):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=str(site), **kwargs)

        def send_head(self):
            name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
            path = site / name
            if "/" in name or path.suffix not in TYPES or not path.is_file():
                self.send_error(404)
                return None
            return super().send_head()

        def guess_type(self, path):
            return TYPES.get(Path(path).suffix, "application/octet-stream")

        def end_headers(self):
            # Always ask the server again; the service worker keeps the copy used offline.
            self.send_header("Cache-Control", "no-cache")
            super().end_headers()

        def log_message(self, format, *args):
            pass

    return Handler


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that closes a connection early (a reload, a closed tab) is no error.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main(argv):
    site = Path(argv[1]).resolve()
    port = int(argv[2]) if len(argv) > 2 else 8306
    server = Server(("127.0.0.1", port), handler_for(site))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
