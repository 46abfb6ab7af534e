#!/usr/bin/env python3
"""Types keys on an X display as a keyboard does, for the tests that run under Wine.

A key pressed through SendInput never reaches the X server, so the server's keymap still has
it up; whenever Wine hears that keymap again (a window entered or focused), it lets go of
every key the server does not hold, and a modifier held by a test is lost halfway through
its chord. A key pressed here is held by the X server as a person's key is.

    x-typist.py PORT_FILE

listens on a free loopback port and writes "PORT TOKEN" to PORT_FILE (readable by its owner
only). Each connection sends a command per line, each answered once the X server has taken
it. The first line must be "hello TOKEN", so that only a program given the
token types on the display; a connection that starts otherwise is closed.

    hello TOKEN | down KEYSYM | up KEYSYM   ->  ok | error TEXT
    focus                                   ->  ok WINDOW (the X window with the focus)

KEYSYM is an X keysym name (Shift_L, F10, space, a). It ends when its display does.
"""

import ctypes
import ctypes.util
import os
import secrets
import select
import socket
import sys
import threading


def load(name):
    path = ctypes.util.find_library(name) or f"lib{name}.so.6"
    return ctypes.CDLL(path)


def main():
    if len(sys.argv) != 2:
        print("usage: x-typist.py PORT_FILE", file=sys.stderr)
        return 2
    x11 = load("X11")
    xtst = load("Xtst")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

    display = x11.XOpenDisplay(None)
    if not display:
        print(f"x-typist: cannot open display {os.environ.get('DISPLAY', '')!r}", file=sys.stderr)
        return 1

    # One connection to the display for every client: Xlib is used under this lock only.
    x_lock = threading.Lock()

    def key(name, down):
        with x_lock:
            keysym = x11.XStringToKeysym(name.encode())
            keycode = x11.XKeysymToKeycode(display, keysym) if keysym else 0
            if keycode == 0:
                return f"error no key for {name}"
            xtst.XTestFakeKeyEvent(display, keycode, 1 if down else 0, 0)
            # Answered only once the server has the event, so the caller may count on it.
            x11.XSync(display, 0)
            return "ok"

    def focus():
        with x_lock:
            window = ctypes.c_ulong(0)
            revert = ctypes.c_int(0)
            x11.XGetInputFocus(display, ctypes.byref(window), ctypes.byref(revert))
            return f"ok {window.value}"

    def serve(connection):
        with connection, connection.makefile("rw", encoding="ascii", newline="\n") as stream:
            try:
                if not secrets.compare_digest(stream.readline().strip(), f"hello {token}"):
                    return
                stream.write("ok\n")
                stream.flush()
                for line in stream:
                    words = line.split()
                    if len(words) == 2 and words[0] in ("down", "up"):
                        answer = key(words[1], words[0] == "down")
                    elif words == ["focus"]:
                        answer = focus()
                    else:
                        answer = f"error unknown command {line.strip()!r}"
                    stream.write(answer + "\n")
                    stream.flush()
            except (OSError, UnicodeDecodeError):
                return

    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(4)
    token = secrets.token_hex(16)
    # Written whole under another name first, so a reader never finds half a line.
    temporary = sys.argv[1] + ".part"
    descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with open(descriptor, "w", encoding="ascii") as port_file:
        port_file.write(f"{server.getsockname()[1]} {token}\n")
    os.replace(temporary, sys.argv[1])

    x_connection = x11.XConnectionNumber(display)
    # Looked at without taking anything from Xlib's stream: an end of it is a display gone.
    x_socket = socket.socket(fileno=os.dup(x_connection))
    x_socket.setblocking(False)
    event = ctypes.create_string_buffer(256)
    while True:
        ready, _, _ = select.select([server, x_connection], [], [])
        if x_connection in ready:
            with x_lock:
                try:
                    if not x_socket.recv(1, socket.MSG_PEEK):
                        return 0
                except BlockingIOError:
                    pass  # a client's XSync read it first
                while x11.XPending(display):
                    x11.XNextEvent(display, event)
        if server in ready:
            connection, _ = server.accept()
            threading.Thread(target=serve, args=(connection,), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
