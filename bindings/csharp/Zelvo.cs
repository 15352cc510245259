// Zelvo for C#: the shared user profile and application data store, one
// text command at a time through the Zelvo library (Zelvo.dll on Windows,
// libzelvo.so.5 on Linux; Mono or .NET).
//
//   Zelvo.AddData("Recent", "a.prj");
//   string recent = Zelvo.GetData("recent");            // a.prj
//   Zelvo.UpdateUser(firstName: "Ann", optIn: true);
//
// The library's functions use the cdecl convention, in 32-bit processes too;
// texts cross as UTF-16. An answer holds at most 255 UTF-16 units.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using Microsoft.Win32;

namespace OrvaneSystems
{
    /// <summary>The library's result codes. A window command (LINK,
    /// INFODISPLAY, DEBUGDISPLAY) answers the desktop tool's exit code, which
    /// may be any number, and is given as that number.</summary>
    public enum ZelvoResult
    {
        /// <summary>The command succeeded.</summary>
        Ok = 0,
        /// <summary>Cannot access Crypto API.</summary>
        CryptoUnavailable = 17,
        /// <summary>Cannot write to Zelvo file.</summary>
        WriteFailed = 19,
        /// <summary>Cannot open Zelvo file.</summary>
        OpenFailed = 20,
        /// <summary>Cannot read from Zelvo file.</summary>
        ReadFailed = 21,
        /// <summary>Bad Data.</summary>
        BadData = 22,
        /// <summary>Bad file mode.</summary>
        BadFileMode = 23,
        /// <summary>Out of memory.</summary>
        OutOfMemory = 24,
        /// <summary>Bad checksum in Zelvo data.</summary>
        BadChecksum = 25,
        /// <summary>Unknown error.</summary>
        UnknownError = 26,
        /// <summary>Invalid parameters.</summary>
        InvalidParameters = 28,
        /// <summary>Item not found.</summary>
        ItemNotFound = 32,
        /// <summary>Unknown command.</summary>
        UnknownCommand = 37,
        /// <summary>An Internet connection could not be established.</summary>
        Offline = 42,
        /// <summary>Error starting the ZelvoTool application.</summary>
        ToolStartFailed = 43,
        /// <summary>Cannot start ZelvoTool, access denied.</summary>
        ToolAccessDenied = 44,
        /// <summary>ZelvoTool was not found.</summary>
        ToolNotFound = 45,
        /// <summary>Missing dataKey parameter.</summary>
        MissingDataKey = 47,
        /// <summary>Missing dataString parameter.</summary>
        MissingDataString = 48,
    }

    /// <summary>A command that failed, with its result code.</summary>
    public class ZelvoException : Exception
    {
        /// <summary>The command's result code.</summary>
        public ZelvoResult Code { get; }

        /// <summary>A command that answered <paramref name="code"/>.</summary>
        public ZelvoException(ZelvoResult code, string message) : base(message)
        {
            Code = code;
        }
    }

    /// <summary>A command succeeded, but its answer filled the library's
    /// buffer: <see cref="Answer"/> may be only the start of it.</summary>
    public class ZelvoAnswerTruncatedException : ZelvoException
    {
        /// <summary>What came back, 255 UTF-16 units.</summary>
        public string Answer { get; }

        /// <summary>The answer of <paramref name="word"/> was cut.</summary>
        public ZelvoAnswerTruncatedException(string word, string answer)
            : base(ZelvoResult.Ok, word + " answered more than " + (Zelvo.OutputCapacity - 1) +
                                       " UTF-16 units; the answer was cut")
        {
            Answer = answer;
        }
    }

    /// <summary>The fields of the user profile that GetValue reads.</summary>
    public enum ZelvoField
    {
        /// <summary>The first name (UFNM).</summary>
        FirstName,
        /// <summary>The last name (ULNM).</summary>
        LastName,
        /// <summary>The e-mail address (UEML).</summary>
        Email,
        /// <summary>The country id (UCNT).</summary>
        CountryId,
        /// <summary>The region code of the country id (URGN).</summary>
        RegionCode,
        /// <summary>The member id (UMID).</summary>
        MemberId,
    }

    /// <summary>Commands to the Zelvo library. Typed calls build the
    /// parameter text themselves and throw <see cref="ZelvoException"/> when a
    /// command fails; a text the parameter text cannot carry (a double quote,
    /// NUL) is refused with <see cref="ArgumentException"/>, so that no value
    /// can end its quotes and smuggle in another parameter.</summary>
    public static class Zelvo
    {
        /// <summary>The answer buffer, in UTF-16 units, its terminator
        /// included.</summary>
        public const int OutputCapacity = 256;

        const string WindowsLibrary = "Zelvo.dll";
        const string LinuxLibrary = "libzelvo.so.5";
        const string InstallKey = @"Software\Orvane Systems\Zelvo";

        [DllImport(WindowsLibrary, EntryPoint = "ZelvoCommandW",
                   CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Unicode)]
        [DefaultDllImportSearchPaths(DllImportSearchPath.SafeDirectories)]
        static extern int WindowsCommand(string command, string parameters, [Out] char[] output);

        [DllImport(LinuxLibrary, EntryPoint = "ZelvoCommandW",
                   CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Unicode)]
        static extern int LinuxCommand(string command, string parameters, [Out] char[] output);

        [DllImport("kernel32.dll", CharSet = CharSet.Unicode, SetLastError = true)]
        [DefaultDllImportSearchPaths(DllImportSearchPath.System32)]
        static extern IntPtr LoadLibraryExW(string path, IntPtr file, uint flags);

        [DllImport("libdl.so.2")]
        static extern IntPtr dlopen(string path, int flags);

        // LoadLibraryExW: the DLL's own folder, then the system's; never the
        // current folder or PATH.
        const uint LoadLibrarySearchDllLoadDir = 0x100;
        const uint LoadLibrarySearchDefaultDirs = 0x1000;
        const int RtldNow = 2;

        static readonly bool OnWindows = Path.DirectorySeparatorChar == '\\';
        static readonly object LoadLock = new object();
        static List<string> tried;
        static bool preloaded;

        /// <summary>Where the library is looked for, in order: the file
        /// ZELVO_LIBRARY names; on Windows Zelvo.dll in the folder the setup
        /// recorded (HKLM\Software\Orvane Systems\Zelvo, InstallDir, in this
        /// process's registry view), then in the application's own folder,
        /// each by its full path (never the current folder or PATH); on
        /// Linux libzelvo.so.5 where the system's linker finds it.</summary>
        public static IList<string> LibraryCandidates()
        {
            var candidates = new List<string>();
            string named = Environment.GetEnvironmentVariable("ZELVO_LIBRARY");
            if (!string.IsNullOrEmpty(named)) candidates.Add(named);
            if (OnWindows)
            {
                string folder = Registry.GetValue(@"HKEY_LOCAL_MACHINE\" + InstallKey,
                                                  "InstallDir", null) as string;
                if (!string.IsNullOrEmpty(folder))
                    candidates.Add(Path.Combine(folder, WindowsLibrary));
                candidates.Add(Path.Combine(AppDomain.CurrentDomain.BaseDirectory, WindowsLibrary));
            }
            else
            {
                candidates.Add(LinuxLibrary);
            }
            return candidates;
        }

        // Loads the library by its full path before the first call, so that
        // the call's own lookup by name finds it loaded; on Linux the runtime
        // name is left to that lookup. On Windows nothing is left to it: a
        // search by name could find a Zelvo.dll planted in the current folder.
        static void Preload()
        {
            lock (LoadLock)
            {
                if (tried == null)
                {
                    tried = new List<string>();
                    foreach (string candidate in LibraryCandidates())
                    {
                        tried.Add(candidate);
                        if (!Path.IsPathRooted(candidate))
                        {
                            preloaded = true;
                            break;
                        }
                        IntPtr loaded = OnWindows
                            ? LoadLibraryExW(candidate, IntPtr.Zero,
                                             LoadLibrarySearchDllLoadDir |
                                                 LoadLibrarySearchDefaultDirs)
                            : dlopen(candidate, RtldNow);
                        if (loaded == IntPtr.Zero) continue;
                        preloaded = true;
                        break;
                    }
                }
                if (!preloaded)
                    throw new DllNotFoundException("the Zelvo library could not be loaded; tried " +
                                                   string.Join(", ", tried));
            }
        }

        /// <summary>Runs one command: <paramref name="word"/> (ADDDATA,
        /// GETDATA, GETVALUE, ...) with its parameter text of name="value"
        /// pairs separated by commas, as the caller wrote it.</summary>
        /// <param name="word">The command word.</param>
        /// <param name="parameters">The parameter text; null for none.</param>
        /// <param name="answer">The command's answer (empty for most).</param>
        /// <param name="truncated">Whether the answer filled the buffer, so
        /// that more may have been cut off.</param>
        /// <returns>The result code.</returns>
        /// <exception cref="ArgumentException">A NUL character in either
        /// text, which would end it there.</exception>
        /// <exception cref="DllNotFoundException">The library could not be
        /// loaded; the message names every place tried.</exception>
        public static ZelvoResult Command(string word, string parameters, out string answer,
                                          out bool truncated)
        {
            if (word == null) throw new ArgumentNullException(nameof(word));
            parameters = parameters ?? "";
            if (word.IndexOf('\0') >= 0 || parameters.IndexOf('\0') >= 0)
                throw new ArgumentException(
                    "the command holds a NUL character, which would cut it short");
            Preload();
            char[] output = new char[OutputCapacity];
            int result;
            try
            {
                result = CallLibrary(word, parameters, output);
            }
            catch (DllNotFoundException error)
            {
                throw new DllNotFoundException(
                    "the Zelvo library could not be loaded; tried " + string.Join(", ", tried),
                    error);
            }
            int length = Array.IndexOf(output, '\0');
            if (length < 0) length = OutputCapacity;
            answer = new string(output, 0, length);
            truncated = length >= OutputCapacity - 1;
            return (ZelvoResult)result;
        }

        // Each import called from a method of its own, apart from Command: a
        // runtime that binds an import when it compiles the method calling it
        // (Mono does) then binds only the platform's own, and only after
        // Preload.
        static int CallLibrary(string word, string parameters, char[] output)
        {
            return OnWindows ? CallWindows(word, parameters, output)
                             : CallLinux(word, parameters, output);
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static int CallWindows(string word, string parameters, char[] output)
        {
            return WindowsCommand(word, parameters, output);
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static int CallLinux(string word, string parameters, char[] output)
        {
            return LinuxCommand(word, parameters, output);
        }

        /// <summary>As the other Command, for a caller that does not ask
        /// whether the answer was cut.</summary>
        public static ZelvoResult Command(string word, string parameters, out string answer)
        {
            bool truncated;
            return Command(word, parameters, out answer, out truncated);
        }

        /// <summary>Adds <paramref name="value"/> under <paramref name="key"/>
        /// (kept once, in the store's order).</summary>
        public static void AddData(string key, string value)
        {
            Run("ADDDATA", false, Quoted("datakey", key), Quoted("datastring", value));
        }

        /// <summary>Removes <paramref name="value"/> from under
        /// <paramref name="key"/>.</summary>
        public static void DeleteData(string key, string value)
        {
            Run("DELDATA", false, Quoted("datakey", key), Quoted("datastring", value));
        }

        /// <summary>Every value under <paramref name="key"/>, joined by commas.
        /// A key with none throws a <see cref="ZelvoException"/> of
        /// <see cref="ZelvoResult.ItemNotFound"/>.</summary>
        public static string GetData(string key)
        {
            return Run("GETDATA", true, Quoted("datakey", key));
        }

        /// <summary>Sets the fields given of the user profile; the others stay
        /// as they are.</summary>
        public static void UpdateUser(string firstName = null, string lastName = null,
                                      string email = null, int? countryId = null,
                                      bool? optIn = null, string memberId = null)
        {
            var pairs = new List<string>();
            if (firstName != null) pairs.Add(Quoted("firstname", firstName));
            if (lastName != null) pairs.Add(Quoted("lastname", lastName));
            if (email != null) pairs.Add(Quoted("email", email));
            if (countryId != null) pairs.Add(Quoted("country_id", countryId.Value.ToString()));
            if (optIn != null) pairs.Add(Quoted("optin", optIn.Value ? "1" : "0"));
            if (memberId != null) pairs.Add(Quoted("member_id", memberId));
            Run("UPDATEUSER", false, pairs.ToArray());
        }

        /// <summary>One field of the user profile.</summary>
        public static string GetValue(ZelvoField field)
        {
            string[] names = { "UFNM", "ULNM", "UEML", "UCNT", "URGN", "UMID" };
            if ((int)field < 0 || (int)field >= names.Length)
                throw new ArgumentOutOfRangeException(nameof(field));
            return Run("GETVALUE", true, Quoted("valname", names[(int)field]));
        }

        /// <summary>Deletes the user profile.</summary>
        public static void DeleteUser()
        {
            Run("DELUSER", false);
        }

        /// <summary>Reads the data store afresh from its file.</summary>
        public static void Rebuild()
        {
            Run("REBUILD", false);
        }

        static string Quoted(string name, string value)
        {
            if (value == null) throw new ArgumentNullException(name);
            if (value.IndexOf('"') >= 0)
                throw new ArgumentException(
                    name + " holds a double quote, which the library's parameter text cannot carry",
                    name);
            if (value.IndexOf('\0') >= 0)
                throw new ArgumentException(
                    name + " holds a NUL character, which the library's parameter text cannot carry",
                    name);
            return name + "=\"" + value + "\"";
        }

        static string Run(string word, bool whole, params string[] pairs)
        {
            string answer;
            bool truncated;
            ZelvoResult result = Command(word, string.Join(",", pairs), out answer, out truncated);
            if (result != ZelvoResult.Ok)
                throw new ZelvoException(result, word + " failed: " + result + " (result " +
                                                     (int)result + ")");
            if (whole && truncated) throw new ZelvoAnswerTruncatedException(word, answer);
            return answer;
        }
    }
}
