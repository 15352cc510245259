#!/usr/bin/env python3
"""Adding many values at once: `zelvo add --from -` of 2,000 values into a
store of 20,000 entries (one save) against the same 2,000 values as
ADDDATA lines of `zelvo -` (a save each). Each runs on a copy of the same
store; the add is the least of 3 runs, the batch runs once.

usage: bulk_add.py ZELVO_PROGRAM
"""
import os
import shutil
import subprocess
import sys
import time

from store_folder import folder_with_store

STORED = 20000
ADDED = 2000


def timed(zelvo, arguments, text, env):
    start = time.monotonic()
    subprocess.run([zelvo, *arguments], env=env, check=True, input=text.encode(),
                   stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    zelvo = sys.argv[1]
    base, env = folder_with_store(zelvo, STORED)
    store = os.path.join(base, "Orvane Systems", "Zelvo", "data.zd2")
    pristine = store + ".bench"
    shutil.copyfile(store, pristine)
    values = [f"value-{i}" for i in range(ADDED)]

    adds = []
    for _ in range(3):
        shutil.copyfile(pristine, store)
        adds.append(timed(zelvo, ["add", "--from", "-", "BULK"], "\n".join(values) + "\n", env))
    shutil.copyfile(pristine, store)
    lines = "".join(f'ADDDATA,datakey="BULK",datastring="{value}"\n' for value in values)
    batch = timed(zelvo, ["-"], lines, env)
    shutil.rmtree(base)

    print(f"{ADDED} values into {STORED} entries: add --from - {min(adds) * 1000:.0f} ms "
          f"(one save), zelvo - {batch * 1000:.0f} ms ({ADDED} saves): "
          f"x{batch / min(adds):.0f}")


if __name__ == "__main__":
    main()
