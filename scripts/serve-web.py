#!/usr/bin/env python3
"""Serves the browser build (build/web/) with its big files gzip-compressed, as a phone on a slow
network should get them: about 3 MB instead of 7.

    scripts/serve-web.py [--bind ADDRESS] [PORT]      (default: 127.0.0.1 8000)

A file goes compressed when the browser accepts gzip and it is one of the page's text-like files
(HTML, JavaScript, WebAssembly, the data package, the symbols font); each is compressed once and
kept in memory.
Pictures (the flags) are compressed already and go as they are.
"""
import argparse
import functools
import gzip
import http.server
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "build" / "web"
COMPRESSED_SUFFIXES = {".html", ".js", ".wasm", ".data", ".ttf"}


@functools.lru_cache(maxsize=None)
def compressed(path, modified):
    del modified  # part of the cache key only: a rebuilt file is compressed again
    return gzip.compress(path.read_bytes(), compresslevel=9)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=str(ROOT), **kwargs)

    def send_head(self):
        path = pathlib.Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (wants_gzip and path.suffix in COMPRESSED_SUFFIXES and path.is_file()):
            return super().send_head()
        body = compressed(path, path.stat().st_mtime_ns)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (0.0.0.0: every interface)")
    parser.add_argument("port", nargs="?", type=int, default=8000)
    options = parser.parse_args()
    if not (ROOT / "index.html").is_file():
        raise SystemExit(f"serve-web: no page in {ROOT} (run scripts/build-web.sh first)")
    print(f"serve-web: http://{options.bind}:{options.port}/ (gzip for the big files)")
    http.server.ThreadingHTTPServer((options.bind, options.port), Handler).serve_forever()


if __name__ == "__main__":
    main()
