#!/usr/bin/env python3
"""Serves the browser build's folder (build/web/) over HTTP for playing and testing.

Files are sent gzip-compressed when the browser accepts it and scripts/web made a .gz
beside them. Only files inside the folder are served; listings are off.
"""
import argparse
import http.server
import os
import socketserver
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if ext not in TYPES or not os.path.isfile(path):
            self.send_error(404, "Not found")
            return None
        gz = path + ".gz"
        use_gzip = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz)
        f = open(gz if use_gzip else path, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        if use_gzip:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(size))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, format, *args):
        if os.environ.get("SNACKFALL_SERVE_QUIET") != "1":
            super().log_message(format, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("folder")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"scripts/web: {args.folder} has no index.html; run scripts/web build")
    handler = lambda *a, **k: Handler(*a, directory=args.folder, **k)
    try:
        server = Server((args.host, args.port), handler)
    except OSError as e:
        sys.exit(f"scripts/web: cannot serve on {args.host}:{args.port}: {e.strerror}")
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"scripts/web: serving {args.folder} on http://{shown}:{port}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
