#!/usr/bin/python3
"""FTP server for the tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" once it listens and ends when its standard input closes, so it never
outlives the test that started it. A RETR of a file whose name starts with "stall" gets no
reply, for the transfer time-out. A RETR of a file named with --halt sends its first 3000 bytes
and then nothing more, and one named with --cut sends them and then drops the whole session
without a reply. --end-session-after S ends each session S seconds after
its login, as a server does with an idle client. --silent accepts connections and never greets. With
--tls-cert and --tls-key, TLS is required on the control connection (so no password crosses it
in the clear).
"""
import argparse
import io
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
    from pyftpdlib.handlers import FileProducer, FTPHandler, TLS_FTPHandler
    from pyftpdlib.servers import FTPServer

    base = TLS_FTPHandler if args.tls_cert else FTPHandler
    partial_bytes = 3000

    class Start(io.BytesIO):
        """The first bytes of a file, as the file object of a transfer."""
        def __init__(self, path):
            with open(path, "rb") as whole:
                super().__init__(whole.read(partial_bytes))
            self.name = path

    class Dtp(base.dtp_handler):
        def close_when_done(self):
            if self.cmd_channel.ending != "halt":
                super().close_when_done()

        def close(self):
            if self.cmd_channel.ending == "cut" and not self._closed:
                self._resp = None
                super().close()
                self.cmd_channel.close()
                return
            super().close()

    class Handler(base):
        ending = None

        def ftp_RETR(self, file):
            name = os.path.basename(file)
            if name.startswith("stall"):
                return  # no reply at all
            self.ending = "halt" if name in args.halt else "cut" if name in args.cut else None
            if self.ending and os.path.isfile(file):
                start = Start(file)
                self.push_dtp_data(FileProducer(start, self._current_type), isproducer=True, file=start,
                                   cmd="RETR")
                return file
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
    Handler.dtp_handler = Dtp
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
    parser.add_argument("--halt", action="append", default=[])
    parser.add_argument("--cut", action="append", default=[])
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
