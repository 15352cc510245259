#!/usr/bin/env python3
"""The Python binding against the built library (found as the platform finds
libraries: LD_LIBRARY_PATH names the build's folder): a round trip of texts
beyond Latin-1 and of long values, the result codes of a missing key and an
unknown command, and the same result codes as the C header and the C#
binding."""
import os
import re
import sys
import tempfile
import unittest

import zelvo

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def header_codes():
    with open(os.path.join(SOURCE, "library", "include", "zelvo.h"), encoding="utf-8") as header:
        return {name: int(number)
                for name, number in re.findall(r"#define ZELVO_(\w+) (\d+)", header.read())
                if name != "OUTPUT_CAPACITY"}


class PythonBindingTest(unittest.TestCase):
    def test_values_cross_whole_or_cut_as_the_library_cuts(self):
        cases = [("é", "é", "é"), ("clef", "𝄞", "𝄞"), ("255", "a" * 255, "a" * 255),
                 ("300", "b" * 300, "b" * 255)]
        for key, value, expected in cases:
            with self.subTest(key=key):
                self.assertEqual(
                    zelvo.command("ADDDATA", f'datakey="{key}",datastring="{value}"'),
                    (zelvo.Result.OK, ""))
                self.assertEqual(zelvo.command("GETDATA", f'datakey="{key}"'),
                                 (zelvo.Result.OK, expected))

    def test_failures_answer_their_codes(self):
        self.assertEqual(zelvo.command("GETDATA", 'datakey="none"'),
                         (zelvo.Result.ITEM_NOT_FOUND, ""))
        result, _ = zelvo.command("NOSUCH")
        self.assertIs(result, zelvo.Result.UNKNOWN_COMMAND)

    def test_result_codes_are_the_headers(self):
        self.assertEqual({member.name: member.value for member in zelvo.Result}, header_codes())
        with open(os.path.join(SOURCE, "bindings", "csharp", "Zelvo.cs"), encoding="utf-8") as cs:
            csharp = {re.sub(r"(?<!^)([A-Z])", r"_\1", name).upper(): int(number)
                      for name, number in re.findall(r"public const int (\w+) = (\d+);", cs.read())
                      if name != "OutputCapacity"}
        self.assertEqual(csharp, header_codes())


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as data:
        os.environ["ZELVO_COMMON_APPDATA"] = data
        result = unittest.main(exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
