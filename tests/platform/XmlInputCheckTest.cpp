#include "platform/XmlInputCheck.h"
#include "platform/PictureTrial.h"
#include "support/TestSupport.h"
#include "fuzz/WideForms.h"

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

    // The fewest attributes on one element whose comparisons pass the bound.
    int AttributesPastTheBound()
    {
        int n = 2;
        while ((juce::int64) n * (n - 1) / 2 <= XmlInputCheck::maximumAttributePairs)
            ++n;
        return n;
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
        { "<r>&#0;</r>", "is not well-formed XML" },
        { "<r a=\"&#xd800;\"/>", "is not well-formed XML" },
        { "<r>&#1114112;</r>", "is not well-formed XML" },
        { "<r a=\"&#x10FFFF;&#9;&#1;\">&#x1F600;</r>", "" },

        // A processing instruction inside an element is space before markup
        // to the parser; text after it would hold the parser for ever.
        { "<svg><?p?>t</svg>", "has text after a processing instruction inside an element, which the XML reader cannot read" },
        { "<a> <!-- c --> <?p?> <!-- d --> <?q?> &amp;</a>", "has text after a processing instruction inside an element, which the XML reader cannot read" },
        { "<a>t<?p?>u</a>", "has text after a processing instruction inside an element, which the XML reader cannot read" },
        { "<a><?p?> <b/>t<?p?><![CDATA[x]]> <?p?></a>", "" },
        { "<?p?>\n<a/><?p?>", "" },

        // Reading time grows with the text, not with its square: every new
        // name enters the framework's sorted pool, and a tree made from an
        // element looks each attribute up among those before it.
        { "<a " + WideForms::Numbered ("p#=\"\" ", XmlInputCheck::maximumNames) + "/>", "holds more than 65536 different names" },
        { "<r>" + WideForms::Numbered ("<e#/>", XmlInputCheck::maximumNames) + "</r>", "holds more than 65536 different names" },
        { "<r>" + WideForms::Numbered ("<e base64:#=\"\"/>", XmlInputCheck::maximumNames / 2) + "</r>", "holds more than 65536 different names" },
        { "<a " + juce::String::repeatedString ("p=\"\" ", AttributesPastTheBound()) + "/>", "holds more attributes on its elements than are read in good time" },
        { "<r>" + juce::String::repeatedString ("<e " + juce::String::repeatedString ("p=\"\" ", 1400) + "/>", 1100) + "</r>",
          "holds more attributes on its elements than are read in good time" },
        { "<a " + juce::String::repeatedString ("p=\"\" ", AttributesPastTheBound() - 1) + "/>", "" },
        { "<r>" + WideForms::Numbered ("<e#/>", 3000) + WideForms::Numbered ("<e q#=\"\"/>", 3000) + "</r>", "" },

        // Names the parser reads but that are no XML names, which the
        // framework's elements and attributes refuse.
        { "<a><1b/></a>", "is not well-formed XML" },
        { "<a><-b/></a>", "is not well-formed XML" },
        { "<a><b 2x=\"1\"/></a>", "is not well-formed XML" },
        { "<a><b.c d-e:f=\"1\" _g=\"2\"/></a>", "" },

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
        // Only what the check should pass is parsed: some refused texts hold
        // the parser for ever.
        if (problem.isEmpty() && juce::String (c.problem).isEmpty())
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

// The framework's pool of names is one for the process, so files that each
// stay within the bound of names would add up, every new name costing a step
// for each name in the pool: the names of the files still in use share one
// bound, and those of files no longer in use are let go.
TEST (XmlInputCheck, FilesReadOneAfterAnotherShareOneBoundOfNames)
{
    const auto file = [] (const char* prefix)
    {
        return "<a>" + WideForms::Numbered ((std::string ("<") + prefix + "#/>").c_str(), 40000) + "</a>";
    };
    auto first = XmlInputCheck::Parse (file ("p"));
    ASSERT_NE (first, nullptr);
    juce::String why;
    EXPECT_EQ (XmlInputCheck::Parse (file ("q"), &why), nullptr);
    EXPECT_EQ (why, "it holds more different names than the 65536 that the program keeps from the files it has open");
    // The same names again are none new.
    EXPECT_NE (XmlInputCheck::Parse (file ("p")), nullptr);
    first.reset();
    for (const char* prefix : { "q", "r", "s" })
        EXPECT_NE (XmlInputCheck::Parse (file (prefix), &why), nullptr) << prefix << ": " << why;
}

// The check may refuse nothing the program ships: every skin and drawing the
// build lays out passes it, and every drawing is drawn.
// The SVG reader's work beyond the elements themselves is bounded: searches
// for links' targets (each from the document's start, again for each link of
// a chain), clip paths drawn again for every element they clip, gradients
// built again stop by stop for every shape they fill, style sheets and style attributes looked
// through for each attribute, all inherited by the elements below. Refused
// drawings are only checked: drawn, some would hold the reader for minutes.
TEST (XmlInputCheck, DrawingsThatAskTooMuchOfTheReaderAreRefused)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String head ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"9\" height=\"9\">");
    const auto rects = [] (int count, const char* attributes = "")
    {
        return juce::String::repeatedString ("<rect width=\"1\" height=\"1\" " + juce::String (attributes) + "/>", count);
    };

    // Many uses naming the head of a chain of uses: the reader walks the
    // document again for each link of the chain, for every use.
    const auto chain = [] (int uses, int links)
    {
        auto body = juce::String::repeatedString ("<use xlink:href=\"#c" + juce::String (links) + "\"/>", uses);
        for (int k = links; k > 0; --k)
            body += "<use id=\"c" + juce::String (k) + "\" xlink:href=\"#c" + juce::String (k - 1) + "\"/>";
        return body + "<g id=\"c0\"/>";
    };
    // A gradient built again, stop by stop, for every shape it fills.
    const auto gradient = [&rects] (int stops, int shapes)
    {
        return "<defs><linearGradient id=\"g\">" + juce::String::repeatedString ("<stop offset=\"0.5\" stop-color=\"#f00\"/>", stops)
             + "</linearGradient></defs>" + rects (shapes, "fill=\"url(#g)\"");
    };

    // What each refusal names: the kind of work that takes the reading too far.
    const juce::String links ("links, clip paths, gradients, styles"), transforms ("transform lists"),
        groups ("groups of many shapes, each fitted to its children as they come"), none;
    struct Case { const char* what; juce::String body; juce::String refused; };
    const Case cases[] = {
        { "many uses naming a chain of uses", chain (1000, 120), links },
        { "a gradient of many stops filling many shapes", gradient (20000, 100), links },
        { "a gradient of a few stops named in a stylesheet by many classed shapes",
          "<style>.a { fill: url(#g) }</style>" + gradient (2000, 0) + rects (2000, "class=\"a\""), links },
        { "a missing fill inherited by many", "<g fill=\"url(#none)\">" + rects (20000) + "</g>", links },
        { "a missing target used by many", rects (20000, "clip-path=\"url(#none)\""), links },
        { "a large clip path clipping many", "<defs><clipPath id=\"c\">" + rects (4000) + "</clipPath></defs>"
                                             "<g clip-path=\"url(#c)\">" + rects (5000) + "</g>", links },
        { "a large style sheet for many classes", "<style>" + juce::String::repeatedString (".a { fill: #f00 } ", 6000) + "</style>"
                                                  + rects (3000, "class=\"a\""), links },
        { "a style attribute of many names", "<g style=\"" + juce::String::repeatedString ("fill", 20000) + ":#f00\">" + rects (2) + "</g>", links },
        { "many sibling shapes, to each of which their group fits itself", rects (40000), groups },
        { "a long transform list", "<g transform=\"" + juce::String::repeatedString ("translate(1,1) ", 5000) + "\">" + rects (1) + "</g>", transforms },
        { "a gradient's long transform list named by many shapes",
          "<defs><linearGradient id=\"g\" gradientTransform=\"" + juce::String::repeatedString ("scale(1) ", 2700)
          + "\"><stop offset=\"0\" stop-color=\"#f00\"/></linearGradient></defs>" + rects (200, "fill=\"url(#g)\""), transforms },
        { "a transform list and a group of many shapes, neither too much alone",
          "<g transform=\"" + juce::String::repeatedString ("scale(1) ", 3950) + "\">" + rects (12000) + "</g>",
          transforms + ", groups of many shapes" },

        // What real drawings ask: gradients and clip paths defined first,
        // styles on every element, a few classes.
        { "a large ordinary drawing",
          "<style>.s { stroke: #00f; stroke-width: 0.5 }</style><defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"/>"
          "<stop offset=\"1\" stop-color=\"#00f\"/></linearGradient><clipPath id=\"c\">" + rects (4) + "</clipPath></defs>"
          "<g clip-path=\"url(#c)\" style=\"fill:url(#g);fill-opacity:0.8;stroke:none;stroke-width:1;font-family:sans\">"
          + juce::String::repeatedString ("<g style=\"fill:#0f0;fill-rule:evenodd;stroke:#000;stroke-opacity:1;stroke-linejoin:round\">"
                                          "<rect width=\"1\" height=\"1\" class=\"s\" style=\"opacity:0.5;stroke-dasharray:none\"/>"
                                          "<path d=\"M0 0 L1 1\" fill=\"url(#g)\"/></g>", 2000) + "</g>", none },
        { "a few uses of a chain of uses", chain (100, 120), none },
        { "a group of many shapes", "<g>" + rects (5000, "transform=\"translate(1,2) rotate(3) scale(2)\"") + "</g>", none },
        { "a gradient's transform list named by many shapes",
          "<defs><linearGradient id=\"g\" gradientTransform=\"rotate(45) translate(2,3)\"><stop offset=\"0\" stop-color=\"#f00\"/>"
          "</linearGradient></defs>" + rects (2000, "fill=\"url(#g)\""), none },
        { "a gradient of many stops filling a few shapes", gradient (2000, 20), none },
    };
    // The check's own measure against the reader it stands before: the
    // trial, which reads each drawing once more in a child of its own (and
    // is tested on its own), is left out here.
    PictureTrial::TurnOff();
    const juce::ScopeGuard trialsBack { [] { PictureTrial::TurnOn(); } };
    for (const auto& c : cases)
    {
        auto svg = XmlInputCheck::Parse (head + c.body + "</svg>");
        ASSERT_NE (svg, nullptr) << c.what;
        const auto problem = XmlInputCheck::FindSvgProblem (*svg);
        EXPECT_EQ (problem.isNotEmpty(), c.refused.isNotEmpty()) << c.what << ": " << problem;
        if (c.refused.isNotEmpty())
        {
            EXPECT_EQ (problem, "asks more of the SVG reader (" + c.refused + ") than is read in good time") << c.what;
        }
        else
        {
            juce::String why;
            EXPECT_NE (XmlInputCheck::CreateSvgDrawable (*svg, &why), nullptr) << c.what << ": " << why;
        }
    }
}

// The reader cuts a dashed stroke into a piece for each length of its
// pattern as it reads the drawing: the outlines, where they are as the
// reader places them, against the shortest pattern wherever it is named.
TEST (XmlInputCheck, DashedStrokesCutIntoTooManyPiecesAreRefused)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String head ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">");
    const auto square = [] (int side, const juce::String& attributes)
    {
        return "<rect width=\"" + juce::String (side) + "\" height=\"" + juce::String (side) + "\" fill=\"none\" stroke=\"#000\" "
               + attributes + "/>";
    };
    struct Case { const char* what; juce::String body; bool refused; };
    const Case cases[] = {
        { "a hundredth all round a large rectangle", square (16384, "stroke-dasharray=\"0.01\""), true },
        { "a pattern of zeros, each read as a thousandth", square (100, "stroke-dasharray=\"0 0\""), true },
        { "a small pattern in a style attribute on a scaled outline",
          "<g transform=\"scale(100000)\">" + square (1, "style=\"stroke-width:0.00001;stroke-dasharray:0.5\"") + "</g>", true },
        { "a small pattern in a style sheet", "<style>.d { stroke-dasharray: 0.001 }</style>" + square (1000, "class=\"d\""), true },
        { "a small pattern inherited from a group", "<g stroke-dasharray=\"0.01 0.01\">" + square (2000, "") + "</g>", true },
        { "a dotted outline round a large drawing", square (4000, "stroke-dasharray=\"4,2\""), false },
        { "a small pattern on a short outline", square (10, "stroke-dasharray=\"0.01\""), false },
        { "no pattern on a large rectangle", square (60000, "stroke-dasharray=\"none\""), false },
        { "a single zero, which dashes nothing", square (60000, "stroke-dasharray=\"0\""), false },
        { "a small pattern on an outline not stroked", "<rect width=\"60000\" height=\"9\" stroke-dasharray=\"0.01\"/>", false },
    };
    for (const auto& c : cases)
    {
        juce::String why;
        const auto drawing = XmlInputCheck::CreateSvgDrawable (head + c.body + "</svg>", &why);
        EXPECT_EQ (drawing == nullptr, c.refused) << c.what << ": " << why;
        if (c.refused)
        {
            EXPECT_EQ (why, "it dashes its strokes into more than 200000 pieces") << c.what;
        }
    }
}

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

// A document from outside becomes a value tree without its text, which a
// value tree cannot hold; the elements keep their order and attributes.
TEST (XmlInputCheck, ValueTreesOfDocumentsLeaveTheirTextOut)
{
    auto xml = XmlInputCheck::Parse (juce::String ("<a x=\"1\">stray<b y=\"2\">more<c/></b>text<d/></a>"));
    ASSERT_NE (xml, nullptr);
    const auto tree = XmlInputCheck::ToValueTree (*xml);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree["x"].toString(), "1");
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "b");
    EXPECT_EQ (tree.getChild (0).getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (1).getType().toString(), "d");
    // The caller's document keeps its text.
    EXPECT_EQ (xml->getAllSubText(), "straymoretext");
}

