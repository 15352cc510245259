// The C# binding against the built library, in a data folder of its own:
// texts through the typed calls exactly, what the parameter text cannot
// carry refused, answers that filled the buffer flagged, and the result
// codes of a missing key and an unknown command. Exits 0 when everything
// holds, 1 otherwise.
using System;
using System.IO;
using OrvaneSystems;

static class CsharpBindingTest
{
    static int failures = 0;

    static void Expect(string what, bool holds)
    {
        if (holds) return;
        Console.Error.WriteLine("FAIL " + what);
        failures++;
    }

    static void Throws<T>(string what, Action action) where T : Exception
    {
        try
        {
            action();
            Expect(what + ": no exception", false);
        }
        catch (T)
        {
        }
    }

    static int Main()
    {
        // Read by the library when it is loaded, at the first command.
        string data = Path.Combine(Path.GetTempPath(), "zelvo-csharp-" + Guid.NewGuid());
        Directory.CreateDirectory(data);
        Environment.SetEnvironmentVariable("ZELVO_COMMON_APPDATA", data);
        try
        {
            InjectionTable();
            FullAnswers();
            FailuresAndProfile();
            return failures == 0 ? 0 : 1;
        }
        finally
        {
            Directory.Delete(data, true);
        }
    }

    // Texts that a parameter string built by hand would break: stored
    // exactly, or refused.
    static void InjectionTable()
    {
        string[] refused = { "say \"hi\"", "report\",datakey=\"Licence", "recent\0junk" };
        foreach (string text in refused)
        {
            Throws<ArgumentException>("AddData key " + text, () => Zelvo.AddData(text, "v"));
            Throws<ArgumentException>("AddData value " + text, () => Zelvo.AddData("k", text));
            Throws<ArgumentException>("UpdateUser " + text, () => Zelvo.UpdateUser(firstName: text));
        }
        string answer;
        Expect("nothing smuggled",
               Zelvo.Command("GETDATA", "datakey=\"Licence\"", out answer) ==
                   ZelvoResult.ItemNotFound);
        Throws<ArgumentException>("raw NUL",
                                  () => Zelvo.Command("GETDATA", "datakey=\"k\"\0x", out answer));

        string[] stored = { "a,b", "a=b", "é", "\U0001D11E", new string('x', 254) };
        foreach (string text in stored)
        {
            Zelvo.AddData(text, text);
            Expect("GetData " + text, Zelvo.GetData(text) == text);
            Zelvo.DeleteData(text, text);
            try
            {
                Zelvo.GetData(text);
                Expect("deleted " + text, false);
            }
            catch (ZelvoException error)
            {
                Expect("deleted " + text, error.Code == ZelvoResult.ItemNotFound);
            }
        }
    }

    static void FullAnswers()
    {
        foreach (int length in new[] { 255, 300 })
        {
            string key = "long" + length;
            Zelvo.AddData(key, new string('b', length));
            string answer;
            bool truncated;
            ZelvoResult result = Zelvo.Command("GETDATA", "datakey=\"" + key + "\"", out answer,
                                               out truncated);
            Expect("raw " + key, result == ZelvoResult.Ok && truncated &&
                                     answer == new string('b', 255));
            try
            {
                Zelvo.GetData(key);
                Expect("cut " + key, false);
            }
            catch (ZelvoAnswerTruncatedException error)
            {
                Expect("cut answer " + key, error.Answer == new string('b', 255));
            }
        }
    }

    static void FailuresAndProfile()
    {
        string answer;
        Expect("unknown command",
               Zelvo.Command("NOSUCH", null, out answer) == ZelvoResult.UnknownCommand);
        Zelvo.UpdateUser(firstName: "Ann", countryId: 81, optIn: true, memberId: "M-1");
        Expect("first name", Zelvo.GetValue(ZelvoField.FirstName) == "Ann");
        Expect("country", Zelvo.GetValue(ZelvoField.CountryId) == "81");
        Zelvo.DeleteUser();
        Zelvo.Rebuild();
        Expect("candidates", Zelvo.LibraryCandidates()[0] == "libzelvo.so.5" ||
                                 Environment.GetEnvironmentVariable("ZELVO_LIBRARY") != null);
    }
}
