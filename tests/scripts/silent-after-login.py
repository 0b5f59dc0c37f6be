#!/usr/bin/env python3
"""A PostgreSQL server that logs a client in and then never answers again, as a server process
stopped right after the login looks from the client's side: a TCP port on the loopback that
passes each connection through to the real server's Unix socket until the server has said that
it is ready for the first query, and from then on passes nothing in either direction while it
keeps the connection open.

Usage: silent-after-login.py SOCKET_PATH PORT_FILE
Writes the port it listens on into PORT_FILE once it listens, and serves until it is ended.
"""
import os
import socket
import struct
import sys
import threading

CANCEL_REQUEST = 80877102
SSL_REQUEST = 80877103
GSSENC_REQUEST = 80877104


def read_exactly(sock, size):
    data = b""
    while len(data) < size:
        chunk = sock.recv(size - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def pass_client(client, server, logged_in):
    """Passes the client's bytes on until the login is over."""
    try:
        while not logged_in.is_set():
            data = client.recv(65536)
            if not data:
                break
            if logged_in.is_set():
                break
            server.sendall(data)
    except OSError:
        pass


def pass_server(client, server, logged_in):
    """Passes the server's messages on up to its first ReadyForQuery, then stops."""
    try:
        while True:
            head = read_exactly(server, 5)
            kind, length = head[:1], struct.unpack("!I", head[1:])[0]
            body = read_exactly(server, length - 4)
            if kind == b"Z":
                logged_in.set()
            client.sendall(head + body)
            if kind == b"Z":
                return
    except (OSError, EOFError):
        logged_in.set()


def serve(client, socket_path):
    server = socket.socket(socket.AF_UNIX)
    server.connect(socket_path)
    # Before its startup message a client may ask for encryption, each time answered with one
    # byte ('N': not offered); a cancel request is passed on whole.
    while True:
        length = struct.unpack("!I", read_exactly(client, 4))[0]
        packet = struct.pack("!I", length) + read_exactly(client, length - 4)
        code = struct.unpack("!I", packet[4:8])[0]
        server.sendall(packet)
        if code == CANCEL_REQUEST:
            return
        if code not in (SSL_REQUEST, GSSENC_REQUEST):
            break
        client.sendall(read_exactly(server, 1))
    logged_in = threading.Event()
    threading.Thread(target=pass_client, args=(client, server, logged_in), daemon=True).start()
    pass_server(client, server, logged_in)
    # Silent from here on: both connections stay open and nothing more is passed.
    threading.Event().wait()


def main():
    socket_path, port_file = sys.argv[1], sys.argv[2]
    listener = socket.socket(socket.AF_INET)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    with open(port_file + ".part", "w") as out:
        out.write(str(listener.getsockname()[1]))
    os.rename(port_file + ".part", port_file)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, socket_path), daemon=True).start()


if __name__ == "__main__":
    main()
