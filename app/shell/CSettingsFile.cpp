#include "app/shell/CSettingsFile.h"
#include "platform/PlatformFolders.h"
#include "platform/SafeFileReplace.h"
#include "services/TimeStampLogger.h"
#include "platform/XmlInputCheck.h"

#include <sys/stat.h>

namespace
{
    const char* const fileTag = "PROPERTIES";
    const char* const valueTag = "VALUE";
    const char* const nameAttribute = "name";
    const char* const valueAttribute = "val";

    // Up to this many keys are added one by one, which keeps their order as
    // in the file; a larger set is added sorted, in one pass.
    constexpr int orderedFillLimit = 2000;

    // The framework's base options with saving off: the base object never
    // touches the disk itself, this class does.
    juce::PropertiesFile::Options WithoutSaving (juce::PropertiesFile::Options options)
    {
        options.doNotSave = true;
        options.millisecondsBeforeSaving = -1;
        return options;
    }

}

CSettingsFile::CSettingsFile (const juce::File& file, const juce::PropertiesFile::Options& options)
    : juce::PropertiesFile (juce::File(), WithoutSaving (options)),
      path (file),
      realOptions (options)
{
    Read();
    if (! realOptions.doNotSave)
        MakePrivate();
}

void CSettingsFile::MakePrivate()
{
    // Written by an earlier version, or by hand: the file holds the
    // account's secrets, so nobody but its owner reads it from now on.
    struct stat info;
    const auto raw = path.getFullPathName().toRawUTF8();
    if (::stat (raw, &info) != 0 || ! S_ISREG (info.st_mode) || (info.st_mode & 077) == 0)
        return;
    if (::chmod (raw, info.st_mode & 0700) == 0)
        LogLine ("Settings file " + path.getFullPathName() + " was readable by others, it is now private");
}

CSettingsFile::~CSettingsFile()
{
    saveTimer.stopTimer();
    saveIfNeeded();
    // The base class would try to save again; there is nothing left for it.
    setNeedsToBeSaved (false);
}

void CSettingsFile::SetSavingEnabled (bool shouldSave)
{
    realOptions.doNotSave = ! shouldSave;
}

//==============================================================================
void CSettingsFile::Read()
{
    readResult = TReadResult::missing;
    readProblem.clear();

    if (! path.exists())
        return;

    readResult = TReadResult::unreadable;

    juce::MemoryBlock data;
    if (path.isDirectory() || ! path.loadFileAsData (data))
    {
        readProblem = "it cannot be opened";
        return;
    }

    // Only the XML the program writes is read; the framework's binary forms
    // start with a number, never with markup.
    auto text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    if (! text.trimStart().startsWithChar ('<') || text.containsChar (0))
    {
        readProblem = "it is not in the program's settings format";
        return;
    }

    auto problem = XmlInputCheck::FindProblem (text, maxNesting);
    if (problem.isNotEmpty())
    {
        readProblem = "it " + problem;
        return;
    }

    auto document = juce::parseXML (text);
    if (document == nullptr || ! document->hasTagName (fileTag))
    {
        readProblem = "it is not in the program's settings format";
        return;
    }

    // A key stored twice keeps its first place and its last value, as the
    // framework's own reading does.
    juce::StringArray keys, values;
    std::unordered_map<juce::String, int> indexOfKey;

    for (auto* element : document->getChildWithTagNameIterator (valueTag))
    {
        auto name = element->getStringAttribute (nameAttribute);
        if (name.isEmpty())
            continue;

        auto value = element->getFirstChildElement() != nullptr
                         ? element->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                         : element->getStringAttribute (valueAttribute);

        auto found = indexOfKey.find (name);
        if (found != indexOfKey.end())
        {
            values.set (found->second, value);
            continue;
        }

        indexOfKey.emplace (name, keys.size());
        keys.add (name);
        values.add (value);
    }

    ReplaceContents (*this, keys, values);
    readResult = TReadResult::read;
}

void CSettingsFile::ReplaceContents (juce::PropertiesFile& file, const juce::StringArray& keys, const juce::StringArray& values)
{
    const juce::ScopedLock sl (file.getLock());
    auto& properties = file.getAllProperties();
    juce::StringPairArray contents (properties.getIgnoresCase());

    if (keys.size() <= orderedFillLimit)
    {
        for (int i = 0; i < keys.size(); ++i)
            contents.set (keys[i], values[i]);
    }
    else
    {
        std::map<juce::String, juce::String> sorted;
        for (int i = 0; i < keys.size(); ++i)
            sorted.emplace (keys[i], values[i]);
        contents.addMap (sorted);
    }

    properties = contents;
}

void CSettingsFile::RemoveKeysWhere (juce::PropertiesFile& file, const std::function<bool (const juce::String&)>& shouldRemove)
{
    juce::StringArray keys, values;
    {
        const juce::ScopedLock sl (file.getLock());
        const auto& all = file.getAllProperties();
        for (int i = 0; i < all.size(); ++i)
        {
            const auto& key = all.getAllKeys()[i];
            if (shouldRemove (key))
                continue;
            keys.add (key);
            values.add (all.getAllValues()[i]);
        }

        if (keys.size() == all.size())
            return;
    }

    ReplaceContents (file, keys, values);
    file.setNeedsToBeSaved (true);
}

//==============================================================================
void CSettingsFile::propertyChanged()
{
    sendChangeMessage();
    setNeedsToBeSaved (true);

    if (realOptions.millisecondsBeforeSaving > 0)
        saveTimer.startTimer (realOptions.millisecondsBeforeSaving);
    else if (realOptions.millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

bool CSettingsFile::saveIfNeeded()
{
    return ! needsToBeSaved() || save();
}

bool CSettingsFile::save()
{
    saveTimer.stopTimer();

    if (realOptions.doNotSave || path == juce::File())
        return false;

    // Each value element is put in front of the ones already made, which
    // keeps building the document linear in the number of keys.
    juce::XmlElement document (fileTag);
    {
        const juce::ScopedLock sl (getLock());
        const auto& all = getAllProperties();
        for (int i = all.size(); --i >= 0;)
        {
            auto element = std::make_unique<juce::XmlElement> (valueTag);
            element->setAttribute (nameAttribute, all.getAllKeys()[i]);

            const auto& value = all.getAllValues()[i];
            std::unique_ptr<juce::XmlElement> xml;
            if (value.trimStart().startsWithChar ('<') && XmlInputCheck::FindProblem (value, maxNesting).isEmpty())
                xml = juce::parseXML (value);

            if (xml != nullptr)
                element->addChildElement (xml.release());
            else
                element->setAttribute (valueAttribute, value);

            document.prependChildElement (element.release());
        }
    }

    // Private, as its folder: the file holds the account's enciphered
    // password and token.
    const bool written = PlatformFolders::CreatePrivateFolder (path.getParentDirectory()) && ! path.isDirectory()
                         && SafeFileReplace::Write (path, false, [&document] (juce::OutputStream& out)
                                                    {
                                                        document.writeTo (out, {});
                                                        return true;
                                                    }, nullptr, privateFileMode);
    if (written)
    {
        setNeedsToBeSaved (false);
        return true;
    }

    if (! bSaveFailureLogged)
    {
        bSaveFailureLogged = true;
        LogLine ("Settings could not be written to " + path.getFullPathName());
    }
    return false;
}
