#!/usr/bin/env python3
"""The Python binding against the built library (found as the platform finds
libraries: LD_LIBRARY_PATH names the build's folder): texts through the typed
calls exactly, what the parameter text cannot carry refused, answers that
filled the buffer flagged, the library found by its runtime name alone, and
the same result codes as the C header and the C# binding."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import zelvo

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# Texts that a parameter string built by hand would break, and how the
# typed calls take them: stored exactly, or refused with ValueError.
INJECTION = [
    ("a double quote", 'say "hi"', ValueError),
    ("a value ending its quotes", 'report",datakey="Licence', ValueError),
    ("a NUL", "recent\0junk", ValueError),
    ("a comma", "a,b", None),
    ("an equals sign", "a=b", None),
    ("255 characters", "x" * 255, None),
    ("300 characters", "y" * 300, None),
    ("é", "é", None),
    ("𝄞", "𝄞", None),
]


def header_codes():
    with open(os.path.join(SOURCE, "library", "include", "zelvo.h"), encoding="utf-8") as header:
        return {name: int(number)
                for name, number in re.findall(r"#define ZELVO_(\w+) (\d+)", header.read())
                if name != "OUTPUT_CAPACITY"}


class PythonBindingTest(unittest.TestCase):
    def test_typed_calls_store_exactly_or_refuse(self):
        for what, text, refused in INJECTION:
            with self.subTest(what):
                if refused:
                    with self.assertRaises(refused):
                        zelvo.add_data("key", text)
                    with self.assertRaises(refused):
                        zelvo.add_data(text, "value")
                    with self.assertRaises(refused):
                        zelvo.update_user(firstname=text)
                    continue
                zelvo.add_data(text, text)
                if len(text) < 255:
                    self.assertEqual(zelvo.get_data(text), text)
                else:
                    with self.assertRaises(zelvo.AnswerTruncated) as cut:
                        zelvo.get_data(text)
                    self.assertEqual(cut.exception.answer, text[:255])
                zelvo.delete_data(text, text)
                with self.assertRaises(zelvo.ZelvoError) as caught:
                    zelvo.get_data(text)
                self.assertEqual(caught.exception.code, zelvo.Result.ITEM_NOT_FOUND)
                if len(text) < 255:
                    zelvo.update_user(firstname=text)
                    self.assertEqual(zelvo.get_value("firstname"), text)
        # Nothing but the one key was ever written: no smuggled parameter.
        self.assertEqual(zelvo.command("GETDATA", 'datakey="Licence"')[0],
                         zelvo.Result.ITEM_NOT_FOUND)
        # The raw call refuses a NUL too, which would drop what follows it.
        with self.assertRaises(ValueError):
            zelvo.command("GETDATA", 'datakey="recent"\0junk')

    def test_an_answer_that_filled_the_buffer_is_flagged(self):
        for length, truncated in ((254, False), (255, True), (300, True)):
            with self.subTest(length=length):
                key = f"long{length}"
                zelvo.add_data(key, "b" * length)
                result, answer = zelvo.command("GETDATA", f'datakey="{key}"')
                self.assertEqual((result, answer), (zelvo.Result.OK, "b" * min(length, 255)))
                self.assertIs(answer.truncated, truncated)
                if truncated:
                    with self.assertRaises(zelvo.AnswerTruncated) as caught:
                        zelvo.get_data(key)
                    self.assertEqual(caught.exception.answer, "b" * 255)
                else:
                    self.assertEqual(zelvo.get_data(key), "b" * length)

    def test_profile_calls(self):
        zelvo.update_user(firstname="Ann", country_id=81, optin=True, member_id="M-1")
        self.assertEqual(zelvo.get_value("country_id"), "81")
        self.assertEqual(zelvo.get_value("member_id"), "M-1")
        with self.assertRaises(TypeError):
            zelvo.update_user(nickname="x")
        with self.assertRaises(ValueError):
            zelvo.get_value("nickname")
        zelvo.delete_user()
        zelvo.rebuild()

    def test_failures_answer_their_codes(self):
        self.assertEqual(zelvo.command("GETDATA", 'datakey="none"'),
                         (zelvo.Result.ITEM_NOT_FOUND, ""))
        result, _ = zelvo.command("NOSUCH")
        self.assertIs(result, zelvo.Result.UNKNOWN_COMMAND)
        error = zelvo.ZelvoError(zelvo.Result.ITEM_NOT_FOUND, "GETDATA failed")
        self.assertEqual(str(error), "GETDATA failed (result 32)")

    def test_result_codes_are_the_headers(self):
        self.assertEqual({member.name: member.value for member in zelvo.Result}, header_codes())
        with open(os.path.join(SOURCE, "bindings", "csharp", "Zelvo.cs"), encoding="utf-8") as cs:
            csharp = {re.sub(r"(?<!^)([A-Z])", r"_\1", name).upper(): int(number)
                      for name, number in re.findall(r"^\s+(\w+) = (\d+),?$", cs.read(), re.M)
                      if name != "OutputCapacity"}
        self.assertEqual(csharp, header_codes())

    def test_versions_are_the_projects(self):
        version = os.environ["ZELVO_PROJECT_VERSION"]
        self.assertEqual(zelvo.__version__, version)
        with open(os.path.join(SOURCE, "bindings", "csharp", "Zelvo.Net.csproj"),
                  encoding="utf-8") as project:
            self.assertIn(f"<Version>{version}</Version>", project.read())

    def test_where_the_library_is_looked_for(self):
        linux = zelvo.library_candidates("linux", {"ZELVO_LIBRARY": "/opt/x/libzelvo.so.5"})
        self.assertEqual(linux[0], "/opt/x/libzelvo.so.5")
        self.assertEqual(linux[-1], "libzelvo.so.5")
        # On Windows only the folder the setup recorded: never a bare name,
        # which would search the current folder.
        self.assertEqual(zelvo.library_candidates("win32", {}, lambda: r"C:\Zelvo"),
                         [os.path.join(r"C:\Zelvo", "Zelvo.dll")])
        self.assertEqual(zelvo.library_candidates("win32", {}, lambda: None), [])

    def test_the_runtime_library_alone_is_found(self):
        with tempfile.TemporaryDirectory() as folder:
            runtime = os.path.join(folder, "lib")
            os.mkdir(runtime)
            built = os.path.join(os.environ["LD_LIBRARY_PATH"].split(":")[0], "libzelvo.so.5")
            shutil.copy(built, os.path.join(runtime, "libzelvo.so.5"))
            program = ('import zelvo; zelvo.add_data("k", "v"); print(zelvo.get_data("k"))')
            environment = dict(os.environ, LD_LIBRARY_PATH=runtime, ZELVO_COMMON_APPDATA=folder)
            found = subprocess.run([sys.executable, "-c", program], env=environment,
                                   capture_output=True, text=True, check=False)
            self.assertEqual((found.returncode, found.stdout), (0, "v\n"), found.stderr)
            # A library that cannot be had is told with every place tried.
            environment.update(LD_LIBRARY_PATH=folder, ZELVO_LIBRARY=folder + "/none.so")
            missing = subprocess.run([sys.executable, "-c", program], env=environment,
                                     capture_output=True, text=True, check=False)
            if zelvo.ctypes.util.find_library("zelvo") is None:
                self.assertNotEqual(missing.returncode, 0)
                self.assertIn("none.so", missing.stderr)
                self.assertIn("libzelvo.so.5", missing.stderr)


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as data:
        os.environ["ZELVO_COMMON_APPDATA"] = data
        result = unittest.main(exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
