"""A data folder of its own for a benchmark of the zelvo program, holding a
data store of COUNT entries, each with one value of 90 characters (about
4.3 MB at 20,000 entries)."""
import json
import os
import subprocess
import tempfile


def folder_with_store(zelvo, count):
    """The base folder and the environment that points zelvo at it."""
    base = tempfile.mkdtemp()
    env = dict(os.environ, ZELVO_COMMON_APPDATA=base)
    env.pop("XDG_RUNTIME_DIR", None)
    document = {"format": "zelvo-export", "version": 1,
                "data": [{"key": f"KEY{i}", "values": ["v" * 90]} for i in range(count)]}
    subprocess.run([zelvo, "import", "--replace", "--data", "-"], env=env, check=True,
                   input=json.dumps(document).encode())
    return base, env
