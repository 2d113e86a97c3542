#!/usr/bin/env python3
"""Start-up of the Windows program under Wine against a minimal Win32 window with one label,
built the same way.

usage: startup.py POMBRIX.exe MINIMAL_WINDOW.exe [--runs N (20)] [--settle SECONDS (0.2)]

Runs in scripts/wine-session, which gives it the X display, the Wine prefix and a persistent
wineserver, so no start pays for Wine's own. Both programs start --runs times each, interleaved;
for each start the time from launching `wine` to the map of the window's top-level X window
and to the end of its first frame (the first moment every pixel of it has been drawn, seen
through the X DAMAGE extension, as bench/startup.py sees it), and the peak resident memory of
the process, which runs the Windows program itself (ru_maxrss from wait4()). Medians and
ratios; standard library only.
"""

import argparse
import importlib.util
import os
import signal
import statistics
import subprocess
import time

# The X connection that hears windows being mapped and drawn, shared with bench/startup.py.
_spec = importlib.util.spec_from_file_location(
    "startup", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "startup.py"))
startup = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(startup)


def measure(path, x, settle):
    """One start: seconds from launch to the map and to the first frame, and the peak RSS."""
    x.sync()
    started = time.perf_counter()
    process = subprocess.Popen(["wine", path], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        # A window manager may frame the window: the frame is what maps on the root.
        window, mapped = x.wait_for_map(deadline)
        framed = x.wait_for_frame(x.window_area(window), deadline)
        time.sleep(settle)
    except TimeoutError:
        raise RuntimeError(f"{path} showed no window in 30 s")
    finally:
        process.send_signal(signal.SIGTERM)
        _, _, usage = os.wait4(process.pid, 0)
    x.wait_for_destroy(window, deadline=time.monotonic() + 10)
    x.sync()
    return mapped - started, framed - started, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pombrix")
    parser.add_argument("minimal")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--settle", type=float, default=0.2)
    args = parser.parse_args()

    display = os.environ["DISPLAY"].lstrip(":").split(".")[0]
    x = startup.XConnection(display)
    programs = {"Pombrix": args.pombrix, "one-label window": args.minimal}
    figures = {label: [] for label in programs}
    # One start each first, unmeasured: the page cache and Wine's own caches.
    for path in programs.values():
        measure(path, x, settle=0.1)
    for run in range(args.runs):
        order = list(programs.items())
        for label, path in order[run % 2:] + order[:run % 2]:
            figures[label].append(measure(path, x, args.settle))

    median = statistics.median
    print(f"Start-up under Wine ({args.runs} starts each, interleaved; medians)")
    print(f"  {'':27} {'to map':>9} {'to 1st frame':>13} {'peak RSS':>11}")
    summary = {}
    for label, runs in figures.items():
        summary[label] = [median(values) for values in zip(*runs)]
        to_map, to_frame, peak = summary[label]
        print(f"  {label:27} {to_map * 1000:6.1f} ms {to_frame * 1000:10.1f} ms "
              f"{peak / 1024:7.1f} MiB")
    ours, floor = summary["Pombrix"], summary["one-label window"]
    print(f"  {'Pombrix / one-label window':27} {ours[0] / floor[0]:8.3f}x "
          f"{ours[1] / floor[1]:12.3f}x {ours[2] / floor[2]:10.3f}x")


if __name__ == "__main__":
    main()
