#pragma once

#include "platform/JuceIncludes.h"

// The description of one publication of a module: built by the designer's
// publish command, checked and edited in the publish dialog, sent by the web
// client. Copied by value.
struct PublishInfo
{
    juce::String name;
    // The service's id of the product when the module's package is already
    // in the catalog, else empty.
    juce::String productID;
    // The catalog product's edit address, when known.
    juce::String editURL;
    juce::String buildComments;
    juce::String className;
    juce::String packageName;
    juce::String category;
    juce::String manufacturerName;
    // The id of one of the user's manufacturers, as digits; empty when the
    // author still has to pick one.
    juce::String manufacturerID;
    // 1 for a product the catalog does not know; else the catalog's build
    // plus one, at least 2. Above 1 an existing product is updated.
    int revision = 1;
    juce::String moduleFile;
    juce::Image placeholderImage;
    juce::Image iconImage;
    bool flag = true;

    bool IsUpdate() const noexcept { return revision > 1; }
};
