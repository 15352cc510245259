"""Zelvo for Python: the shared user profile and application data store.

Typed calls build the library's parameter text themselves and raise
ZelvoError when a command fails:

    import zelvo

    zelvo.add_data("Recent", "a.prj")
    zelvo.get_data("recent")                   # 'a.prj'
    zelvo.update_user(firstname="Ann", optin=True)
    zelvo.get_value("firstname")               # 'Ann'

command() runs any command with a parameter text of the caller's, and
returns the result and the answer instead of raising:

    result, answer = zelvo.command("GETDATA", 'datakey="recent"')

The parameter text quotes each value in double quotes, so a value can hold
any character (commas, equals signs) but a double quote or NUL: the typed
calls refuse those with ValueError, never letting a value end its quotes
and smuggle in another parameter. An answer holds at most 255 UTF-16 units;
one that filled them is flagged (Answer.truncated), and the typed calls that
return an answer raise AnswerTruncated rather than return part of it.

The library is libzelvo.so.5 on Linux (ZELVO_LIBRARY may name another file;
else the name the system's linker cache gives, then the runtime name), and
Zelvo.dll on Windows, loaded by its full path from the folder its setup
records (HKLM\\Software\\Orvane Systems\\Zelvo, InstallDir), never from the
current folder. Texts cross as UTF-16 on every platform (ctypes.c_wchar_p is
UTF-32 on Linux, which the library would not understand).
"""

from __future__ import annotations

import ctypes
import ctypes.util
import enum
import os
import sys
import threading
from typing import Callable, Optional, Union

__all__ = [
    "OUTPUT_CAPACITY", "Answer", "AnswerTruncated", "Result", "ZelvoError", "__version__",
    "add_data", "command", "delete_data", "delete_user", "get_data", "get_value",
    "library_candidates", "rebuild", "update_user",
]

__version__ = "5.7.1"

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


class Answer(str):
    """A command's answer; truncated when it filled the library's buffer
    (255 UTF-16 units), so that more may have been cut off."""

    truncated: bool

    def __new__(cls, text: str, truncated: bool = False) -> "Answer":
        answer = super().__new__(cls, text)
        answer.truncated = truncated
        return answer


class ZelvoError(Exception):
    """A command that failed: its result code and a text saying what failed."""

    def __init__(self, code: int, text: str) -> None:
        super().__init__(code, text)
        self.code = code
        self.text = text

    def __str__(self) -> str:
        return f"{self.text} (result {int(self.code)})"


class AnswerTruncated(ZelvoError):
    """A command succeeded, but its answer filled the buffer: what came back
    (`answer`) may be only the start of it."""

    def __init__(self, word: str, answer: Answer) -> None:
        super().__init__(Result.OK, f"{word} answered more than {OUTPUT_CAPACITY - 1} "
                                    "UTF-16 units; the answer was cut")
        self.answer = answer


_LINUX_RUNTIME_NAME = "libzelvo.so.5"
_WINDOWS_KEY = r"Software\Orvane Systems\Zelvo"
# LoadLibraryExW: the folder of the DLL itself, then the system's and those
# added by add_dll_directory; never the current folder or PATH.
_LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR = 0x00000100
_LOAD_LIBRARY_SEARCH_DEFAULT_DIRS = 0x00001000
# UTF-16 in the machine's byte order, as the library takes it.
_UTF16 = "utf-16-le" if sys.byteorder == "little" else "utf-16-be"
_entry: Optional[Callable[..., int]] = None
_entry_lock = threading.Lock()


def _windows_install_dir() -> Optional[str]:
    """The folder the setup recorded, in this interpreter's registry view."""
    import winreg  # pylint: disable=import-outside-toplevel

    try:
        with winreg.OpenKey(winreg.HKEY_LOCAL_MACHINE, _WINDOWS_KEY) as key:
            folder, kind = winreg.QueryValueEx(key, "InstallDir")
    except OSError:
        return None
    return folder if kind in (winreg.REG_SZ, winreg.REG_EXPAND_SZ) and folder else None


def library_candidates(platform: str = sys.platform,
                       environment: Optional[dict] = None,
                       install_dir: Optional[Callable[[], Optional[str]]] = None) -> list[str]:
    """Where the library is looked for, in order: ZELVO_LIBRARY, then on
    Windows the recorded folder's Zelvo.dll, on Linux the name the linker
    cache gives and the runtime name."""
    environment = os.environ if environment is None else environment
    candidates = []
    if environment.get("ZELVO_LIBRARY"):
        candidates.append(environment["ZELVO_LIBRARY"])
    if platform == "win32":
        folder = (install_dir or _windows_install_dir)()
        if folder:
            candidates.append(os.path.join(folder, "Zelvo.dll"))
    else:
        found = ctypes.util.find_library("zelvo")
        for name in (found, _LINUX_RUNTIME_NAME):
            if name and name not in candidates:
                candidates.append(name)
    return candidates


def _load_library() -> ctypes.CDLL:
    tried = []
    for candidate in library_candidates():
        try:
            # cdecl on Windows as well: ctypes.CDLL, never WinDLL.
            if sys.platform == "win32":
                return ctypes.CDLL(candidate, winmode=_LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR
                                   | _LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)
            return ctypes.CDLL(candidate)
        except OSError as error:
            tried.append(f"{candidate} ({error})")
    where = "; ".join(tried) if tried else (
        "nothing: no ZELVO_LIBRARY, and no InstallDir under HKLM\\" + _WINDOWS_KEY)
    raise OSError(f"the Zelvo library could not be loaded; tried {where}")


def _command_entry() -> Callable[..., int]:
    """ZelvoCommandW, from the library loaded on first use."""
    global _entry  # pylint: disable=global-statement
    with _entry_lock:
        if _entry is None:
            entry = _load_library().ZelvoCommandW
            entry.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_void_p]
            entry.restype = ctypes.c_int32
            _entry = entry
        return _entry


def _utf16(text: str) -> bytes:
    """text as zero-terminated UTF-16 in the machine's byte order; lone
    surrogates pass as they are."""
    return text.encode(_UTF16, "surrogatepass") + b"\0\0"


def command(word: str, parameters: str = "") -> tuple[Union[Result, int], Answer]:
    """Runs one command: word (ADDDATA, GETDATA, GETVALUE, ...) with its
    parameter string of name="value" pairs separated by commas. Returns the
    result code (a Result where it is one) and the answer (empty for most
    commands). Raises ValueError for a NUL in either, which would end the
    text there and drop what follows unseen."""
    for name, text in (("word", word), ("parameters", parameters)):
        if "\0" in text:
            raise ValueError(f"the command's {name} hold a NUL character, which would cut "
                             "them short")
    output = (ctypes.c_uint16 * OUTPUT_CAPACITY)()
    code = _command_entry()(_utf16(word), _utf16(parameters), output)
    units = list(output)
    length = units.index(0) if 0 in units else OUTPUT_CAPACITY
    text = bytes(memoryview(output).cast("B")[: 2 * length]).decode(_UTF16, "surrogatepass")
    answer = Answer(text, truncated=length >= OUTPUT_CAPACITY - 1)
    try:
        return Result(code), answer
    except ValueError:
        return code, answer


def _quoted(name: str, value: str) -> str:
    """name="value", refusing what the quotes cannot hold."""
    if not isinstance(value, str):
        raise TypeError(f"{name} must be a str, not {type(value).__name__}")
    for character, what in (('"', "a double quote"), ("\0", "a NUL character")):
        if character in value:
            raise ValueError(f"{name} holds {what}, which the library's parameter text "
                             "cannot carry")
    return f'{name}="{value}"'


def _run(word: str, *pairs: str, whole: bool = False) -> Answer:
    result, answer = command(word, ",".join(pairs))
    if result != Result.OK:
        name = result.name if isinstance(result, Result) else "result"
        raise ZelvoError(result, f"{word} failed: {name}")
    if whole and answer.truncated:
        raise AnswerTruncated(word, answer)
    return answer


def add_data(key: str, value: str) -> None:
    """Adds value under key (kept once, in the store's order)."""
    _run("ADDDATA", _quoted("datakey", key), _quoted("datastring", value))


def delete_data(key: str, value: str) -> None:
    """Removes value from under key."""
    _run("DELDATA", _quoted("datakey", key), _quoted("datastring", value))


def get_data(key: str) -> str:
    """Every value under key, joined by commas; ZelvoError with
    ITEM_NOT_FOUND when there is none."""
    return str(_run("GETDATA", _quoted("datakey", key), whole=True))


_PROFILE_FIELDS = ("firstname", "lastname", "email", "country_id", "optin", "member_id")
_VALUE_NAMES = {"firstname": "UFNM", "lastname": "ULNM", "email": "UEML", "country_id": "UCNT",
                "region_code": "URGN", "member_id": "UMID"}


def update_user(**fields: Union[str, int, bool]) -> None:
    """Sets fields of the user profile: firstname, lastname, email and
    member_id texts, country_id a number, optin a bool."""
    pairs = []
    for name, value in fields.items():
        if name not in _PROFILE_FIELDS:
            raise TypeError(f"update_user() got an unexpected field {name!r}; the fields are "
                            + ", ".join(_PROFILE_FIELDS))
        if isinstance(value, bool):
            value = "1" if value else "0"
        elif isinstance(value, int):
            value = str(value)
        pairs.append(_quoted(name, value))
    _run("UPDATEUSER", *pairs)


def get_value(field: str) -> str:
    """One field of the user profile: firstname, lastname, email, country_id,
    region_code or member_id."""
    if field not in _VALUE_NAMES:
        raise ValueError(f"no such field {field!r}; the fields are " + ", ".join(_VALUE_NAMES))
    return str(_run("GETVALUE", _quoted("valname", _VALUE_NAMES[field]), whole=True))


def delete_user() -> None:
    """Deletes the user profile."""
    _run("DELUSER")


def rebuild() -> None:
    """Reads the data store afresh from its file."""
    _run("REBUILD")
