// The C# binding against the built library: a round trip of texts beyond
// Latin-1 and of long values, and the result codes of a missing key and an
// unknown command, in a data folder of its own. Exits 0 when everything
// holds, 1 otherwise.
using System;
using System.IO;
using OrvaneSystems;

static class CsharpBindingTest
{
    static int failures = 0;

    static void Expect(string what, int result, string answer, int expectedResult,
                       string expectedAnswer)
    {
        if (result == expectedResult && answer == expectedAnswer) return;
        Console.Error.WriteLine("FAIL {0}: {1} \"{2}\", expected {3} \"{4}\"", what, result,
                                answer, expectedResult, expectedAnswer);
        failures++;
    }

    static void RoundTrip(string key, string value, string expected)
    {
        string answer;
        int result = Zelvo.Command("ADDDATA",
                                   "datakey=\"" + key + "\",datastring=\"" + value + "\"",
                                   out answer);
        Expect("ADDDATA " + key, result, answer, ZelvoResult.Ok, "");
        result = Zelvo.Command("GETDATA", "datakey=\"" + key + "\"", out answer);
        Expect("GETDATA " + key, result, answer, ZelvoResult.Ok, expected);
    }

    static int Main()
    {
        // Read by the library when it is loaded, at the first command.
        string data = Path.Combine(Path.GetTempPath(), "zelvo-csharp-" + Guid.NewGuid());
        Directory.CreateDirectory(data);
        Environment.SetEnvironmentVariable("ZELVO_COMMON_APPDATA", data);
        try
        {
            return RunCases();
        }
        finally
        {
            Directory.Delete(data, true);
        }
    }

    static int RunCases()
    {
        RoundTrip("é", "é", "é");
        RoundTrip("clef", "\U0001D11E", "\U0001D11E");
        RoundTrip("255", new string('a', 255), new string('a', 255));
        RoundTrip("300", new string('b', 300), new string('b', 255));
        string answer;
        Expect("missing key", Zelvo.Command("GETDATA", "datakey=\"none\"", out answer), answer,
               ZelvoResult.ItemNotFound, "");
        Expect("unknown command", Zelvo.Command("NOSUCH", null, out answer), answer,
               ZelvoResult.UnknownCommand, "");
        return failures == 0 ? 0 : 1;
    }
}
