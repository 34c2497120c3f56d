#include "platform/XmlInputCheck.h"
#include "platform/PictureTrial.h"
#include "platform/ImageDecodeCheck.h"
#include <cstring>
#include <functional>
#include <mutex>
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

    // The framework's pool of names is one for the process, and a name in it
    // costs every later new name a step (the pool is a sorted array): files
    // that each stay within the bound of names add up. The names of every
    // document let through are kept here, held, until a document would bring
    // them past the bound; then those nobody else holds any longer (the files
    // they came from are closed) are let go, and the pool drops them. What
    // the pool holds from files stays within one document's bound, so that
    // reading many files costs time in proportion to their size.
    class TNameLedger
    {
    public:
        static TNameLedger& Get()
        {
            static TNameLedger ledger;
            return ledger;
        }

        // False when the document's new names would bring the names held
        // from files past the bound, even after those no longer held are
        // let go; otherwise the names are held from now on.
        bool Admit (const TNameCount& names)
        {
            const std::lock_guard<std::mutex> guard (lock);
            auto fresh = CountFresh (names);
            if (fresh == 0)
                return true;
            if (held.size() + fresh > (size_t) XmlInputCheck::maximumNames)
            {
                LetGoOfUnheld();
                fresh = CountFresh (names);
                if (held.size() + fresh > (size_t) XmlInputCheck::maximumNames)
                    return false;
            }
            auto& pool = juce::StringPool::getGlobalPool();
            for (const auto& name : names.seen)
            {
                std::string key (name);
                if (held.find (key) == held.end())
                {
                    auto pooled = pool.getPooledString (juce::String::fromUTF8 (name.data(), (int) name.size()));
                    held.emplace (std::move (key), std::move (pooled));
                }
            }
            return true;
        }

    private:
        size_t CountFresh (const TNameCount& names) const
        {
            size_t fresh = 0;
            for (const auto& name : names.seen)
                fresh += held.find (std::string (name)) == held.end() ? 1 : 0;
            return fresh;
        }

        // A name the pool and this ledger alone refer to is held by no tree.
        void LetGoOfUnheld()
        {
            for (auto entry = held.begin(); entry != held.end();)
                entry = entry->second.getReferenceCount() <= 2 ? held.erase (entry) : std::next (entry);
            juce::StringPool::getGlobalPool().garbageCollect();
        }

        std::mutex lock;
        std::unordered_map<std::string, juce::String> held;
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
    TScan ScanBody (Cursor p, int limit, TNameCount& names)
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
    // the limit is refused. An element with a class is taken to name every
    // target of the style sheets, which are held once, as a node of their own
    // (the last index) that every such element links to.
    struct TSvgLink
    {
        int target = 0;
        // How often the reader searches for the target and reads it: a use
        // element's target up to three times (as a path, then as text, then
        // as a picture, each pass down the whole chain of uses).
        juce::int64 passes = 1;
    };

    struct TSvgLinks
    {
        std::vector<const juce::XmlElement*> elements;   // in document order
        std::vector<int> parent, subtreeEnd;
        std::vector<std::vector<TSvgLink>> links;
        std::vector<juce::int64> missing;                // searches for ids no element has
        std::vector<char> classed;                       // looks its styles up in the sheets
        std::vector<juce::int64> stopSteps;              // building the element as a gradient
        std::vector<juce::int64> localSteps;             // its transform, and fitting it to its children
        // The parts of those two, kept apart so that a refusal can name the
        // kind of work that made it (CountSvgSteps).
        std::vector<juce::int64> gradientStopSteps, gradientTransformSteps, transformSteps, groupSteps;
        std::vector<TSvgLink> sheetLinks;
        juce::int64 sheetMissing = 0;
        juce::int64 sheetLength = 0;                     // the style sheets' characters
        juce::int64 sheetBlockSteps = 0;                 // the costliest rule's, as StyleListSteps
        juce::int64 sheetJoinSteps = 0;                  // gathering the sheets into one text
        std::vector<int> state;                          // 0 unread, 1 being read, 2 read (sheets last)
        std::vector<juce::int64> targetSteps;            // reading a target, its links followed
        std::vector<juce::int64> ownSteps, inheritedSteps;   // -1 until known
    };

    // Sums of steps stop growing far above any bound, so that no count of a
    // hostile drawing overflows.
    constexpr juce::int64 stepCeiling = (juce::int64) 1 << 40;

    juce::int64 AddSteps (juce::int64 a, juce::int64 b)
    {
        return juce::jmin (a + b, stepCeiling);
    }

    juce::int64 MultiplySteps (juce::int64 a, juce::int64 b)
    {
        return a == 0 || b <= stepCeiling / a ? juce::jmin (a * b, stepCeiling) : stepCeiling;
    }

    bool StartsWithIgnoringCase (Cursor p, const char* ascii)
    {
        return juce::CharacterFunctions::compareIgnoreCaseUpTo (p, juce::CharPointer_ASCII (ascii), (int) std::strlen (ascii)) == 0;
    }

    // The first `c` at or after `from`, or the end of the text.
    Cursor FindCharacter (Cursor from, juce::juce_wchar c)
    {
        while (! from.isEmpty() && *from != c)
            ++from;
        return from;
    }

    // Ids named by url(...) in a text, each handed to `add`: each one found
    // (from the '#' after "url(" to the next ')'), the one the SVG reader
    // itself takes from the whole text and from each declaration (from the
    // first '#' to the last ')' of the value). One pass over the text: the
    // places searched for only move forward. An id found after "url(" that
    // holds another "url(" (as in "url(#a fill:url(#b)") names no element
    // unless some element's id holds "url(" (`idsHoldUrl`): it is handed on
    // as an id no element has, without being made.
    void AddUrlTargets (const juce::String& text, bool idsHoldUrl, const std::function<void (const juce::String&)>& addTarget,
                        const std::function<void()>& addMissing)
    {
        // Each id once: the reader takes one from each value it looks up.
        std::unordered_set<juce::String> seen;
        auto add = [&] (const juce::String& id)
        {
            if (seen.insert (id).second)
                addTarget (id);
        };
        const auto start = text.getCharPointer();
        Cursor close = start, hash = start, nextUrl = start;
        auto findUrl = [] (Cursor from)
        {
            while (! from.isEmpty() && ! StartsWithIgnoringCase (from, "url("))
                ++from;
            return from;
        };
        Cursor lastHash { nullptr }, lastClose { nullptr };
        for (auto at = findUrl (start); ! at.isEmpty(); at = findUrl (at + 4))
        {
            const auto inside = at + 4;
            if (close.getAddress() < inside.getAddress())
                close = FindCharacter (inside, ')');
            if (hash.getAddress() < inside.getAddress())
                hash = FindCharacter (inside, '#');
            if (hash.getAddress() >= close.getAddress() || hash.isEmpty())
                continue;
            if (hash == lastHash && close == lastClose)
                continue;
            lastHash = hash;
            lastClose = close;
            if (nextUrl.getAddress() <= hash.getAddress())
                nextUrl = findUrl (hash + 1);
            if (nextUrl.getAddress() < close.getAddress() && ! idsHoldUrl)
                addMissing();
            else
                add (juce::String (hash + 1, close).trim());
        }

        auto addValue = [&add] (const juce::String& value)
        {
            if (value.startsWithIgnoreCase ("url"))
                if (const auto id = value.fromFirstOccurrenceOf ("#", false, false).upToLastOccurrenceOf (")", false, false).trim(); id.isNotEmpty())
                    add (id);
        };
        addValue (text);
        for (auto p = start;;)
        {
            auto end = p;
            while (! end.isEmpty() && *end != ';' && *end != '{' && *end != '}')
                ++end;
            const juce::String declaration (p, end);
            auto value = declaration.fromFirstOccurrenceOf (":", false, false).trim();
            addValue (value.isEmpty() ? declaration.trim() : value);
            if (end.isEmpty())
                break;
            p = end + 1;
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
        return MultiplySteps ((juce::int64) text.size(), places);
    }

    // What the SVG reader's reading of a transform list costs: each step
    // takes the text after the next ')' as a new copy, so a list costs its
    // length for each of its steps.
    juce::int64 TransformSteps (const juce::String& list)
    {
        if (list.isEmpty())
            return 0;
        juce::int64 steps = 1;
        for (auto p = list.getCharPointer(); ! p.isEmpty(); ++p)
            steps += *p == ')' ? 1 : 0;
        return MultiplySteps ((juce::int64) list.length(), steps);
    }

    bool IsStop (const juce::XmlElement& element)
    {
        // As the gradient reader picks its stops.
        return element.getTagName().equalsIgnoreCase ("stop");
    }

    // The kinds of the reader's work besides its links, clip paths,
    // gradients' stops and styles, which are always counted.
    enum TSvgStepKinds
    {
        linkSvgSteps = 0,
        transformSvgSteps = 1,   // transform lists, a gradient's too
        groupSvgSteps = 2,       // groups fitted to their children
        allSvgSteps = transformSvgSteps | groupSvgSteps
    };

    // Counts the kinds given from now on, forgetting what was measured
    // before (the steps of targets and ancestors must be measured again).
    void CountSvgSteps (TSvgLinks& svg, int kinds)
    {
        const auto count = svg.elements.size();
        const bool transforms = (kinds & transformSvgSteps) != 0, groups = (kinds & groupSvgSteps) != 0;
        svg.stopSteps.assign (count, 0);
        svg.localSteps.assign (count, 0);
        for (size_t i = 0; i < count; ++i)
        {
            svg.stopSteps[i] = AddSteps (svg.gradientStopSteps[i], transforms ? svg.gradientTransformSteps[i] : 0);
            svg.localSteps[i] = AddSteps (transforms ? svg.transformSteps[i] : 0, groups ? svg.groupSteps[i] : 0);
        }
        svg.state.assign (count + 1, 0);
        svg.targetSteps.assign (count + 1, 0);
        svg.ownSteps.assign (count, -1);
        svg.inheritedSteps.assign (count, -1);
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
        const auto count = svg.elements.size();
        std::unordered_map<juce::String, int> byId;
        bool idsHoldUrl = false;
        for (size_t i = 1; i < count; ++i)
        {
            const auto* element = svg.elements[i];
            if (! element->getTagName().equalsIgnoreCase ("defs") && element->hasAttribute ("id"))
            {
                const auto id = element->getStringAttribute ("id");
                byId.emplace (id, (int) i);
                idsHoldUrl = idsHoldUrl || id.containsIgnoreCase ("url(");
            }
        }
        auto resolve = [&] (std::vector<TSvgLink>& into, juce::int64& missing, juce::int64 passes)
        {
            return [&into, &missing, &byId, passes] (const juce::String& id)
            {
                if (const auto found = byId.find (id); found != byId.end())
                    into.push_back ({ found->second, passes });
                else
                    missing += passes;
            };
        };

        // The reader gathers the style sheets into one text, each put before
        // those read earlier; it reads no sheet inside another.
        std::vector<char> insideSheet (count, 0);
        for (size_t i = 0; i < count; ++i)
        {
            const auto* element = svg.elements[i];
            const bool sheet = element->getTagNameWithoutNamespace() == "style";
            const auto parent = svg.parent[i];
            insideSheet[i] = (char) (parent >= 0 && (insideSheet[(size_t) parent] || svg.elements[(size_t) parent]->getTagNameWithoutNamespace() == "style"));
            if (! sheet || insideSheet[i])
                continue;
            const auto text = element->getAllSubText();
            svg.sheetLength += text.length();
            svg.sheetJoinSteps = AddSteps (svg.sheetJoinSteps, svg.sheetLength);
            for (auto p = text.getCharPointer();;)
            {
                auto end = p;
                while (! end.isEmpty() && *end != '{' && *end != '}')
                    ++end;
                svg.sheetBlockSteps = juce::jmax (svg.sheetBlockSteps, StyleListSteps (juce::String (p, end)));
                if (end.isEmpty())
                    break;
                p = end + 1;
            }
            AddUrlTargets (text, idsHoldUrl, resolve (svg.sheetLinks, svg.sheetMissing, 1),
                           [&svg] { ++svg.sheetMissing; });
        }

        svg.links.resize (count);
        svg.missing.assign (count, 0);
        svg.classed.assign (count, 0);
        svg.stopSteps.assign (count, 0);
        std::vector<int> hrefTarget (count, -1);
        for (size_t i = 0; i < count; ++i)
        {
            const auto* element = svg.elements[i];
            const bool use = element->getTagNameWithoutNamespace() == "use";
            auto& missing = svg.missing[i];
            for (int a = 0; a < element->getNumAttributes(); ++a)
            {
                const auto value = element->getAttributeValue (a);
                if (element->getAttributeName (a) == "xlink:href" && value.startsWithChar ('#'))
                {
                    const auto before = svg.links[i].size();
                    resolve (svg.links[i], missing, use ? 3 : 1) (value.substring (1));
                    if (svg.links[i].size() > before)
                        hrefTarget[i] = svg.links[i].back().target;
                }
                AddUrlTargets (value, idsHoldUrl, resolve (svg.links[i], missing, 1), [&missing] { ++missing; });
            }
            svg.classed[i] = (char) element->hasAttribute ("class");
        }

        // A gradient is built again for each shape that names it, from its
        // own stops and those of the gradient it links to, each stop placed
        // by a search through those placed before it.
        std::vector<juce::int64> stops (count, 0);
        for (size_t i = 0; i < count; ++i)
            for (auto* child : svg.elements[i]->getChildIterator())
                stops[i] += IsStop (*child) ? 1 : 0;
        for (size_t i = 0; i < count; ++i)
        {
            const auto all = stops[i] + (hrefTarget[i] >= 0 ? stops[(size_t) hrefTarget[i]] : 0);
            svg.gradientStopSteps.push_back (MultiplySteps (all, all + 1) / 2);
            svg.gradientTransformSteps.push_back (TransformSteps (svg.elements[i]->getStringAttribute ("gradientTransform")));
        }

        // Each element reads its own transform list once per reading. A group
        // fits its bounds to all its children as each child is added, and to
        // them again as a child's own bounds change, which each element added
        // below that child can make happen: its children times the elements
        // below it, a drawing of many siblings costing their square.
        std::vector<juce::int64> children (count, 0);
        for (size_t i = 1; i < count; ++i)
            ++children[(size_t) svg.parent[i]];
        for (size_t i = 0; i < count; ++i)
        {
            svg.transformSteps.push_back (TransformSteps (svg.elements[i]->getStringAttribute ("transform")));
            svg.groupSteps.push_back (MultiplySteps (children[i], (juce::int64) (svg.subtreeEnd[i] - (int) i - 1)));
        }
        CountSvgSteps (svg, allSvgSteps);
        return svg;
    }

    // Steps of the SVG reader's work, which the counts of the text leave
    // open. A link's target is searched for from the document's start, in
    // document order (a missing one through every element), once for each
    // pass of the reader over it; a clip path's elements are drawn again for
    // each element it clips, and a gradient is built again, stop by stop and
    // with its transform list, for each shape it fills. Links (fill, stroke, clip paths) are inherited, so
    // each element asks those of all its ancestors too. An element with a
    // class looks through the whole style sheet for each of its attributes,
    // and one without goes on to its ancestors, whose style attributes are
    // searched as StyleListSteps says. What an element's reading costs of
    // itself alone (its transform list, the fitting of a group to its
    // children) is its local steps, which no element below it asks again.
    juce::int64 LinkSteps (const TSvgLinks& svg, const TSvgLink& link, bool followed)
    {
        const auto target = link.target;
        auto steps = AddSteps (MultiplySteps (link.passes, target + 1),
                               AddSteps (16 * (juce::int64) (svg.subtreeEnd[(size_t) target] - target), svg.stopSteps[(size_t) target]));
        // Reading the target follows its own links (in each pass, down the
        // same chain): a chain of uses is walked again for every use that
        // names it.
        return followed ? AddSteps (steps, svg.targetSteps[(size_t) target]) : steps;
    }

    juce::int64 SheetSteps (const TSvgLinks& svg, bool followed)
    {
        auto steps = AddSteps (svg.sheetLength + svg.sheetBlockSteps,
                               MultiplySteps (svg.sheetMissing, (juce::int64) svg.elements.size()));
        for (const auto& link : svg.sheetLinks)
            steps = AddSteps (steps, LinkSteps (svg, link, followed));
        return steps;
    }

    // What the element asks itself. With `followed`, the targets' own links
    // are counted too (each target's steps must be known: see
    // SvgLinksLoopOrGoDeeperThan).
    juce::int64 OwnSteps (const TSvgLinks& svg, size_t i, bool followed, juce::int64 sheetSteps)
    {
        auto own = MultiplySteps (svg.missing[i], (juce::int64) svg.elements.size());
        for (const auto& link : svg.links[i])
            own = AddSteps (own, LinkSteps (svg, link, followed));
        if (svg.classed[i])
            own = AddSteps (own, sheetSteps);
        return AddSteps (own, StyleListSteps (svg.elements[i]->getStringAttribute ("style")));
    }

    // Each element is charged what it and its ancestors ask (every link
    // taken as followed, as for the circles above); the sum is bounded.
    // Without `followed`, a target's own links are left out: a first measure
    // that bounds the work of finding circles.
    juce::int64 SvgReadingSteps (const TSvgLinks& svg, bool followed)
    {
        std::vector<juce::int64> inherited (svg.elements.size(), 0);
        const auto sheetSteps = SheetSteps (svg, followed);
        juce::int64 total = svg.sheetJoinSteps;
        for (size_t i = 0; i < svg.elements.size(); ++i)
        {
            const auto own = followed ? svg.ownSteps[i] : OwnSteps (svg, i, false, sheetSteps);
            const auto parent = svg.parent[i];
            inherited[i] = AddSteps (own, parent >= 0 ? inherited[(size_t) parent] : 0);
            total = AddSteps (total, AddSteps (inherited[i], svg.localSteps[i]));
            if (total > XmlInputCheck::maximumSvgSteps)
                break;
        }
        return total;
    }

    // Finds circles and chains deeper than the limit; on the way, once a
    // target has been read (all it leads to read before it), its steps are
    // known: what its subtree's elements ask, each with its ancestors'.
    bool SvgLinksLoopOrGoDeeperThan (TSvgLinks& svg, int limit)
    {
        const auto sheet = svg.elements.size();
        std::function<juce::int64 (size_t)> inheritedSteps = [&] (size_t i)
        {
            if (svg.inheritedSteps[i] < 0)
            {
                if (svg.ownSteps[i] < 0)
                    svg.ownSteps[i] = OwnSteps (svg, i, true, svg.targetSteps[sheet]);
                const auto parent = svg.parent[i];
                svg.inheritedSteps[i] = AddSteps (svg.ownSteps[i], parent >= 0 ? inheritedSteps ((size_t) parent) : 0);
            }
            return svg.inheritedSteps[i];
        };

        // Reading a target reads its subtree and asks its ancestors' styles.
        std::function<bool (size_t, int)> loops;
        auto follow = [&] (size_t from, int depth)
        {
            for (const auto& next : svg.links[from])
                if (loops ((size_t) next.target, depth + 1))
                    return true;
            return svg.classed[from] && loops (sheet, depth);
        };
        loops = [&] (size_t target, int depth)
        {
            if (svg.state[target] == 1 || depth > limit)
                return true;
            if (svg.state[target] == 2)
                return false;
            svg.state[target] = 1;
            if (target == sheet)
            {
                for (const auto& next : svg.sheetLinks)
                    if (loops ((size_t) next.target, depth + 1))
                        return true;
                svg.targetSteps[sheet] = SheetSteps (svg, true);
                svg.state[target] = 2;
                return false;
            }
            const auto end = (size_t) svg.subtreeEnd[target];
            for (auto i = target; i < end; ++i)
                if (follow (i, depth))
                    return true;
            for (int up = svg.parent[target]; up >= 0; up = svg.parent[(size_t) up])
                if (follow ((size_t) up, depth))
                    return true;
            juce::int64 steps = 0;
            for (auto i = target; i < end; ++i)
                steps = AddSteps (steps, AddSteps (inheritedSteps (i), svg.localSteps[i]));
            svg.targetSteps[target] = steps;
            svg.state[target] = 2;
            return false;
        };

        for (size_t i = 0; i < sheet; ++i)
            if (follow (i, 0))
                return true;
        for (size_t i = 0; i < sheet; ++i)
            inheritedSteps (i);
        return false;
    }

    // Whether the reading asks more than the bound when only the kinds given
    // are counted besides the links. A measure with `followed` finds the
    // steps of the targets again first: the drawing has no circle, as the
    // measure that refused it found.
    bool SvgReadingGoesPast (TSvgLinks& svg, bool followed, int kinds)
    {
        CountSvgSteps (svg, kinds);
        if (followed)
            SvgLinksLoopOrGoDeeperThan (svg, XmlInputCheck::maximumDepth);
        return SvgReadingSteps (svg, followed) > XmlInputCheck::maximumSvgSteps;
    }

    // Why a drawing the reading measure refused asks too much, worded to
    // follow "it ": the links and styles when they alone take the reading
    // past the bound; else the transform lists, or the groups, when leaving
    // that kind's work out (and only that kind's) brings it back under; else
    // both.
    juce::String TooMuchForTheSvgReader (TSvgLinks& svg, bool followed)
    {
        const auto tooMuch = [] (const char* what)
        {
            return juce::String ("asks more of the SVG reader (") + what + ") than is read in good time";
        };
        juce::String reason;
        if (SvgReadingGoesPast (svg, followed, linkSvgSteps))
        {
            reason = tooMuch ("links, clip paths, gradients, styles");
        }
        else
        {
            const bool underWithoutTransforms = ! SvgReadingGoesPast (svg, followed, groupSvgSteps);
            const bool underWithoutGroups = ! SvgReadingGoesPast (svg, followed, transformSvgSteps);
            if (underWithoutTransforms && ! underWithoutGroups)
                reason = tooMuch ("transform lists");
            else if (underWithoutGroups && ! underWithoutTransforms)
                reason = tooMuch ("groups of many shapes, each fitted to its children as they come");
            else
                reason = tooMuch ("transform lists, groups of many shapes");
        }
        CountSvgSteps (svg, allSvgSteps);
        return reason;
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

    XmlInputScan::TNameCount names;
    switch (XmlInputScan::ScanBody (body, depthLimit, names))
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
    if (! XmlInputScan::TNameLedger::Get().Admit (names))
        return "holds more different names than the " + juce::String (maximumNames)
             + " that the program keeps from the files it has open";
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
    // The links as they stand bound the search for circles; the links
    // followed to their ends bound the reading.
    if (XmlInputScan::SvgReadingSteps (links, false) > maximumSvgSteps)
        return XmlInputScan::TooMuchForTheSvgReader (links, false);
    if (XmlInputScan::SvgLinksLoopOrGoDeeperThan (links, maximumDepth))
        return "links elements in a circle or deeper than " + juce::String (maximumDepth) + " levels";
    if (XmlInputScan::SvgReadingSteps (links, true) > maximumSvgSteps)
        return XmlInputScan::TooMuchForTheSvgReader (links, true);
    return {};
}

namespace XmlInputScan
{
    constexpr const char* dashArrayName = "stroke-dasharray";

    // The shortest length of a dash array's pattern as the SVG reader reads
    // it, 0 when it dashes nothing (none, or a single length of zero or
    // less), with the most lengths it holds in `lengths`. A length of zero
    // or less reads as a thousandth; one in percent of the drawing's width
    // counts as a thousandth too, the width not being known here: never more
    // than the reader's.
    double DashPeriod (const juce::String& value, int& lengths)
    {
        const auto text = value.trim();
        if (text.equalsIgnoreCase ("none") || text.equalsIgnoreCase ("null"))
            return 0.0;
        juce::StringArray tokens;
        tokens.addTokens (text, ", \t\r\n", "");
        tokens.removeEmptyStrings();
        double period = 0.0;
        for (const auto& token : tokens)
        {
            auto length = token.getDoubleValue();
            if (! std::isfinite (length) || length <= 0.0 || token.endsWithChar ('%'))
            {
                if (tokens.size() == 1)
                    return 0.0;
                length = 0.001;
            }
            period += length;
        }
        lengths = juce::jmax (lengths, tokens.size());
        return period;
    }

    // The shortest pattern of every dash array the drawing holds (in
    // attributes, style attributes and style sheets), 0 when it has none.
    double ShortestDashPeriod (const juce::XmlElement& root, int& lengths)
    {
        double shortest = 0.0;
        auto take = [&shortest, &lengths] (const juce::String& value)
        {
            const auto period = DashPeriod (value, lengths);
            if (period > 0.0 && (shortest == 0.0 || period < shortest))
                shortest = period;
        };
        // Values named in lists of declarations: from the ':' to the end of
        // the declaration.
        auto takeFromList = [&take] (const juce::String& list)
        {
            for (int at = list.indexOf (dashArrayName); at >= 0; at = list.indexOf (at + 1, dashArrayName))
            {
                const auto colon = list.indexOfChar (at, ':');
                if (colon < 0)
                    break;
                auto end = colon + 1;
                while (end < list.length() && list[end] != ';' && list[end] != '}' && list[end] != '"')
                    ++end;
                take (list.substring (colon + 1, end));
            }
        };
        std::vector<const juce::XmlElement*> toVisit { &root };
        while (! toVisit.empty())
        {
            const auto* element = toVisit.back();
            toVisit.pop_back();
            if (element->isTextElement())
            {
                takeFromList (element->getText());
                continue;
            }
            for (int a = 0; a < element->getNumAttributes(); ++a)
            {
                if (element->getAttributeName (a) == dashArrayName)
                    take (element->getAttributeValue (a));
                else
                    takeFromList (element->getAttributeValue (a));
            }
            for (auto* child : element->getChildIterator())
                toVisit.push_back (child);
        }
        return shortest;
    }

    // The drawing's copy with its dash arrays hidden from the reader.
    void HideDashArrays (juce::XmlElement& root)
    {
        const juce::String hidden ("stroke-dasharrax");
        std::vector<juce::XmlElement*> toVisit { &root };
        while (! toVisit.empty())
        {
            auto* element = toVisit.back();
            toVisit.pop_back();
            if (element->isTextElement())
            {
                element->setText (element->getText().replace (dashArrayName, hidden));
                continue;
            }
            element->removeAttribute (dashArrayName);
            for (int a = 0; a < element->getNumAttributes(); ++a)
                if (element->getAttributeValue (a).contains (dashArrayName))
                    element->setAttribute (element->getAttributeName (a), element->getAttributeValue (a).replace (dashArrayName, hidden));
            for (auto* child : element->getChildIterator())
                toVisit.push_back (child);
        }
    }

    // The length of every stroked outline of a drawing, measured as the
    // dashing walks it.
    double StrokedLength (juce::Component& drawing)
    {
        double length = 0.0;
        std::vector<juce::Component*> toVisit { &drawing };
        while (! toVisit.empty())
        {
            auto* component = toVisit.back();
            toVisit.pop_back();
            if (auto* shape = dynamic_cast<juce::DrawablePath*> (component))
                if (shape->getStrokeType().getStrokeThickness() > 0.0f && ! shape->getStrokeFill().isInvisible())
                    length += (double) shape->getPath().getLength ({}, juce::Path::defaultToleranceForMeasurement / 4.0f);
            for (auto* child : component->getChildren())
                toVisit.push_back (child);
        }
        return length;
    }

    // Whether the drawing's dashed strokes would cut into more pieces than a
    // drawing is read with in good time. The reader cuts a dashed outline as
    // it reads the drawing, into a piece of path for each length of its
    // pattern along the outline, wherever the drawing is later shown: a
    // rectangle 16384 wide dashed every hundredth of a unit held the reader
    // for seconds and a gigabyte, one 65536 wide for a minute and six.
    // Measured on the drawing read with its dash arrays hidden: every
    // stroked outline's length, against the shortest pattern of any.
    bool DashesCutIntoTooManyPieces (const juce::XmlElement& svg)
    {
        int lengths = 0;
        const auto shortest = ShortestDashPeriod (svg, lengths);
        if (shortest <= 0.0)
            return false;
        juce::XmlElement undashed (svg);
        HideDashArrays (undashed);
        auto plain = juce::Drawable::createFromSVG (undashed);
        if (plain == nullptr)
            return false;
        const auto pieces = StrokedLength (*plain) / shortest * (double) lengths;
        return ! (pieces <= (double) XmlInputCheck::maximumDashPieces);
    }

    // A drawing of a checked element. The SVG reader is not ours: a drawing
    // from outside is opened and painted in a trial process first (its
    // text, or the element written out when no text is at hand), and read
    // here only when that passed. `own` are the bytes the text came from,
    // when they may be the program's own.
    std::unique_ptr<juce::Drawable> TriedSvgDrawable (const juce::XmlElement& svg, juce::String* whyNot,
                                                      const juce::String* text, const void* own, const juce::String& name)
    {
        const auto problem = XmlInputCheck::FindSvgProblem (svg);
        if (problem.isNotEmpty())
        {
            SetReason (whyNot, "it " + problem);
            return {};
        }
        const auto imageProblem = ImageDecodeCheck::FindSvgImageProblem (svg);
        if (imageProblem.isNotEmpty())
        {
            SetReason (whyNot, "it " + imageProblem);
            return {};
        }
        if (DashesCutIntoTooManyPieces (svg))
        {
            SetReason (whyNot, "it dashes its strokes into more than " + juce::String (XmlInputCheck::maximumDashPieces) + " pieces");
            return {};
        }
        if (PictureTrial::IsOn() && ! PictureTrial::IsOwn (own, name))
        {
            const auto written = text != nullptr ? juce::String() : svg.toString();
            const auto& source = text != nullptr ? *text : written;
            const auto verdict = PictureTrial::Try (PictureTrial::Kind::drawing, source.toRawUTF8(), source.getNumBytesAsUTF8(), name);
            // Still being tried: not loaded yet, and not refused.
            if (verdict.outcome == PictureTrial::Outcome::pending)
                return {};
            if (! verdict.Passed())
            {
                ImageDecodeCheck::LogRefusal (name, "it " + verdict.reason, source.toRawUTF8(), source.getNumBytesAsUTF8());
                SetReason (whyNot, "it " + verdict.reason);
                return {};
            }
        }
        auto drawable = juce::Drawable::createFromSVG (svg);
        if (drawable == nullptr)
            SetReason (whyNot, "its drawing is empty");
        return drawable;
    }
}

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateSvgDrawable (const juce::XmlElement& svg, juce::String* whyNot,
                                                                  const juce::String& name)
{
    return XmlInputScan::TriedSvgDrawable (svg, whyNot, nullptr, nullptr, name);
}

namespace XmlInputScan
{
    // A drawing from a checked document element. As the framework's own
    // readers of SVG text and files, the root is exactly "svg".
    std::unique_ptr<juce::Drawable> SvgDrawableFromParsed (std::unique_ptr<juce::XmlElement> element, juce::String* whyNot,
                                                           const juce::String& text, const void* own, const juce::String& name)
    {
        if (element == nullptr)
            return {};
        if (! IsSvgElement (*element))
        {
            SetReason (whyNot, "it is not an SVG drawing");
            return {};
        }
        return TriedSvgDrawable (*element, whyNot, &text, own, name);
    }
}

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateSvgDrawable (const juce::String& text, juce::String* whyNot)
{
    return XmlInputScan::SvgDrawableFromParsed (Parse (text, whyNot), whyNot, text, nullptr, {});
}

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateSvgDrawable (const juce::String& text, juce::String* whyNot,
                                                                  const juce::String& name)
{
    return XmlInputScan::SvgDrawableFromParsed (Parse (text, whyNot), whyNot, text, nullptr, name);
}

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateSvgDrawable (const juce::File& file, juce::String* whyNot)
{
    const auto text = ReadText (file, whyNot);
    if (text.isEmpty() && whyNot != nullptr && whyNot->isNotEmpty())
        return {};
    return XmlInputScan::SvgDrawableFromParsed (Parse (text, whyNot), whyNot, text, nullptr, file.getFullPathName());
}

std::unique_ptr<juce::Drawable> XmlInputCheck::CreateDrawable (const void* data, size_t size, juce::String* whyNot,
                                                              const juce::String& name)
{
    if (data == nullptr || size == 0)
    {
        XmlInputScan::SetReason (whyNot, "it is empty");
        return {};
    }
    juce::String pictureProblem;
    auto image = ImageDecodeCheck::Decode (data, size, name, &pictureProblem);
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
    const auto text = juce::String::createStringFromData (data, (int) size);
    return XmlInputScan::SvgDrawableFromParsed (Parse (text, whyNot), whyNot, text, data, name);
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
