#include "platform/XmlInputCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // How deep the framework's own parse of an element goes, measured without
    // recursion so that the measure itself survives any tree.
    int DepthOf (const juce::XmlElement& root)
    {
        int deepest = 0;
        std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };
        while (! pending.empty())
        {
            auto [element, depth] = pending.back();
            pending.pop_back();
            if (element->isTextElement())
                continue;
            deepest = juce::jmax (deepest, depth);
            for (auto* child : element->getChildIterator())
                pending.push_back ({ child, depth + 1 });
        }
        return deepest;
    }

    juce::String Nested (const juce::String& open, const juce::String& close, int levels)
    {
        return juce::String::repeatedString (open, levels) + juce::String::repeatedString (close, levels);
    }

    juce::File XmlTestFolder()
    {
        auto folder = TestSupport::GetTestRoot().getChildFile ("xml-input-check");
        folder.deleteRecursively();
        folder.createDirectory();
        return folder;
    }
}

// The scan must find every element the framework's parser nests, however the
// markup is written; where the two could read it apart, it refuses. Each
// accepted text is parsed afterwards, and the parse may not go deeper.
TEST (XmlInputCheck, MeasuresTheNestingTheParserWouldBuild)
{
    struct Case { juce::String text; const char* problem; };
    const Case cases[] = {
        { "<a><b><c/></b></a>", "" },
        { "<a><b><c></c></b></a>", "nests elements deeper than 2 levels" },
        { "<a><!-- <b><c><d> --></a>", "" },
        { "<a x=\"<b><c><d>\"><![CDATA[<b><c><d>]]></a>", "" },
        { "<?xml version=\"1.0\"?><a><b>text</b><b/><b></b></a>", "" },
        { "<a><b><c", "is not well-formed XML" },
        { "< a ><\tb\n>< c ></c></b></a>", "nests elements deeper than 2 levels" },
        { "<a <!-- \" --> ><b <?pi \"?> ><c></c></b></a>", "nests elements deeper than 2 levels" },
        { "<a x = 'it&apos;s' y=\"&#60;&#x3c;&lt;\"><b/></a>", "" },
        { juce::String::repeatedString ("<a>", 20000), "nests elements deeper than 2 levels" },

        // Markup the parser reads on past where a reader of XML would stop:
        // each would let nesting pass unseen.
        { juce::String::repeatedString ("<a x=\"&\";\">", 20000), "is not well-formed XML" },
        { "<r>&<g x=\";" + juce::String::repeatedString ("<g>", 20000), "is not well-formed XML" },
        { "<r><a b'>" + juce::String::repeatedString ("<g>", 20000), "is not well-formed XML" },
        { "<r><a x=y>" + juce::String::repeatedString ("<g>", 20000), "is not well-formed XML" },
        { "<r><!ENTITY x \"" + juce::String::repeatedString ("<g>", 20000), "is not well-formed XML" },
        { "<r>&#x\"" + juce::String::repeatedString ("<g>", 20000), "is not well-formed XML" },
        { "<r>Tom & Jerry</r>", "is not well-formed XML" },

        // Document types: read as the parser reads them, entities bounded.
        { "<!DOCTYPE a [ <!-- > <x y=\" --> ]>>" + juce::String::repeatedString ("<g>", 20000), "declares entities that hold markup or other entities" },
        { "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", "declares entities that hold markup or other entities" },
        { "<!DOCTYPE a [<!ENTITY e \"<a><a><a>\">]><a>&e;</a>", "declares entities that hold markup or other entities" },
        { "<!DOCTYPE a [<!ENTITY % p \"x\"> %p;]><a/>", "declares entities that hold markup or other entities" },
        { "<!DOCTYPE a [<!ENTITY e \"" + juce::String::repeatedString ("x", 1 << 20) + "\">]><a>"
              + juce::String::repeatedString ("&e;", 20) + "</a>", "is larger than 16 MB once its entities are expanded" },
        { "<!DOCTYPE a [<!ENTITY ns \"http://example.com/ns/\">]><a xmlns:x=\"&ns;\"><b>&ns;</b></a>", "" },
        { "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg/>", "" },
        { "<!DOCTYPE a [ <!ELEMENT a ANY>", "has a document type declaration that does not end" },
    };

    for (const auto& c : cases)
    {
        auto problem = XmlInputCheck::FindProblem (c.text, 2);
        EXPECT_EQ (problem, juce::String (c.problem)) << c.text.substring (0, 60);
        if (problem.isEmpty())
        {
            // Levels of elements with content, and empty ones below the last.
            if (auto parsed = juce::parseXML (c.text))
            {
                EXPECT_LE (DepthOf (*parsed), 3) << c.text.substring (0, 60);
            }
        }
    }

    // At the default limit, the levels that fit are read.
    EXPECT_EQ (XmlInputCheck::FindProblem (Nested ("<g>", "</g>", XmlInputCheck::maximumDepth)), "");
    EXPECT_EQ (XmlInputCheck::FindProblem (Nested ("<g>", "</g>", XmlInputCheck::maximumDepth + 1)),
               "nests elements deeper than " + juce::String (XmlInputCheck::maximumDepth) + " levels");
}

// Files, pictures and their reasons: a deep drawing and a huge flat file are
// refused before any parse, good ones are read, and a file in UTF-16 is read
// as the framework reads it.
TEST (XmlInputCheck, FilesAndPicturesAreReadOrRefusedWithAReason)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto folder = XmlTestFolder();
    const juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"><g><rect width=\"40\" height=\"30\" fill=\"#ff0000\"/></g></svg>");

    auto good = folder.getChildFile ("good.svg");
    ASSERT_TRUE (good.replaceWithText (svg));
    juce::String why;
    EXPECT_NE (XmlInputCheck::CreateSvgDrawable (good, &why), nullptr) << why;

    auto utf16 = folder.getChildFile ("utf16.svg");
    ASSERT_TRUE (utf16.replaceWithText (svg, true, true));
    EXPECT_NE (XmlInputCheck::CreateSvgDrawable (utf16, &why), nullptr) << why;

    auto deep = folder.getChildFile ("deep.svg");
    ASSERT_TRUE (deep.replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\">" + Nested ("<g>", "</g>", 20000) + "</svg>"));
    why.clear();
    EXPECT_EQ (XmlInputCheck::CreateSvgDrawable (deep, &why), nullptr);
    EXPECT_EQ (why, "it nests elements deeper than 128 levels");

    auto huge = folder.getChildFile ("huge.xml");
    {
        juce::FileOutputStream out (huge);
        ASSERT_TRUE (out.openedOk());
        out << "<svg>";
        const auto flat = juce::String::repeatedString ("<g/>", 1 << 16);
        while (out.getPosition() <= (juce::int64) XmlInputCheck::maximumBytes)
            out << flat;
        out << "</svg>";
    }
    why.clear();
    EXPECT_EQ (XmlInputCheck::Parse (huge, &why), nullptr);
    EXPECT_EQ (why, "it is larger than 16 MB");

    why.clear();
    EXPECT_EQ (XmlInputCheck::CreateSvgDrawable ("<html/>", &why), nullptr);
    EXPECT_EQ (why, "it is not an SVG drawing");
    EXPECT_EQ (XmlInputCheck::Parse (juce::String ("not xml"), &why), nullptr);
    EXPECT_TRUE (why.startsWith ("it is not XML")) << why;

    // Image data: pictures decode, SVG text draws, deep SVG and damaged
    // pictures are refused.
    juce::Image image (juce::Image::ARGB, 5, 4, true);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
    auto picture = XmlInputCheck::CreateDrawable (png.getData(), png.getDataSize(), &why);
    ASSERT_NE (picture, nullptr) << why;
    EXPECT_EQ (picture->getDrawableBounds().getWidth(), 5.0f);

    EXPECT_NE (XmlInputCheck::CreateDrawable (svg.toRawUTF8(), svg.getNumBytesAsUTF8(), &why), nullptr) << why;

    const auto deepText = deep.loadFileAsString();
    EXPECT_EQ (XmlInputCheck::CreateDrawable (deepText.toRawUTF8(), deepText.getNumBytesAsUTF8(), &why), nullptr);
    EXPECT_EQ (why, "it nests elements deeper than 128 levels");

    juce::MemoryBlock damaged (png.getData(), png.getDataSize() / 2);
    EXPECT_EQ (XmlInputCheck::CreateDrawable (damaged.getData(), damaged.getSize(), &why), nullptr);
    EXPECT_EQ (why, "it is a damaged PNG picture");

    folder.deleteRecursively();
}

// The SVG reader follows use elements and clip paths by recursion; links that
// come back, however they are written, or chains past the limit are refused
// before it runs, and ordinary links are drawn.
TEST (XmlInputCheck, DrawingsWhoseLinksLoopOrChainTooDeepAreRefused)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String head ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"9\" height=\"9\">");
    juce::String chain;
    for (int i = 0; i < 300; ++i)
        chain << "<use id=\"u" << i << "\" xlink:href=\"#u" << (i + 1) << "\"/>";
    chain << "<rect id=\"u300\" width=\"2\" height=\"2\"/>";

    struct Case { const char* what; juce::String body; bool refused; };
    const Case cases[] = {
        { "a use of itself", "<use id=\"u\" xlink:href=\"#u\"/>", true },
        { "two uses of each other", "<use id=\"a\" xlink:href=\"#b\"/><use id=\"b\" xlink:href=\"#a\"/>", true },
        { "a clip path whose group clips by it", "<clipPath id=\"c\"><g><rect width=\"5\" height=\"5\" clip-path=\"url(#c)\"/></g></clipPath>"
                                                 "<rect width=\"5\" height=\"5\" clip-path=\"url(#c)\"/>", true },
        { "the same through a style sheet", "<style>.k { clip-path: url(#c) }</style><clipPath id=\"c\"><g><rect class=\"k\" width=\"5\" height=\"5\"/></g></clipPath>"
                                            "<rect class=\"k\" width=\"5\" height=\"5\"/>", true },
        { "the same through a style attribute", "<clipPath id=\"c\"><g style=\"fill:red; clip-path:url( #c )\"><rect width=\"5\" height=\"5\"/></g></clipPath>"
                                                "<rect style=\"clip-path:url(#c)\" width=\"5\" height=\"5\"/>", true },
        { "a chain of 300 uses", chain, true },
        { "ordinary links", "<defs><linearGradient id=\"a\" xlink:href=\"#b\"/><linearGradient id=\"b\"><stop offset=\"0\" stop-color=\"#f00\"/></linearGradient>"
                            "<clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath><path id=\"p\" d=\"M0 0 L4 4\"/></defs>"
                            "<g clip-path=\"url(#c)\"><rect width=\"9\" height=\"9\" fill=\"url(#a)\"/><use xlink:href=\"#p\"/></g>", false },
    };
    for (const auto& c : cases)
    {
        juce::String why;
        auto drawing = XmlInputCheck::CreateSvgDrawable (head + c.body + "</svg>", &why);
        EXPECT_EQ (drawing == nullptr, c.refused) << c.what << ": " << why;
        if (c.refused)
        {
            EXPECT_EQ (why, "it links elements in a circle or deeper than 128 levels") << c.what;
        }
    }
}

// The check may refuse nothing the program ships: every skin and drawing the
// build lays out passes it, and every drawing is drawn.
TEST (XmlInputCheck, TheProgramsOwnSkinsAndDrawingsPass)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto root = TestSupport::GetBuiltCommonData();
    int checked = 0;
    for (const auto& file : root.findChildFiles (juce::File::findFiles, true, "*.svg;*.skin;*.skintemplate"))
    {
        juce::String why;
        if (file.hasFileExtension ("svg"))
            EXPECT_NE (XmlInputCheck::CreateSvgDrawable (file, &why), nullptr) << file.getFullPathName() << ": " << why;
        else
            EXPECT_NE (XmlInputCheck::Parse (file, &why), nullptr) << file.getFullPathName() << ": " << why;
        ++checked;
    }
    EXPECT_GT (checked, 0) << "the build lays out skins and drawings under " << root.getFullPathName();
}
