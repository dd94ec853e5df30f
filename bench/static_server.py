#!/usr/bin/python3
"""A static web server for one folder on 127.0.0.1 that sends a file's
pre-compressed copy (NAME.br, else NAME.gz, as the page's build writes them)
to a browser that takes that encoding, as servers set up for them do; other
files as they are. For the page's benchmarks.

Usage: static_server.py FOLDER PORT"""
import functools
import http.server
import os
import sys

# Encodings in the order of preference, with the ending of their copies.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        accepted = {part.split(';')[0].strip()
                    for part in self.headers.get('Accept-Encoding', '').split(',')}
        if os.path.isfile(path):
            for encoding, ending in ENCODINGS:
                if encoding in accepted and os.path.isfile(path + ending):
                    return self.send_packed(path, path + ending, encoding)
        return super().send_head()

    def send_packed(self, path, packed, encoding):
        f = open(packed, 'rb')
        try:
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', encoding)
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise

    def log_message(self, *args):
        pass


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        server.serve_forever()


if __name__ == '__main__':
    main()
