#!/usr/bin/env python3
"""A small web server for the network tests: answers form posts the way a
plan says, over HTTPS or plain HTTP on 127.0.0.1, and records each request.

    form_server.py --plan plan.json --log requests.jsonl
                   [--cert cert.pem --key key.pem] [--port 0]

Prints "port <n>" on standard output once it listens. The plan is a JSON
object mapping a request path (or "*" for any other) to how to answer:

    {"mode": "answer", "body": "<text>", "body_hex": "<hex>",
     "content_type": "text/plain; charset=utf-8", "status": 200,
     "gzip": false}
    {"mode": "redirect", "location": "http://..."}
    {"mode": "huge", "bytes": 104857600}      a long body, sent as fast as taken
    {"mode": "drip", "bytes": 100}            one byte a second
    {"mode": "cut", "bytes": 200, "send": 50} the connection closed halfway

Each request is appended to the log as one JSON line: method, path,
request version, headers (in order) and body (latin-1 text of the bytes).
Standard library only.
"""

import argparse
import gzip
import http.server
import json
import ssl
import sys
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plan", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    with open(args.plan, encoding="utf-8") as f:
        plan = json.load(f)
    log_lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def do_GET(self):
            self.handle_request(b"")

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            self.handle_request(self.rfile.read(length) if length else b"")

        def handle_request(self, body):
            with log_lock, open(args.log, "a", encoding="utf-8") as log:
                log.write(json.dumps({
                    "method": self.command,
                    "path": self.path,
                    "version": self.request_version,
                    "headers": [[k, v] for k, v in self.headers.items()],
                    "body": body.decode("latin-1"),
                }) + "\n")
            rule = plan.get(self.path.split("?")[0], plan.get("*", {"mode": "answer", "body": ""}))
            mode = rule.get("mode", "answer")
            try:
                getattr(self, "answer_" + mode)(rule)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass  # the client gave up, as it should

        def answer_answer(self, rule):
            if "body_hex" in rule:
                data = bytes.fromhex(rule["body_hex"])
            else:
                data = rule.get("body", "").encode("utf-8")
            self.send_response(rule.get("status", 200))
            if rule.get("content_type"):
                self.send_header("Content-Type", rule["content_type"])
            if rule.get("gzip"):
                data = gzip.compress(data)
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)

        def answer_redirect(self, rule):
            data = rule.get("body", "").encode("utf-8")
            self.send_response(rule.get("status", 302))
            self.send_header("Location", rule["location"])
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)

        def answer_huge(self, rule):
            total = rule.get("bytes", 100 * 1024 * 1024)
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(total))
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b"<version>9.9</version>\r\n" * 2731  # about 64 KiB
            sent = 0
            while sent < total:
                piece = chunk[: total - sent]
                self.wfile.write(piece)
                sent += len(piece)

        def answer_drip(self, rule):
            total = rule.get("bytes", 100)
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(total))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.flush()
            for _ in range(total):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(1)

        def answer_cut(self, rule):
            total = rule.get("bytes", 200)
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(total))
            self.end_headers()
            self.wfile.write(b"<" * rule.get("send", total // 2))
            self.wfile.flush()
            self.close_connection = True

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def handle_error(self, request, client_address):
            pass  # a failed handshake is the client refusing our certificate

    server = Server(("127.0.0.1", args.port), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("port", server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
