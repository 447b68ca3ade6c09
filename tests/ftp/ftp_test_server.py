#!/usr/bin/python3
"""FTP server for the tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" once it listens and ends when its standard input closes, so it never
outlives the test that started it. A RETR of a file whose name starts with "stall" gets no
reply, for the transfer time-out. --end-session-after S ends each session S seconds after
its login, as a server does with an idle client. --silent accepts connections and never greets. With
--tls-cert and --tls-key, TLS is required on the control connection (so no password crosses it
in the clear).
"""
import argparse
import os
import socket
import sys
import threading


def end_with_stdin():
    sys.stdin.read()
    os._exit(0)


def serve_silent():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    held = []
    while True:
        held.append(listener.accept()[0])


def serve_ftp(args):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
    from pyftpdlib.servers import FTPServer

    base = TLS_FTPHandler if args.tls_cert else FTPHandler

    class Handler(base):
        def ftp_RETR(self, file):
            if os.path.basename(file).startswith("stall"):
                return  # no reply at all
            return super().ftp_RETR(file)

        def on_login(self, username):
            if args.end_session_after:
                self.ioloop.call_later(args.end_session_after, self.end_session)

        def end_session(self):
            if self.connected:
                self.respond("421 Control connection timed out.")
                self.close_when_done()

        if args.tls_cert:
            # The control channel is secured, the data channel stays clear: this server's TLS
            # on data connections does not interoperate with curl's.
            def ftp_PROT(self, line):
                self.respond("536 PROT not supported.")

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elr")
    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.05
    if args.tls_cert:
        Handler.certfile = args.tls_cert
        Handler.keyfile = args.tls_key
        Handler.tls_control_required = True
        Handler.tls_data_required = False
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root")
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--end-session-after", type=float, default=0)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--silent", action="store_true")
    args = parser.parse_args()
    threading.Thread(target=end_with_stdin, daemon=True).start()
    if args.silent:
        serve_silent()
    else:
        import logging
        logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
        serve_ftp(args)


if __name__ == "__main__":
    main()
