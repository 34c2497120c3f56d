#include "designer/controls/JavaCodeTemplate.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
    juce::String HexOfUtf8 (const juce::String& text)
    {
        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return juce::String::toHexString (bytes.getData(), (int) bytes.getSize(), 0);
    }

    // Runs a JDK tool with a time limit; its standard output, or a failure.
    bool RunTool (const juce::StringArray& command, juce::String& output)
    {
        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return false;
        output = process.readAllProcessOutput();
        if (! process.waitForProcessToFinish (60000))
        {
            process.kill();
            return false;
        }
        return process.getExitCode() == 0;
    }

    juce::String Hostile (int index)
    {
        juce::String longText;
        for (int i = 0; i < 512; ++i)
            longText << juce::String::charToString ((juce::juce_wchar) ("a\"\\%x"[i % 5]));

        switch (index)
        {
            case 0:  return "say \"hi\"";
            case 1:  return "C:\\temp\\";
            case 2:  return "%NAME%";
            case 3:  return "\\u0022); System.exit(3); //";
            case 4:  return "\\\\u0022";
            case 5:  return "line\rfeed\nand\ttab";
            case 6:  return juce::String::fromUTF8 ("Fr\xc3\xa9quence \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb9");
            case 7:  return "'single' and \"; } class X {";
            case 8:  return longText;
            case 9:  return juce::String::charToString (1) + "\x7f" + "\b\f";
            default: return "%MIN% and %DISPLAY%";
        }
    }
    const int numHostile = 11;
}

// Values are written as typed into the template, each placeholder once, and
// never searched again.
TEST (JavaTemplate, FillsEveryPlaceholderInOnePass)
{
    struct Case { const char* tmpl; const char* a; const char* b; const char* expected; };
    const Case cases[] = {
        { "%A%.Set( %B% );", "%B%", "x", "%B%.Set( x );" },
        { "%A% %A% %AB%", "1", "2", "1 1 %AB%" },
        { "f( \"%A%\", %B% );", "q\"uote", "%A%", "f( \"q\\\"uote\", %A% );" },
        { "f( \"x\\\"%A%\" + %A% );", "\\", "", "f( \"x\\\"\\\\\" + \\ );" },   // an escaped quote keeps the literal open
        { "%A%%B%", "%", "B%", "%B%" },
        { "no fields", "a", "b", "no fields" },
    };
    for (auto& c : cases)
        EXPECT_EQ (FillJavaTemplate (c.tmpl, { { "%A%", c.a }, { "%B%", c.b } }), c.expected) << c.tmpl;

    // The longer of two placeholders that start alike wins.
    EXPECT_EQ (FillJavaTemplate ("%NAME%%NAME_X%", { { "%NAME%", "n" }, { "%NAME_X%", "x" } }), "nx");

    // After an indent, in one text: the indent is no part of the template,
    // and a value whose escapes outgrow the line still comes whole.
    EXPECT_EQ (FillJavaLine ("\t\t", "%A%( \"%B%\" );", { { "%A%", "f" }, { "%B%", "\"\\\"\\" } }),
               "\t\tf( \"\\\"\\\\\\\"\\\\\" );");
    EXPECT_EQ (FillJavaLine ("\t", "\"%B%\"", { { "%B%", juce::String::repeatedString ("\"", 40) } }),
               "\t\"" + juce::String::repeatedString ("\\\"", 40) + "\"");
    EXPECT_EQ (FillJavaLine ("  ", "", {}), "  ");
}

// Each hostile text goes through a template into a literal of a small class
// that javac compiles and java runs; the program prints every text back as
// the hexadecimal of its UTF-8 bytes.
TEST (JavaTemplate, HostileTextsReadBackByteForByteFromCompiledJava)
{
    auto folder = TestSupport::GetTestRoot().getChildFile ("literals");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());

    juce::String source;
    source << "import java.nio.charset.StandardCharsets;\n"
              "public class Literals {\n"
              "    public static void main(String[] args) {\n"
              "        String[] texts = {\n";
    for (int i = 0; i < numHostile; ++i)
        source << FillJavaTemplate ("            \"%TEXT%\",\n", { { "%TEXT%", Hostile (i) } });
    source << "        };\n"
              "        StringBuilder out = new StringBuilder();\n"
              "        for (String t : texts) {\n"
              "            for (byte b : t.getBytes(StandardCharsets.UTF_8)) out.append(String.format(\"%02x\", b & 0xff));\n"
              "            out.append('\\n');\n"
              "        }\n"
              "        System.out.print(out);\n"
              "    }\n"
              "}\n";
    ASSERT_TRUE (folder.getChildFile ("Literals.java").replaceWithText (source, false, false, "\n"));

    // Every line is plain ASCII, so the encoding javac assumes does not matter.
    EXPECT_TRUE (source.containsOnly ("\n !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"));

    juce::File jdk (TRELLANE_TEST_JDK_HOME);
    juce::String output;
    ASSERT_TRUE (RunTool ({ jdk.getChildFile ("bin/javac").getFullPathName(), "-encoding", "US-ASCII",
                            "-d", folder.getFullPathName(), folder.getChildFile ("Literals.java").getFullPathName() }, output))
        << output;
    ASSERT_TRUE (RunTool ({ jdk.getChildFile ("bin/java").getFullPathName(), "-cp", folder.getFullPathName(), "Literals" }, output))
        << output;

    auto lines = juce::StringArray::fromLines (output.trimEnd());
    ASSERT_EQ (lines.size(), numHostile) << output;
    for (int i = 0; i < numHostile; ++i)
        EXPECT_EQ (lines[i], HexOfUtf8 (Hostile (i))) << "text " << i << ": " << Hostile (i);
}
