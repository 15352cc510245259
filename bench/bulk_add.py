#!/usr/bin/env python3
"""Adding many values at once: `zelvo add --from -` of 2,000 values into a
store of 20,000 entries (one save) against the same 2,000 values as
ADDDATA lines of `zelvo -` (a save each). Each runs on a copy of the same
store; the add is the least of 3 runs, the batch runs once.

usage: bulk_add.py ZELVO_PROGRAM
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

STORED = 20000
ADDED = 2000


def timed(zelvo, arguments, text, env):
    start = time.monotonic()
    subprocess.run([zelvo, *arguments], env=env, check=True, input=text.encode(),
                   stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    zelvo = sys.argv[1]
    base = tempfile.mkdtemp()
    env = dict(os.environ, ZELVO_COMMON_APPDATA=base)
    env.pop("XDG_RUNTIME_DIR", None)
    document = {"format": "zelvo-export", "version": 1,
                "data": [{"key": f"KEY{i}", "values": ["v" * 90]} for i in range(STORED)]}
    subprocess.run([zelvo, "import", "--replace", "--data", "-"], env=env, check=True,
                   input=json.dumps(document).encode())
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
