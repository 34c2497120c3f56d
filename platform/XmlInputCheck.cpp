#include "platform/XmlInputCheck.h"
#include "platform/ImageDecodeCheck.h"
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace XmlInputScan
{
    // The scans walk the text as the framework's parser does, character by
    // character over the same UTF-8 text and with the same character classes,
    // so that they find the elements the parser would find. Where the two
    // could part (a tag the parser stops reading, a name it refuses), the
    // scans count an element rather than miss one.
    using Cursor = juce::String::CharPointerType;

    bool IsXmlNameCharacter (juce::juce_wchar c)
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    // A name as XML defines it, which the framework's elements and
    // attributes insist on: the parser reads a wider set of characters, and
    // a document whose names are not XML names is refused.
    bool IsXmlNameStart (juce::juce_wchar c)
    {
        return c == ':' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= 0xc0 && c <= 0xd6) || (c >= 0xd8 && c <= 0xf6) || (c >= 0xf8 && c <= 0x2ff)
            || (c >= 0x370 && c <= 0x37d) || (c >= 0x37f && c <= 0x1fff) || (c >= 0x200c && c <= 0x200d)
            || (c >= 0x2070 && c <= 0x218f) || (c >= 0x2c00 && c <= 0x2fef) || (c >= 0x3001 && c <= 0xd7ff)
            || (c >= 0xf900 && c <= 0xfdcf) || (c >= 0xfdf0 && c <= 0xfffd) || (c >= 0x10000 && c <= 0xeffff);
    }

    bool IsXmlName (Cursor start, Cursor end)
    {
        if (start == end || ! IsXmlNameStart (*start))
            return false;
        for (auto c = start + 1; c < end; ++c)
        {
            const auto k = *c;
            if (! (IsXmlNameStart (k) || k == '-' || k == '.' || k == 0xb7 || (k >= '0' && k <= '9')
                   || (k >= 0x300 && k <= 0x36f) || (k >= 0x203f && k <= 0x2040)))
                return false;
        }
        return true;
    }

    bool StartsWith (Cursor p, const char* ascii)
    {
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (ascii), (int) std::strlen (ascii)) == 0;
    }

    // Moves past the next `ascii`, or to the end of the text when there is none.
    void SkipPast (Cursor& p, const char* ascii)
    {
        auto at = p.indexOf (juce::CharPointer_ASCII (ascii));
        if (at < 0)
            p = p.findTerminatingNull();
        else
            p += at + (int) std::strlen (ascii);
    }

    // White space as the parser skips it: with comments and processing
    // instructions, which count as white space between markup.
    void SkipSpace (Cursor& p)
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();
            if (StartsWith (p, "<!--"))
            {
                p += 4;
                SkipPast (p, "-->");
            }
            else if (StartsWith (p, "<?"))
            {
                p += 2;
                SkipPast (p, "?>");
            }
            else
                return;
        }
    }

    // The document type declaration the parser reads before the document
    // element: from "<!DOCTYPE" to the '>' that balances every '<' in it.
    // Empty when the document has none; `complete` false when it never ends.
    struct TDocumentType
    {
        Cursor start { nullptr };
        Cursor end { nullptr };
        bool complete = true;
    };

    TDocumentType FindDocumentType (const juce::String& text)
    {
        auto p = text.getCharPointer();
        SkipSpace (p);
        if (! StartsWith (p, "<!DOCTYPE"))
            return {};

        TDocumentType found;
        found.start = p;
        p += 9;
        for (int open = 1; open > 0;)
        {
            auto c = p.getAndAdvance();
            if (c == 0)
            {
                found.complete = false;
                --p;
                break;
            }
            open += c == '<' ? 1 : c == '>' ? -1 : 0;
        }
        found.end = p;
        return found;
    }

    enum class TScan { fits, tooDeep, malformed, textAfterInstruction, tooManyNames, tooManyAttributes };

    // The parser makes every element and attribute name an entry of the
    // framework's process-wide sorted pool of names, at a cost that grows
    // with the pool, and a tree made from an element looks each attribute up
    // among those before it: the names and attributes are counted as the
    // scan meets them.
    struct TNameCount
    {
        std::unordered_set<std::string_view> seen;
        juce::int64 attributePairs = 0;

        // False once the document holds more different names than allowed.
        bool Add (Cursor start, Cursor end)
        {
            const std::string_view name (start.getAddress(), (size_t) (end.getAddress() - start.getAddress()));
            seen.insert (name);
            // A tree made from the element names such a property without
            // its prefix.
            if (name.size() > 7 && name.compare (0, 7, "base64:") == 0)
                seen.insert (name.substr (7));
            return seen.size() <= (size_t) XmlInputCheck::maximumNames;
        }
    };

    // A reference after '&': a name, or a decimal or hexadecimal character
    // number, ended by ';'. The parser takes everything up to the next ';'
    // as the reference (and reads character numbers leniently), so only these
    // plain forms end where a reader of XML expects them to; any other '&' is
    // refused. On success the cursor is after the ';'.
    bool SkipReference (Cursor& p)
    {
        auto q = p + 1;
        int count = 0;
        if (*q == '#')
        {
            ++q;
            const bool hex = *q == 'x' || *q == 'X';
            if (hex)
                ++q;
            for (; hex ? juce::CharacterFunctions::getHexDigitValue (*q) >= 0 : (*q >= '0' && *q <= '9'); ++q)
                ++count;
            if (count < 1 || count > (hex ? 6 : 7))
                return false;
            // The parser writes whatever number it reads into the text as a
            // character: only those a text can hold are let through (no
            // string of the program holds the others, so none is written).
            const juce::String digits (p + (hex ? 3 : 2), q);
            const auto value = hex ? digits.getHexValue32() : digits.getIntValue();
            if (value < 1 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
                return false;
        }
        else
        {
            for (; IsXmlNameCharacter (*q); ++q)
                ++count;
            if (count < 1)
                return false;
        }
        if (*q != ';')
            return false;
        p = q + 1;
        return true;
    }

    // After a tag's name: reads its attributes. `opens` tells whether the
    // tag opens an element with content ('>') or is empty ("/>"). Anything
    // but attributes of the form name="value" (with white space, comments and
    // processing instructions between them, as the parser allows) is
    // malformed: the parser would stop reading the tag where a reader of XML
    // would not. Counts the tag's attributes and their names.
    TScan ReadTag (Cursor& p, bool& opens, TNameCount& names)
    {
        for (juce::int64 attributes = 0;; ++attributes)
        {
            SkipSpace (p);
            const auto c = *p;
            if (c == '>' || (c == '/' && p[1] == '>'))
            {
                opens = c == '>';
                p += opens ? 1 : 2;
                names.attributePairs += attributes * (attributes - 1) / 2;
                return names.attributePairs > XmlInputCheck::maximumAttributePairs ? TScan::tooManyAttributes : TScan::fits;
            }
            if (! IsXmlNameCharacter (c))
                return TScan::malformed;

            const auto nameStart = p;
            while (IsXmlNameCharacter (*p))
                ++p;
            if (! IsXmlName (nameStart, p))
                return TScan::malformed;
            if (! names.Add (nameStart, p))
                return TScan::tooManyNames;
            SkipSpace (p);
            if (*p != '=')
                return TScan::malformed;
            ++p;
            SkipSpace (p);
            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return TScan::malformed;
            ++p;
            for (;;)
            {
                const auto v = *p;
                if (v == 0)
                    return TScan::malformed;
                if (v == quote)
                    break;
                if (v == '&')
                {
                    if (! SkipReference (p))
                        return TScan::malformed;
                }
                else
                    ++p;
            }
            ++p;
        }
    }

    // Walks the document from its start (or just after its document type
    // declaration) and measures how deep its elements nest. Stops at the
    // first level past the limit, or at the first piece of markup the parser
    // would read differently from a reader of XML.
    TScan ScanBody (Cursor p, int limit)
    {
        int depth = 0;
        TNameCount names;
        while (! p.isEmpty())
        {
            const auto c = *p;
            if (c == '&')
            {
                if (! SkipReference (p))
                    return TScan::malformed;
                continue;
            }
            if (c != '<')
            {
                ++p;
                continue;
            }

            if (StartsWith (p, "<!--"))            { p += 4; SkipPast (p, "-->"); continue; }
            if (StartsWith (p, "<?"))
            {
                p += 2;
                SkipPast (p, "?>");
                // Inside an element the parser reads a processing instruction
                // as space before markup: where text follows it (after any
                // space, comments and instructions), the parser steps back to
                // the instruction to read the text, stops there at once, and
                // reads the same place again without end.
                auto next = p;
                SkipSpace (next);
                if (depth > 0 && ! next.isEmpty() && *next != '<')
                    return TScan::textAfterInstruction;
                continue;
            }
            if (StartsWith (p, "<![CDATA["))       { p += 9; SkipPast (p, "]]>"); continue; }
            if (StartsWith (p, "</"))
            {
                depth = juce::jmax (0, depth - 1);
                p += 2;
                SkipPast (p, ">");
                continue;
            }

            // The parser allows space between '<' and the name.
            ++p;
            SkipSpace (p);
            if (! IsXmlNameCharacter (*p))
                return TScan::malformed;
            const auto nameStart = p;
            while (IsXmlNameCharacter (*p))
                ++p;
            if (! IsXmlName (nameStart, p))
                return TScan::malformed;
            if (! names.Add (nameStart, p))
                return TScan::tooManyNames;
            bool opens = false;
            if (const auto tag = ReadTag (p, opens, names); tag != TScan::fits)
                return tag;
            if (opens && ++depth > limit)
                return TScan::tooDeep;
        }
        return TScan::fits;
    }

    // A declared entity is expanded by the parser wherever it is named, and
    // one whose value holds markup is parsed as elements there: entities that
    // name other entities (or themselves) or hold markup could nest or grow
    // without bound, so a declaration may hold neither. Declarations, comments
    // and the like start with "<!"; any other '<', and '&' or '%', is refused.
    bool DocumentTypeHoldsMarkupOrReferences (const TDocumentType& type)
    {
        auto p = type.start + 9;
        while (p != type.end && ! p.isEmpty())
        {
            const auto c = p.getAndAdvance();
            if (c == '&' || c == '%' || (c == '<' && *p != '!'))
                return true;
        }
        return false;
    }

    // References to entities other than the five the parser knows and
    // character references: each may expand to a declared value.
    juce::int64 CountEntityReferences (Cursor p)
    {
        juce::int64 count = 0;
        while (! p.isEmpty())
        {
            if (p.getAndAdvance() != '&')
                continue;
            if (*p == '#' || StartsWith (p, "amp;") || StartsWith (p, "lt;") || StartsWith (p, "gt;")
                || StartsWith (p, "quot;") || StartsWith (p, "apos;"))
                continue;
            ++count;
        }
        return count;
    }

    // The SVG reader follows links between elements by recursion: a use
    // element's target (xlink:href="#id"), which may be a use element again,
    // and a clip path named by url(#id) in an attribute, a style attribute or
    // a style sheet, whose elements may ask for clip paths again (their own,
    // or one they inherit from an ancestor). Links that come back to an
    // element being read recurse until the stack is gone. Every element that
    // may link is taken to link, and a target is taken to bring the links of
    // its whole subtree and of its ancestors: a circle or a chain deeper than
    // the limit is refused.
    struct TSvgLinks
    {
        std::vector<const juce::XmlElement*> elements;   // in document order
        std::vector<int> parent, subtreeEnd;
        std::vector<std::vector<int>> links;
        std::vector<int> missing;                        // links to ids no element has
        std::vector<int> state;                          // 0 unread, 1 being read, 2 read
        juce::int64 sheetLength = 0;                     // the style sheets' characters
        juce::int64 sheetBlockSteps = 0;                 // the costliest rule's, as StyleListSteps
    };

    // Ids named by url(...) in a text: each one found, and the one the SVG
    // reader itself takes from each declaration (from the first '#' to the
    // last ')' of the value).
    void AddUrlTargets (const juce::String& text, juce::StringArray& ids)
    {
        for (int at = text.indexOfIgnoreCase ("url("); at >= 0; at = text.indexOfIgnoreCase (at + 4, "url("))
        {
            const auto close = text.indexOfChar (at, ')');
            const auto inside = text.substring (at + 4, close < 0 ? text.length() : close);
            const auto hash = inside.indexOfChar ('#');
            if (hash >= 0)
                ids.add (inside.substring (hash + 1).trim());
        }

        juce::StringArray declarations;
        declarations.addTokens (text, ";{}", {});
        for (const auto& declaration : declarations)
        {
            auto value = declaration.fromFirstOccurrenceOf (":", false, false).trim();
            if (value.isEmpty())
                value = declaration.trim();
            if (value.startsWithIgnoreCase ("url"))
                ids.add (value.fromFirstOccurrenceOf ("#", false, false).upToLastOccurrenceOf (")", false, false).trim());
        }
    }

    // What one attribute's look-up in a list of declarations ("fill:#f00;
    // stroke:none") costs the SVG reader: it finds each place where the
    // attribute's name stands inside the list, each time counting from the
    // list's start, so a list costs its length times the places where a
    // looked-up name might stand.
    juce::int64 StyleListSteps (const juce::String& list)
    {
        if (list.isEmpty())
            return 0;
        const auto text = list.toStdString();
        juce::int64 places = 1;
        for (const char* name : { "fill", "stroke", "opacity", "font", "stop", "clip", "display", "text", "anchor" })
            for (auto at = text.find (name); at != std::string::npos; at = text.find (name, at + 1))
                ++places;
        return (juce::int64) text.size() * places;
    }

    TSvgLinks FindSvgLinks (const juce::XmlElement& root)
    {
        TSvgLinks svg;
        std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, -1 } };
        while (! pending.empty())
        {
            auto [element, parentIndex] = pending.back();
            pending.pop_back();
            if (element == nullptr)
            {
                svg.subtreeEnd[(size_t) parentIndex] = (int) svg.elements.size();
                continue;
            }
            const int index = (int) svg.elements.size();
            svg.elements.push_back (element);
            svg.parent.push_back (parentIndex);
            svg.subtreeEnd.push_back (index + 1);
            pending.push_back ({ nullptr, index });   // closes the subtree
            std::vector<const juce::XmlElement*> children;
            for (auto* child : element->getChildIterator())
                if (! child->isTextElement())
                    children.push_back (child);
            for (auto c = children.rbegin(); c != children.rend(); ++c)
                pending.push_back ({ *c, index });
        }

        // The reader finds an id at its first element in document order
        // below the root that is not a defs element.
        std::unordered_map<juce::String, int> byId;
        juce::StringArray sheetTargets;
        for (size_t i = 0; i < svg.elements.size(); ++i)
        {
            const auto* element = svg.elements[i];
            if (i > 0 && ! element->getTagName().equalsIgnoreCase ("defs") && element->hasAttribute ("id"))
                byId.emplace (element->getStringAttribute ("id"), (int) i);
            if (element->getTagNameWithoutNamespace() == "style")
            {
                const auto sheet = element->getAllSubText();
                svg.sheetLength += sheet.length();
                juce::StringArray rules;
                rules.addTokens (sheet, "{}", {});
                for (const auto& rule : rules)
                    svg.sheetBlockSteps = juce::jmax (svg.sheetBlockSteps, StyleListSteps (rule));
                AddUrlTargets (sheet, sheetTargets);
            }
        }

        svg.links.resize (svg.elements.size());
        svg.missing.assign (svg.elements.size(), 0);
        svg.state.assign (svg.elements.size(), 0);
        for (size_t i = 0; i < svg.elements.size(); ++i)
        {
            const auto* element = svg.elements[i];
            juce::StringArray ids;
            for (int a = 0; a < element->getNumAttributes(); ++a)
            {
                const auto value = element->getAttributeValue (a);
                if (element->getAttributeName (a) == "xlink:href" && value.startsWithChar ('#'))
                    ids.add (value.substring (1));
                AddUrlTargets (value, ids);
            }
            if (element->hasAttribute ("class"))
                ids.addArray (sheetTargets);
            for (const auto& id : ids)
            {
                auto found = byId.find (id);
                if (found != byId.end())
                    svg.links[i].push_back (found->second);
                else
                    ++svg.missing[i];
            }
        }
        return svg;
    }

    // Steps of the SVG reader's work, which the counts of the text leave
    // open. A link's target is searched for from the document's start, in
    // document order (a missing one through every element), and a clip
    // path's elements are drawn again for each element it clips; links
    // (fill, stroke, clip paths) are inherited, so each element asks those of
    // all its ancestors too. An element with a class looks through the whole
    // style sheet for each of its attributes, and one without goes on to its
    // ancestors, whose style attributes are searched as StyleListSteps says.
    // Each element is charged what it and its
    // ancestors ask (every link taken as followed, as for the circles above);
    // the sum is bounded.
    juce::int64 SvgReadingSteps (const TSvgLinks& svg)
    {
        const auto count = (juce::int64) svg.elements.size();
        std::vector<juce::int64> inherited (svg.elements.size(), 0);
        juce::int64 total = 0;
        for (size_t i = 0; i < svg.elements.size(); ++i)
        {
            const auto* element = svg.elements[i];
            juce::int64 own = svg.missing[i] * count;
            for (auto target : svg.links[i])
                own += target + 1 + 16 * (juce::int64) (svg.subtreeEnd[(size_t) target] - target);
            if (element->hasAttribute ("class"))
                own += svg.sheetLength + svg.sheetBlockSteps;
            own += StyleListSteps (element->getStringAttribute ("style"));
            const auto parent = svg.parent[i];
            inherited[i] = own + (parent >= 0 ? inherited[(size_t) parent] : 0);
            total += inherited[i];
            if (total > XmlInputCheck::maximumSvgSteps)
                break;
        }
        return total;
    }

    bool SvgLinksLoopOrGoDeeperThan (TSvgLinks& svg, int limit)
    {

        // Reading a target reads its subtree and asks its ancestors' styles.
        std::function<bool (int, int)> loops = [&] (int target, int depth)
        {
            if (svg.state[(size_t) target] == 1 || depth > limit)
                return true;
            if (svg.state[(size_t) target] == 2)
                return false;
            svg.state[(size_t) target] = 1;
            auto follow = [&] (int from)
            {
                for (auto next : svg.links[(size_t) from])
                    if (loops (next, depth + 1))
                        return true;
                return false;
            };
            for (int i = target; i < svg.subtreeEnd[(size_t) target]; ++i)
                if (follow (i))
                    return true;
            for (int up = svg.parent[(size_t) target]; up >= 0; up = svg.parent[(size_t) up])
                if (follow (up))
                    return true;
            svg.state[(size_t) target] = 2;
            return false;
        };

        for (size_t i = 0; i < svg.elements.size(); ++i)
            for (auto target : svg.links[i])
                if (loops (target, 1))
                    return true;
        return false;
    }

    juce::String SizeText (size_t bytes)
    {
        return juce::String ((juce::int64) (bytes / (1024 * 1024))) + " MB";
    }

    bool IsSvgElement (const juce::XmlElement& element)
    {
        // In any case, as the drawing reader compares it.
        return element.getTagName().equalsIgnoreCase ("svg");
    }

    void SetReason (juce::String* whyNot, const juce::String& reason)
    {
        if (whyNot != nullptr)
            *whyNot = reason;
    }
}

juce::String XmlInputCheck::FindProblem (const juce::String& text, int depthLimit)
{
    const auto bytes = text.getNumBytesAsUTF8();
    if (bytes > maximumBytes)
        return "is larger than " + XmlInputScan::SizeText (maximumBytes);

    auto body = text.getCharPointer();
    const auto type = XmlInputScan::FindDocumentType (text);
    if (type.start.getAddress() != nullptr)
    {
        if (! type.complete)
            return "has a document type declaration that does not end";
        if (XmlInputScan::DocumentTypeHoldsMarkupOrReferences (type))
            return "declares entities that hold markup or other entities";

        // Every reference may stand for the longest value the declaration
        // holds, which is shorter than the declaration itself.
        const auto declarationBytes = (juce::int64) (type.end.getAddress() - type.start.getAddress());
        const auto references = XmlInputScan::CountEntityReferences (type.end);
        if (references > 0 && (juce::int64) bytes + references * declarationBytes > (juce::int64) maximumBytes)
            return "is larger than " + XmlInputScan::SizeText (maximumBytes) + " once its entities are expanded";
        body = type.end;
    }

    switch (XmlInputScan::ScanBody (body, depthLimit))
    {
        case XmlInputScan::TScan::tooDeep:    return "nests elements deeper than " + juce::String (depthLimit) + " levels";
        case XmlInputScan::TScan::malformed:  return "is not well-formed XML";
        case XmlInputScan::TScan::textAfterInstruction:
            return "has text after a processing instruction inside an element, which the XML reader cannot read";
        case XmlInputScan::TScan::tooManyNames:
            return "holds more than " + juce::String (maximumNames) + " different names";
        case XmlInputScan::TScan::tooManyAttributes:
            return "holds more attributes on its elements than are read in good time";
        case XmlInputScan::TScan::fits:       break;
    }
    return {};
}

std::unique_ptr<juce::XmlElement> XmlInputCheck::Parse (const juce::String& text, juce::String* whyNot)
{
    auto problem = FindProblem (text);
    if (problem.isNotEmpty())
    {
        XmlInputScan::SetReason (whyNot, "it " + problem);
        return {};
    }

    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (element == nullptr)
    {
        XmlInputScan::SetReason (whyNot, "it is not XML (" + document.getLastParseError() + ")");
        return {};
    }
    return element;
}

juce::String XmlInputCheck::ReadText (const juce::File& file, juce::String* whyNot)
{
    if (! file.existsAsFile())
    {
        XmlInputScan::SetReason (whyNot, "it does not exist");
        return {};
    }
    // Text in UTF-16 takes up to twice its characters' UTF-8 size.
    if (file.getSize() > (juce::int64) maximumBytes * 2)
    {
        XmlInputScan::SetReason (whyNot, "it is larger than " + XmlInputScan::SizeText (maximumBytes));
        return {};
    }

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
    {
        XmlInputScan::SetReason (whyNot, "it cannot be read");
        return {};
    }
    auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    auto problem = FindProblem (text);
    if (problem.isNotEmpty())
    {
        XmlInputScan::SetReason (whyNot, "it " + problem);
        return {};
    }
    return text;
}

std::unique_ptr<juce::XmlElement> XmlInputCheck::Parse (const juce::File& file, juce::String* whyNot)
{
    juce::String why;
    auto text = ReadText (file, &why);
    if (why.isNotEmpty())
    {
        XmlInputScan::SetReason (whyNot, why);
        return {};
    }
    return Parse (text, whyNot);
}

juce::String XmlInputCheck::FindSvgProblem (const juce::XmlElement& svg)
{
    // As the drawing reader asks, without its complaint about the case.
    if (! (svg.getTagName().equalsIgnoreCase ("svg") || svg.getTagNameWithoutNamespace() == "svg"))
        return "is not an SVG drawing";
    auto links = XmlInputScan::FindSvgLinks (svg);
    if (XmlInputScan::SvgReadingSteps (links) > maximumSvgSteps)
        return "asks more of the SVG reader (links, clip paths, styles) than is read in good time";
    if (XmlInputScan::SvgLinksLoopOrGoDeeperThan (links, maximumDepth))
        return "links elements in a circle or deeper than " + juce::String (maximumDepth) + " levels";
    return {};
}

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateSvgDrawable (const juce::XmlElement& svg, juce::String* whyNot)
{
    const auto problem = FindSvgProblem (svg);
    if (problem.isNotEmpty())
    {
        XmlInputScan::SetReason (whyNot, "it " + problem);
        return {};
    }
    const auto imageProblem = ImageDecodeCheck::FindSvgImageProblem (svg);
    if (imageProblem.isNotEmpty())
    {
        XmlInputScan::SetReason (whyNot, "it " + imageProblem);
        return {};
    }
    auto drawable = juce::Drawable::createFromSVG (svg);
    if (drawable == nullptr)
        XmlInputScan::SetReason (whyNot, "its drawing is empty");
    return drawable;
}

namespace XmlInputScan
{
    // A drawing from a checked document element. As the framework's own
    // readers of SVG text and files, the root is exactly "svg".
    std::unique_ptr<juce::Drawable> SvgDrawableFromParsed (std::unique_ptr<juce::XmlElement> element, juce::String* whyNot)
    {
        if (element == nullptr)
            return {};
        if (! IsSvgElement (*element))
        {
            SetReason (whyNot, "it is not an SVG drawing");
            return {};
        }
        return XmlInputCheck::CreateSvgDrawable (*element, whyNot);
    }
}

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateSvgDrawable (const juce::String& text, juce::String* whyNot)
{
    return XmlInputScan::SvgDrawableFromParsed (Parse (text, whyNot), whyNot);
}

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateSvgDrawable (const juce::File& file, juce::String* whyNot)
{
    return XmlInputScan::SvgDrawableFromParsed (Parse (file, whyNot), whyNot);
}

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateDrawable (const void* data, size_t size, juce::String* whyNot)
{
    if (data == nullptr || size == 0)
    {
        XmlInputScan::SetReason (whyNot, "it is empty");
        return {};
    }
    juce::String pictureProblem;
    auto image = ImageDecodeCheck::Decode (data, size, {}, &pictureProblem);
    if (image.isValid())
        return std::make_unique<juce::DrawableImage> (image);
    if (pictureProblem.isNotEmpty())
    {
        XmlInputScan::SetReason (whyNot, pictureProblem);
        return {};
    }

    if (size > maximumBytes * 2)
    {
        XmlInputScan::SetReason (whyNot, "it is larger than " + XmlInputScan::SizeText (maximumBytes));
        return {};
    }
    return CreateSvgDrawable (juce::String::createStringFromData (data, (int) size), whyNot);
}

namespace
{
    void DeleteTextElements (juce::XmlElement& element)
    {
        element.deleteAllTextElements();
        for (auto* child : element.getChildIterator())
            DeleteTextElements (*child);
    }
}

juce::ValueTree XmlInputCheck::ToValueTree (const juce::XmlElement& element)
{
    if (element.isTextElement())
        return {};
    juce::XmlElement elementsOnly (element);
    DeleteTextElements (elementsOnly);
    return juce::ValueTree::fromXml (elementsOnly);
}
