#include "platform/TranslationTable.h"
#include <atomic>
#include <mutex>
#include <thread>

namespace
{
    // The quote that ends a quoted part starting at p: the first quote not
    // directly after a backslash, or the end of the text when there is none.
    juce::CharPointer_UTF8 FindTranslationQuoteEnd (juce::CharPointer_UTF8 p) noexcept
    {
        for (juce::juce_wchar last = 0;; ++p)
        {
            const auto c = *p;
            if (c == 0 || (c == '"' && last != '\\'))
                return p;
            last = c;
        }
    }

    juce::String UnescapeTranslationText (juce::String s)
    {
        if (! s.containsChar ('\\'))
            return s;
        return s.replace ("\\\"", "\"").replace ("\\\'", "\'").replace ("\\t", "\t").replace ("\\r", "\r").replace ("\\n", "\n");
    }

    // Splits a trimmed entry line into its key and text as written (escapes
    // kept); false when the line is not an entry.
    bool SplitTranslationEntry (const juce::String& trimmed, juce::String& key, juce::String& text)
    {
        auto p = trimmed.getCharPointer();
        if (*p != '"')
            return false;

        const auto keyStart = p + 1;
        const auto keyEnd = FindTranslationQuoteEnd (keyStart);
        if (*keyEnd == 0)
            return false;

        p = (keyEnd + 1).findEndOfWhitespace();
        if (*p != '=')
            return false;
        p = (p + 1).findEndOfWhitespace();
        if (*p != '"')
            return false;

        const auto textStart = p + 1;
        const auto textEnd = FindTranslationQuoteEnd (textStart);
        if (*textEnd == 0)
            return false;

        key = juce::String (keyStart, keyEnd);
        text = juce::String (textStart, textEnd);
        return true;
    }

    bool IsTranslationHeader (const juce::String& trimmed, const char* name)
    {
        return trimmed.startsWithIgnoreCase (name);
    }

    std::shared_ptr<const TranslationTable> currentTranslations;

    // The thread that builds the framework's table, and the lock that orders
    // those who start or wait for it.
    struct TFrameworkTranslations
    {
        ~TFrameworkTranslations()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (builder.joinable())
                builder.join();
        }

        std::mutex mutex;
        std::thread builder;
    };

    TFrameworkTranslations& FrameworkTranslations()
    {
        static TFrameworkTranslations shared;
        return shared;
    }
}

TranslationTable::TranslationTable (const juce::String& fileText,
                                    const std::function<void (int lineNumber, const juce::String& line)>& onUnreadable)
{
    const auto lines = juce::StringArray::fromLines (fileText);
    entries.reserve ((size_t) lines.size());

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();
        juce::String key, text;

        if (SplitTranslationEntry (line, key, text))
        {
            key = UnescapeTranslationText (key);
            text = UnescapeTranslationText (text);
            if (key.isNotEmpty() && text.isNotEmpty())
                entries.insert_or_assign (key, text);
        }
        else if (IsTranslationHeader (line, "language:"))
        {
            languageName = line.substring (9).trim();
        }
        else if (IsTranslationHeader (line, "countries:"))
        {
            countryCodes.addTokens (line.substring (10).trim(), true);
            countryCodes.trim();
            countryCodes.removeEmptyStrings();
        }
        else if (line.isNotEmpty() && onUnreadable)
        {
            onUnreadable (i + 1, lines[i]);
        }
    }
}

bool TranslationTable::IsReadableLine (const juce::String& line)
{
    const auto t = line.trim();
    juce::String key, text;
    return t.isEmpty() || IsTranslationHeader (t, "language:") || IsTranslationHeader (t, "countries:")
           || SplitTranslationEntry (t, key, text);
}

size_t TranslationTable::TFoldedHash::operator() (const juce::String& key) const noexcept
{
    // FNV-1a over the upper-case characters.
    uint64_t hash = 14695981039346656037ull;
    for (auto p = key.getCharPointer(); ! p.isEmpty();)
    {
        hash ^= (uint64_t) juce::CharacterFunctions::toUpperCase (p.getAndAdvance());
        hash *= 1099511628211ull;
    }
    return (size_t) hash;
}

juce::String TranslationTable::Lookup (const juce::String& text) const
{
    const auto found = entries.find (text);
    return found != entries.end() ? found->second : text;
}

void TranslationTable::SetCurrent (std::shared_ptr<const TranslationTable> table)
{
    std::atomic_store (&currentTranslations, std::move (table));
}

std::shared_ptr<const TranslationTable> TranslationTable::GetCurrent()
{
    return std::atomic_load (&currentTranslations);
}

void TranslationTable::ShareWithFramework (const juce::String& fileText)
{
    auto& shared = FrameworkTranslations();
    const std::lock_guard<std::mutex> lock (shared.mutex);
    if (shared.builder.joinable())
        shared.builder.join();
    shared.builder = std::thread ([fileText]
    {
        juce::LocalisedStrings::setCurrentMappings (TranslationTable (fileText).MakeFrameworkStrings().release());
    });
}

std::unique_ptr<juce::LocalisedStrings> TranslationTable::MakeFrameworkStrings() const
{
    // The framework reads the language and the countries from their lines;
    // its entries go in all at once, each key looked up in a sorted map,
    // rather than each compared with every key before it as its reader does.
    juce::String header;
    if (languageName.isNotEmpty())
        header << "language: " << languageName << "\n";
    if (! countryCodes.isEmpty())
        header << "countries: " << countryCodes.joinIntoString (" ") << "\n";
    auto strings = std::make_unique<juce::LocalisedStrings> (header, true);

    std::unordered_map<juce::String, juce::String> mappings;
    mappings.reserve (entries.size());
    for (const auto& [key, text] : entries)
        mappings.emplace (key, text);
    // The table is the object's own and not const: only its accessor is.
    const_cast<juce::StringPairArray&> (strings->getMappings()).addUnorderedMap (mappings);
    return strings;
}

void TranslationTable::WithdrawFromFramework()
{
    auto& shared = FrameworkTranslations();
    const std::lock_guard<std::mutex> lock (shared.mutex);
    if (shared.builder.joinable())
        shared.builder.join();
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

juce::String Translate (const juce::String& text)
{
    const auto table = TranslationTable::GetCurrent();
    return table != nullptr ? table->Lookup (text) : text;
}
