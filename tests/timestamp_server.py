#!/usr/bin/python3
"""A local RFC 3161 timestamp authority for the signing test: answers each timestamp query POSTed
to it over HTTP with the reply of `openssl ts -reply`, signed by the authority's certificate and key
that CONFIG names.

  timestamp_server.py CONFIG PORT_FILE COUNT_FILE

Listens on 127.0.0.1, on a port of the system's choosing, which it writes to PORT_FILE once it
answers; counts the replies it made in COUNT_FILE. Runs until it is killed.
"""

import http.server
import os
import subprocess
import sys
import tempfile

config, port_file, count_file = sys.argv[1:]
replies = 0


class Authority(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        global replies
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.TemporaryDirectory() as work:
            query_path = os.path.join(work, "query.tsq")
            reply_path = os.path.join(work, "reply.tsr")
            with open(query_path, "wb") as f:
                f.write(query)
            made = subprocess.run(["openssl", "ts", "-reply", "-config", config, "-queryfile",
                                   query_path, "-out", reply_path], capture_output=True)
            if made.returncode != 0:
                self.send_error(400, made.stderr.decode(errors="replace")[:200])
                return
            with open(reply_path, "rb") as f:
                reply = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
        replies += 1
        with open(count_file, "w") as f:
            f.write(f"{replies}\n")

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Authority)
with open(port_file + ".part", "w") as f:
    f.write(f"{server.server_address[1]}\n")
os.replace(port_file + ".part", port_file)
server.serve_forever()
