// Zelvo for C#: the shared user profile and application data store, one
// text command at a time through the Zelvo library ("zelvo": Zelvo.dll on
// Windows with .NET, libzelvo.so on Linux with Mono or .NET).
//
//   string answer;
//   int result = Zelvo.Command("ADDDATA", "datakey=\"Recent\",datastring=\"a.prj\"", out answer);
//   result = Zelvo.Command("GETDATA", "datakey=\"recent\"", out answer);
//   if (result == ZelvoResult.Ok) Console.WriteLine(answer);   // a.prj
//
// The library's functions use the cdecl convention, in 32-bit processes too;
// texts cross as UTF-16. An answer holds at most 255 UTF-16 units.
using System;
using System.Runtime.InteropServices;

namespace OrvaneSystems
{
    // The library's result codes. A window command (LINK, INFODISPLAY,
    // DEBUGDISPLAY) answers the desktop tool's exit code, which may be any
    // number.
    public static class ZelvoResult
    {
        public const int Ok = 0;
        public const int CryptoUnavailable = 17;
        public const int WriteFailed = 19;
        public const int OpenFailed = 20;
        public const int ReadFailed = 21;
        public const int BadData = 22;
        public const int BadFileMode = 23;
        public const int OutOfMemory = 24;
        public const int BadChecksum = 25;
        public const int UnknownError = 26;
        public const int InvalidParameters = 28;
        public const int ItemNotFound = 32;
        public const int UnknownCommand = 37;
        public const int Offline = 42;
        public const int ToolStartFailed = 43;
        public const int ToolAccessDenied = 44;
        public const int ToolNotFound = 45;
        public const int MissingDataKey = 47;
        public const int MissingDataString = 48;
    }

    public static class Zelvo
    {
        // The answer buffer, in UTF-16 units, its terminator included.
        public const int OutputCapacity = 256;

        [DllImport("zelvo", EntryPoint = "ZelvoCommandW",
                   CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Unicode)]
        private static extern int ZelvoCommandW(string command, string parameters,
                                                [Out] char[] output);

        // Runs one command: word (ADDDATA, GETDATA, GETVALUE, ...) with its
        // parameter string of name="value" pairs separated by commas. Returns
        // the result code; answer is the command's answer (empty for most).
        public static int Command(string word, string parameters, out string answer)
        {
            if (word == null) throw new ArgumentNullException(nameof(word));
            char[] output = new char[OutputCapacity];
            int result = ZelvoCommandW(word, parameters ?? "", output);
            int length = Array.IndexOf(output, '\0');
            answer = new string(output, 0, length < 0 ? OutputCapacity : length);
            return result;
        }
    }
}
