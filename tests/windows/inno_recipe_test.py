#!/usr/bin/env python3
"""The Inno Setup recipe of the SDK's README against the NSIS kit: the same
files to the same folders with the counting and replacing flags, the same
registry values, the library called cdecl; and the recipe well formed as an
Inno Setup script (sections, parameter lines, quotes, the Pascal blocks).

usage: inno_recipe_test.py SOURCE_FOLDER
"""
import os
import re
import sys
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else "."
FOLDER = {"32": "{commoncf32}", "64": "{commoncf64}"}
FLAGS = {"sharedfile", "uninsnosharedfileprompt", "restartreplace", "uninsrestartdelete"}
PARAMETERS = {
    "Setup": None,
    "Files": {"Source", "DestDir", "DestName", "Flags", "Check"},
    "Registry": {"Root", "Subkey", "ValueType", "ValueName", "ValueData", "Flags", "Check"},
    "Run": {"Filename", "Parameters", "Flags", "Check"},
}


def read(*path):
    with open(os.path.join(SOURCE, *path), encoding="utf-8") as file:
        return file.read()


def kit():
    """The kit's files (view, name), its defines, and the registry values it
    writes (key, name, data), with the defines expanded."""
    text = read("packaging", "windows", "zelvo.nsh")
    defines = dict(re.findall(r'^!define (ZELVO_\w+) "([^"]*)"', text, re.M))

    def expand(value):
        for _ in range(4):
            value = re.sub(r"\$\{(ZELVO_\w+)\}", lambda m: defines.get(m.group(1), m.group(0)),
                           value)
        return value

    files = re.findall(r'!insertmacro \$\{ACTION\} "\$\{ZELVO_FOLDER\d+\}" x\d+ (\d+) (\S+)', text)
    values = []
    for match in re.finditer(r'WriteRegStr HKLM "([^"]+)" "([^"]*)" (\'[^\']*\'|"[^"]*")', text):
        values.append((expand(match.group(1)), match.group(2), expand(match.group(3)[1:-1])))
    return files, values


def common_files(data):
    """The kit's $COMMONFILES32/64 as Inno's constants."""
    return data.replace("$COMMONFILES32", "{commoncf32}").replace("$COMMONFILES64",
                                                                     "{commoncf64}")


def recipe():
    text = read("packaging", "windows", "sdk-README.txt")
    start = text.index("; --- recipe\n")
    return text[start:text.index("; --- end", start)].splitlines()[1:]


def parameter_line(line):
    """Name: value pairs of one line, values unquoted (a doubled quote is a
    quote); raises ValueError for anything else."""
    pairs = {}
    at = 0
    while at < len(line):
        match = re.compile(r'\s*(\w+):\s*').match(line, at)
        if not match:
            raise ValueError(f"no parameter name at {line[at:]!r}")
        at = match.end()
        if line.startswith('"', at):
            end = at + 1
            while True:
                end = line.find('"', end)
                if end < 0:
                    raise ValueError(f"a quote left open in {line!r}")
                if line.startswith('""', end):
                    end += 2
                    continue
                break
            value = line[at + 1:end].replace('""', '"')
            at = end + 1
        else:
            end = line.find(";", at)
            end = len(line) if end < 0 else end
            value = line[at:end].strip()
            at = end
        pairs[match.group(1)] = value
        rest = re.compile(r"\s*(;\s*)?").match(line, at)
        at = rest.end()
    return pairs


def sections():
    """Each section's parameter lines (dicts), and the [Code] lines."""
    found = {}
    name = None
    for line in recipe():
        header = re.fullmatch(r"\[(\w+)\]", line.strip())
        if header:
            name = header.group(1)
            found[name] = []
        elif line.strip() and not line.startswith(";") and name is not None:
            found[name].append(line)
    return found


class InnoRecipeTest(unittest.TestCase):
    def setUp(self):
        self.sections = sections()

    def test_well_formed(self):
        self.assertEqual(set(self.sections), {"Setup", "Files", "Registry", "Run", "Code"})
        for name, known in PARAMETERS.items():
            for line in self.sections[name]:
                with self.subTest(line=line):
                    if known is None:
                        self.assertRegex(line, r"^\w+=\S+$")
                        continue
                    self.assertLessEqual(set(parameter_line(line)), known)
        code = "\n".join(self.sections["Code"])
        code = re.sub(r"//.*", "", code)
        code = re.sub(r"'[^']*'", "''", code)
        self.assertNotIn("'", code.replace("''", ""))
        blocks = len(re.findall(r"\bbegin\b", code))
        self.assertEqual(blocks, len(re.findall(r"\bend\b", code)))
        self.assertEqual(code.count("("), code.count(")"))

    def test_files_are_the_kits_with_its_counting(self):
        files, _ = kit()
        installed = [parameter_line(line) for line in self.sections["Files"]]
        copied = [entry for entry in installed if "dontcopy" not in entry["Flags"].split()]
        self.assertEqual(len(copied), len(files))
        for view, name in files:
            with self.subTest(file=name, view=view):
                arch = "x86" if view == "32" else "x64"
                entry = next(e for e in copied if e["Source"] == f"redist\\{arch}\\{name}")
                self.assertEqual(entry["DestDir"], FOLDER[view] + "\\Orvane Systems\\Zelvo")
                flags = set(entry["Flags"].split())
                self.assertLessEqual(FLAGS | {view + "bit"}, flags)
                self.assertNotIn("ignoreversion", flags)
                if view == "64":
                    self.assertEqual(entry.get("Check"), "IsWin64")

    def test_registry_values_are_the_kits(self):
        _, values = kit()
        written = [parameter_line(line) for line in self.sections["Registry"]]
        recipe_values = {(e["Subkey"], e["ValueName"], e["ValueData"]) for e in written}
        for key, name, data in values:
            with self.subTest(key=key, name=name):
                data = common_files(data)
                if name == "InstallDir":
                    continue
                self.assertIn((key, name, data), recipe_values)
        folders = {e["Root"]: e["ValueData"] for e in written if e["ValueName"] == "InstallDir"}
        install_key = {(k, n) for k, n, _ in values if n == "InstallDir"}
        self.assertEqual(install_key, {("Software\\Orvane Systems\\Zelvo", "InstallDir")})
        self.assertEqual(folders, {"HKLM32": "{commoncf32}\\Orvane Systems\\Zelvo",
                                   "HKLM64": "{commoncf64}\\Orvane Systems\\Zelvo"})

    def test_the_library_is_called_cdecl(self):
        code = "\n".join(self.sections["Code"])
        externals = re.findall(r"external '([^']*)'", code)
        self.assertTrue(externals)
        for external in externals:
            self.assertRegex(external, r"^ZelvoCommandW@.*Zelvo\.dll cdecl\b")


if __name__ == "__main__":
    unittest.main()
