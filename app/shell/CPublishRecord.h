#pragma once

#include "web/client/PublishInfo.h"
#include "web/client/WebAccount.h"

// The rules by which the designer fills the record of a module to publish
// from the module document, the catalog and the user's account.
namespace CPublishRecord
{
    // The service's category of a "module type" property; empty for a type
    // the service does not list.
    juce::String CategoryFor (const juce::String& moduleType);

    // 1 for a module the catalog does not know; else the catalog's build plus
    // one, at least 2.
    int RevisionFor (bool inCatalog, int catalogBuild);

    // The id of the user's manufacturer of that name. Empty when the user has
    // none of that name: a module never goes out under another maker, the
    // author picks one in the dialog (a new product) or the dialog refuses
    // (an update).
    juce::String ManufacturerIDFor (const juce::String& name, const juce::Array<ManufacturerInfo>& manufacturers);
}
