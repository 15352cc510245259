"""Zelvo for Python: the shared user profile and application data store.

One text command at a time through the Zelvo library (libzelvo.so.5 on
Linux, Zelvo.dll on Windows), found the way the platform finds libraries:

    import zelvo

    result, answer = zelvo.command("ADDDATA", 'datakey="Recent",datastring="a.prj"')
    result, answer = zelvo.command("GETDATA", 'datakey="recent"')
    if result == zelvo.Result.OK:
        print(answer)                      # a.prj

Texts cross as UTF-16 on every platform (ctypes.c_wchar_p is UTF-32 on
Linux, which the library would not understand). An answer holds at most 255
UTF-16 units, as the library cuts it.
"""

import ctypes
import enum
import sys
import threading

__all__ = ["OUTPUT_CAPACITY", "Result", "command"]

# The answer buffer, in UTF-16 units, its terminator included.
OUTPUT_CAPACITY = 256


class Result(enum.IntEnum):
    """The library's result codes. A window command (LINK, INFODISPLAY,
    DEBUGDISPLAY) answers the desktop tool's exit code, which may be any
    number: command() then gives a plain int."""

    OK = 0
    CRYPTO_UNAVAILABLE = 17
    WRITE_FAILED = 19
    OPEN_FAILED = 20
    READ_FAILED = 21
    BAD_DATA = 22
    BAD_FILE_MODE = 23
    OUT_OF_MEMORY = 24
    BAD_CHECKSUM = 25
    UNKNOWN_ERROR = 26
    INVALID_PARAMETERS = 28
    ITEM_NOT_FOUND = 32
    UNKNOWN_COMMAND = 37
    OFFLINE = 42
    TOOL_START_FAILED = 43
    TOOL_ACCESS_DENIED = 44
    TOOL_NOT_FOUND = 45
    MISSING_DATA_KEY = 47
    MISSING_DATA_STRING = 48


_LIBRARY_NAME = "Zelvo.dll" if sys.platform == "win32" else "libzelvo.so.5"
# UTF-16 in the machine's byte order, as the library takes it.
_UTF16 = "utf-16-le" if sys.byteorder == "little" else "utf-16-be"
_entry = None
_entry_lock = threading.Lock()


def _command_entry():
    """ZelvoCommandW, from the library loaded on first use."""
    global _entry
    with _entry_lock:
        if _entry is None:
            # cdecl on Windows as well: ctypes.CDLL, never WinDLL.
            library = ctypes.CDLL(_LIBRARY_NAME)
            entry = library.ZelvoCommandW
            entry.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_void_p]
            entry.restype = ctypes.c_int32
            _entry = entry
        return _entry


def _utf16(text):
    """text as zero-terminated UTF-16 in the machine's byte order; lone
    surrogates pass as they are."""
    return text.encode(_UTF16, "surrogatepass") + b"\0\0"


def command(word, parameters=""):
    """Runs one command: word (ADDDATA, GETDATA, GETVALUE, ...) with its
    parameter string of name="value" pairs separated by commas. Returns the
    result code (a Result where it is one) and the answer (empty for most
    commands)."""
    output = (ctypes.c_uint16 * OUTPUT_CAPACITY)()
    code = _command_entry()(_utf16(word), _utf16(parameters), output)
    units = list(output)
    length = units.index(0) if 0 in units else OUTPUT_CAPACITY
    answer = bytes(memoryview(output).cast("B")[: 2 * length]).decode(_UTF16, "surrogatepass")
    try:
        return Result(code), answer
    except ValueError:
        return code, answer
