#pragma once

#include "WebClientFixture.h"
#include "support/TestZip.h"
#include <memory>

// A web client whose catalog lives in a fresh application-data folder, for
// downloads from the fake service: products are put into the catalog, their
// builds scripted on the fake, and pieces of an answer can be held back
// until the test lets them go.
class DownloadFixture : public WebClientFixture
{
public:
    // Pieces of answers held back until opened (all opened at the end, so
    // that no connection outlives the test).
    struct TGate
    {
        juce::WaitableEvent open { true };
        bool Wait() { return open.wait (20000); }
    };

    void SetUp() override
    {
        root = TestSupport::GetTestRoot().getChildFile ("downloads").getNonexistentChildFile ("case", "");
        root.getChildFile ("config").createDirectory();
        root.getChildFile ("common").createDirectory();
        ::setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        ::setenv ("TRELLANE_COMMON_DATA", root.getChildFile ("common").getFullPathName().toRawUTF8(), 1);
        WebClientFixture::SetUp();
        Catalog().InitFolders ("Ombrix Trellane");
    }

    void TearDown() override
    {
        for (auto& gate : gates)
            gate->open.signal();
        WebClientFixture::TearDown();
        ::unsetenv ("TRELLANE_COMMON_DATA");
    }

    ::Catalog& Catalog() { return web->GetCatalog(); }

    // A new client (stall limit in ms) with its catalog's folders set.
    void Fresh (int timeLimitMs)
    {
        FreshClient (timeLimitMs);
        Catalog().InitFolders ("Ombrix Trellane");
    }

    std::shared_ptr<TGate> NewGate()
    {
        gates.push_back (std::make_shared<TGate>());
        return gates.back();
    }

    static CatalogProduct Product (const juce::String& id, const juce::String& type = "expansions", int build = 0)
    {
        CatalogProduct p;
        p.productID = id;
        p.name = "Product " + id;
        p.productType = type;
        p.compatibleBuild = build;
        p.bOwnedByUser = true;
        return p;
    }

    void AddToCatalog (const CatalogProduct& product)
    {
        juce::DynamicObject::Ptr object = new juce::DynamicObject();
        object->setProperty ("id", product.productID);
        Catalog().ParseProductJSON (juce::var (object.get()));
        Catalog().UpdateProduct (product, false);
    }

    static FakeWebService::TAnswer Build (const juce::MemoryBlock& bytes, const juce::String& type = "application/octet-stream")
    {
        FakeWebService::TAnswer answer;
        answer.headers.push_back ({ "Content-Type", type });
        answer.body.assign (static_cast<const char*> (bytes.getData()), bytes.getSize());
        return answer;
    }

    static FakeWebService::TAnswer Build (const juce::String& text, const juce::String& type = "application/octet-stream")
    {
        return Build (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), type);
    }

    // The answer's first piece (which opens the transfer) sent at once, the
    // rest held back until the gate opens. The worker waits in that read, so
    // a test holding answers uses a long stall limit.
    static FakeWebService::TAnswer Held (FakeWebService::TAnswer answer, std::shared_ptr<TGate> gate, int pieceBytes = 4)
    {
        answer.chunkBytes = pieceBytes;
        answer.beforePiece = [gate] (int piece) { return piece == 0 || gate->Wait(); };
        return answer;
    }

    void ServeBuild (const juce::String& id, const FakeWebService::TAnswer& answer)
    {
        fake.Answer ("GET", "/api/products/" + id + "/builds/*", answer);
    }

    int CountBuildRequests (const juce::String& id) const
    {
        int count = 0;
        for (auto& r : fake.Requests())
            count += r.path.startsWith ("/api/products/" + id + "/builds/") ? 1 : 0;
        return count;
    }

    bool WaitForBuildRequests (const juce::String& id, int count = 1, int timeoutMs = 15000)
    {
        return TestSupport::PumpUntil ([&] { return CountBuildRequests (id) >= count; }, timeoutMs);
    }

    int CountStatus (const juce::String& name) const
    {
        int count = 0;
        for (auto& n : recorder.names)
            count += n == name ? 1 : 0;
        return count;
    }

    juce::File DownloadFolder (const juce::String& id) const
    {
        return root.getChildFile ("config/Ombrix Trellane/Cache/Downloads").getChildFile (id);
    }

    juce::File ModulesFolder() const { return root.getChildFile ("config/Ombrix Trellane/Modules"); }

    juce::File root;
    std::vector<std::shared_ptr<TGate>> gates;
};
