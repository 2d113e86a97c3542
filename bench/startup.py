#!/usr/bin/env python3
"""Start-up of Pombrix against the toolkit's floor, a window showing one label.

usage: startup.py POMBRIX MINIMAL_WINDOW [--runs N (30)] [--settle SECONDS (0.3)]

Starts both programs N times, interleaved, on an Xvfb of its own, and reports for each the
median time from exec to its window being mapped and the median peak resident memory, then
the ratios of Pombrix to the floor.

The map is seen as it happens, not polled for: the script keeps one X connection of its own
with SubstructureNotify selected on the root window and blocks on that socket until the
MapNotify arrives. No helper process (xdotool, xwininfo) runs while a program starts, so the
measurement adds a few microseconds of its own, the same for both programs. The peak resident
memory is ru_maxrss from wait4(), the figure GNU time's %M reports, read without a wrapper
process in between. After the map each program is left to paint for --settle seconds, so its
peak includes the first frame, then ended with SIGTERM.

Standard library only.
"""

import argparse
import os
import select
import socket
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

X_MAP_NOTIFY = 19
X_ATOM_WM_NAME = 39
X_EVENT_MASK = 0x800  # CWEventMask
X_SUBSTRUCTURE_NOTIFY = 0x80000


class XConnection:
    """Just enough of the X11 protocol to hear top-level windows being mapped."""

    def __init__(self, display):

        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{display}")
        self.pending = b""
        # Little-endian, protocol 11.0, no authorisation: the server is ours alone.
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8, deadline=time.monotonic() + 10)
        setup = self._read(struct.unpack_from("<H", head, 6)[0] * 4,
                           deadline=time.monotonic() + 10)
        if head[0] != 1:
            raise RuntimeError("the X server refused the connection")
        vendor_length = struct.unpack_from("<H", setup, 16)[0]
        formats = setup[21]
        first_screen = 32 + (vendor_length + 3) // 4 * 4 + 8 * formats
        self.root = struct.unpack_from("<I", setup, first_screen)[0]
        # ChangeWindowAttributes(root, event-mask): a MapNotify for every child of the root.
        self.sock.sendall(struct.pack("<BxHIII", 2, 4, self.root, X_EVENT_MASK,
                                      X_SUBSTRUCTURE_NOTIFY))

    def _read(self, size, deadline):
        while len(self.pending) < size:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.sock], [], [], left)[0]:
                raise TimeoutError
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError("the X server closed the connection")
            self.pending += chunk
        data, self.pending = self.pending[:size], self.pending[size:]
        return data

    def _next_packet(self, deadline):
        packet = self._read(32, deadline)
        if packet[0] == 0:
            raise RuntimeError(f"X error {packet[1]} on request {packet[10]}")
        if packet[0] == 1:  # a reply may carry more than 32 bytes
            packet += self._read(struct.unpack_from("<I", packet, 4)[0] * 4, deadline)
        return packet

    def drain(self):
        try:
            while True:
                self._next_packet(deadline=time.monotonic())
        except TimeoutError:
            pass

    def wait_for_map(self, timeout):
        """Returns the window of the next top-level MapNotify and the moment it arrived."""
        deadline = time.monotonic() + timeout
        while True:
            packet = self._next_packet(deadline)
            arrived = time.perf_counter()
            override_redirect = packet[12]
            if packet[0] & 0x7F == X_MAP_NOTIFY and not override_redirect:
                return struct.unpack_from("<I", packet, 8)[0], arrived

    def window_name(self, window):
        # GetProperty(window, WM_NAME, any type); events that come first are skipped.
        self.sock.sendall(struct.pack("<BBHIIIII", 20, 0, 6, window, X_ATOM_WM_NAME, 0, 0, 64))
        deadline = time.monotonic() + 5
        while True:
            packet = self._next_packet(deadline)
            if packet[0] == 1:
                unit = packet[1] // 8
                length = struct.unpack_from("<I", packet, 16)[0] * unit
                return packet[32:32 + length].decode("utf-8", "replace")


def start_xvfb():
    """Starts Xvfb on a free display that it picks itself; returns the process and number."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([read_end], [], [], left)[0]:
            server.kill()
            raise RuntimeError("Xvfb did not start")
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb exited at start")
        number += chunk
    os.close(read_end)
    return server, int(number)


class Program:
    def __init__(self, label, path, title):
        self.label, self.path, self.title = label, os.path.abspath(path), title
        self.times, self.peaks = [], []


def measure(program, x, env, settle, log):
    """One start: returns seconds from exec to map and the peak resident set in KiB."""
    x.drain()
    with open(log, "wb") as errors:
        started = time.perf_counter()
        pid = os.posix_spawn(program.path, [program.path], env,
                             file_actions=[(os.POSIX_SPAWN_DUP2, errors.fileno(), 2)])
    try:
        window, mapped = x.wait_for_map(timeout=30)
        name = x.window_name(window)
        if name != program.title:
            raise RuntimeError(f"{program.label}: the first window mapped is '{name}', "
                               f"not '{program.title}'")
        time.sleep(settle)
    except TimeoutError:
        raise RuntimeError(f"{program.label} mapped no window in 30 s; its errors are in {log}")
    finally:
        os.kill(pid, signal.SIGTERM)
        _, status, usage = os.wait4(pid, 0)
    return mapped - started, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("pombrix")
    parser.add_argument("minimal_window")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--settle", type=float, default=0.3)
    args = parser.parse_args()

    ours = Program("pombrix", args.pombrix, "Pombrix")
    floor = Program("one-label window", args.minimal_window, "Minimal")
    server, display = start_xvfb()
    try:
        x = XConnection(display)
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM")}
        env.update(DISPLAY=f":{display}", QT_QPA_PLATFORM="xcb")
        log = os.path.join(tempfile.gettempdir(), f"pombrix-startup-{os.getpid()}.log")
        # One unmeasured start each fills the page cache and the font caches.
        for program in (ours, floor):
            measure(program, x, env, settle=0.1, log=log)
        for run in range(args.runs):
            # Alternate who goes first, so neither always follows the other.
            for program in (ours, floor) if run % 2 == 0 else (floor, ours):
                seconds, peak = measure(program, x, env, args.settle, log)
                program.times.append(seconds)
                program.peaks.append(peak)
    finally:
        server.terminate()
        server.wait()

    time_ratio = statistics.median(ours.times) / statistics.median(floor.times)
    memory_ratio = statistics.median(ours.peaks) / statistics.median(floor.peaks)
    print(f"Start-up on Xvfb :{display}, {args.runs} starts of each, interleaved; medians")
    print(f"  {'':18} {'exec to map':>12} {'peak RSS':>12}")
    for program in (ours, floor):
        print(f"  {program.label:18} {statistics.median(program.times) * 1000:9.1f} ms "
              f"{statistics.median(program.peaks) / 1024:8.1f} MiB")
    print(f"  {'ratio':18} {time_ratio:10.3f}x  {memory_ratio:10.3f}x"
          f"   (goals: at most 1.15x and 1.10x)")
    # Judged as printed: a ratio shown as 1.100x meets a goal of 1.10x.
    print(f"  time {'within' if round(time_ratio, 3) <= 1.15 else 'OVER'} its goal, "
          f"memory {'within' if round(memory_ratio, 3) <= 1.10 else 'OVER'} its goal")
    return 0


if __name__ == "__main__":
    sys.exit(main())
