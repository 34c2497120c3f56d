#pragma once

#include "services/OverlayRecord.h"

// The designer's list of button overlays as the services' test doubles keep
// it: look-ups by id answer the overlay's name or path, empty for none.
struct TOverlayList
{
    juce::OwnedArray<OverlayRecord> records;

    OverlayRecord& Add (const juce::String& path, const juce::Uuid& id = {})
    {
        auto* record = records.add (new OverlayRecord());
        record->path = path;
        record->name = juce::File::createFileWithoutCheckingPath (path).getFileName();
        record->id = id;
        return *record;
    }

    OverlayRecord* Find (const juce::Uuid& id) const
    {
        for (auto* record : records)
            if (record->id == id)
                return record;
        return nullptr;
    }

    juce::String NameOf (const juce::Uuid& id) const { auto* r = Find (id); return r != nullptr ? r->name : juce::String(); }
    juce::String PathOf (const juce::Uuid& id) const { auto* r = Find (id); return r != nullptr ? r->path : juce::String(); }
};
