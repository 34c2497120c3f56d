#include "platform/XmlInputCheck.h"
#include "platform/ImageDecodeCheck.h"
#include <cstring>
#include <functional>
#include <unordered_map>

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

    enum class TScan { fits, tooDeep, malformed };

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
    // would not.
    bool ReadTag (Cursor& p, bool& opens)
    {
        for (;;)
        {
            SkipSpace (p);
            const auto c = *p;
            if (c == '/' && p[1] == '>')
            {
                p += 2;
                opens = false;
                return true;
            }
            if (c == '>')
            {
                ++p;
                opens = true;
                return true;
            }
            if (! IsXmlNameCharacter (c))
                return false;

            while (IsXmlNameCharacter (*p))
                ++p;
            SkipSpace (p);
            if (*p != '=')
                return false;
            ++p;
            SkipSpace (p);
            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return false;
            ++p;
            for (;;)
            {
                const auto v = *p;
                if (v == 0)
                    return false;
                if (v == quote)
                    break;
                if (v == '&')
                {
                    if (! SkipReference (p))
                        return false;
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
            if (StartsWith (p, "<?"))              { p += 2; SkipPast (p, "?>");  continue; }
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
            while (IsXmlNameCharacter (*p))
                ++p;
            bool opens = false;
            if (! ReadTag (p, opens))
                return TScan::malformed;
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
        std::vector<int> state;                          // 0 unread, 1 being read, 2 read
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

    bool SvgLinksLoopOrGoDeeperThan (const juce::XmlElement& root, int limit)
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
            if (i > 0 && ! element->hasTagName ("defs") && element->hasAttribute ("id"))
                byId.emplace (element->getStringAttribute ("id"), (int) i);
            if (element->getTagNameWithoutNamespace() == "style")
                AddUrlTargets (element->getAllSubText(), sheetTargets);
        }

        svg.links.resize (svg.elements.size());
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
            }
        }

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
        return element.hasTagName ("svg");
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

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateSvgDrawable (const juce::XmlElement& svg, juce::String* whyNot)
{
    if (! svg.hasTagNameIgnoringNamespace ("svg"))
    {
        XmlInputScan::SetReason (whyNot, "it is not an SVG drawing");
        return {};
    }
    if (XmlInputScan::SvgLinksLoopOrGoDeeperThan (svg, maximumDepth))
    {
        XmlInputScan::SetReason (whyNot, "it links elements in a circle or deeper than " + juce::String (maximumDepth) + " levels");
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
