#!/usr/bin/env python3
"""The CPU that `zelvo watch` takes while idle and while another user floods
the data folder with files of other names, and its delay from a change of
the store to its line (median and worst of 100 changes).

usage: watch_flood.py ZELVO_PROGRAM
"""
import os
import statistics
import subprocess
import sys
import time

from store_folder import folder_with_store


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    zelvo = sys.argv[1]
    # A store of about 4.3 MB.
    base, env = folder_with_store(zelvo, 20000)
    folder = os.path.join(base, "Orvane Systems", "Zelvo")
    watch = subprocess.Popen([zelvo, "watch"], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    time.sleep(1)
    for name, flood in (("idle", False), ("flood of other names", True)):
        start_cpu, start, files = cpu_seconds(watch.pid), time.monotonic(), 0
        while time.monotonic() - start < 5:
            if flood:
                junk = os.path.join(folder, "junk")
                open(junk, "w").close()
                os.unlink(junk)
                files += 1
            else:
                time.sleep(0.1)
        used = cpu_seconds(watch.pid) - start_cpu
        elapsed = time.monotonic() - start
        print(f"watch, {name} ({files} files): {100 * used / elapsed:.1f} % of one core")
    delays = []
    for i in range(100):
        start = time.monotonic()
        subprocess.run([zelvo, "ADDDATA", f'datakey="NEW{i}",datastring="x"'], env=env,
                       check=True, stdout=subprocess.DEVNULL)
        while True:
            line = watch.stdout.readline()
            if f"NEW{i}" in line:
                break
        delays.append(1000 * (time.monotonic() - start))
    print(f"watch, delay from a change to its line: median {statistics.median(delays):.0f} ms, "
          f"worst {max(delays):.0f} ms (the command's own run included)")
    watch.terminate()
    watch.wait()
    subprocess.run(["rm", "-rf", base], check=True)


if __name__ == "__main__":
    main()
