#include "host/GuiTestKit.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/engine/OmbrixGLManager.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/MissingModule.h"
#include <atomic>
#include <thread>

using namespace GuiTestKit;

namespace
{
// The manager as the render thread runs it, counting renders.
struct CountingManager : OmbrixGLManager
{
    void renderOpenGL() override
    {
        OmbrixGLManager::renderOpenGL();
        ++renders;
    }
    std::atomic<int> renders { 0 };
};

// A window drawn through a real OpenGL context (Mesa's software renderer
// under Xvfb) with the manager as its renderer.
struct GLBench
{
    GLBench()
    {
        context.setRenderer (&manager);
        context.setContinuousRepainting (false);
        context.attachTo (window);
    }
    ~GLBench() { context.detach(); }

    // Waits for one more render than now.
    bool Render()
    {
        const int before = manager.renders.load();
        context.triggerRepaint();
        return TestSupport::PumpUntil ([&] { return manager.renders.load() > before; }, 10000);
    }

    TestWindow window { 120, 90 };
    CountingManager manager;
    juce::OpenGLContext context;
};

juce::Image Picture (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 16, 16, true);
    image.clear (image.getBounds(), colour);
    return image;
}
}

TEST (GLTextureManager, RequestsUploadAtTheNextRenderAndReleasesFreeAtTheOneAfter)
{
    GLBench b;
    ASSERT_TRUE (b.Render()) << "no OpenGL context could render";
    OmbrixObjects record;
    record.glManager = &b.manager;
    auto image = Picture (juce::Colours::red);

    // From another thread; uploaded by the next render.
    std::thread requester ([&] { OmbrixGLManager::RequestTexture (&record, &image); });
    requester.join();
    EXPECT_EQ (b.manager.NumPending(), 1);
    ASSERT_TRUE (b.Render());
    EXPECT_EQ (b.manager.NumPending(), 0);
    EXPECT_TRUE (b.manager.HasLoadedTexture (&image));

    // Two textures of one image: a release gives up the first only.
    b.manager.AddTexture (&image);
    ASSERT_TRUE (b.Render());
    EXPECT_EQ (b.manager.NumLoaded(), 2);
    b.manager.ReleaseTexturesOf (&image);
    EXPECT_EQ (b.manager.NumLoaded(), 1);
    EXPECT_EQ (b.manager.NumToRelease(), 1);
    ASSERT_TRUE (b.Render());
    EXPECT_EQ (b.manager.NumToRelease(), 0);
    EXPECT_TRUE (b.manager.HasLoadedTexture (&image));

    // Closing the context frees them all; a later request is uploaded when
    // a context renders again.
    b.context.detach();
    EXPECT_EQ (b.manager.NumLoaded(), 0);
    auto other = Picture (juce::Colours::blue);
    b.manager.AddTexture (&other);
    b.context.attachTo (b.window);
    ASSERT_TRUE (b.Render());
    EXPECT_TRUE (b.manager.HasLoadedTexture (&other));
    record.glManager = nullptr;
}

TEST (GLTextureManager, PendingRequestsGoAtOnceWithoutAnyContext)
{
    OmbrixGLManager manager;
    auto image = Picture (juce::Colours::green), kept = Picture (juce::Colours::white);
    manager.AddTexture (&image);
    manager.ReleaseTexturesOf (&image);
    EXPECT_EQ (manager.NumPending(), 0);
    EXPECT_EQ (manager.NumToRelease(), 0);

    manager.AddTexture (&image);
    manager.AddTexture (&kept);
    manager.AddTexture (&image);
    manager.ReleaseTexturesOf (&image);
    EXPECT_EQ (manager.NumPending(), 1);

    // A null record, an empty slot or a null image: nothing queued.
    OmbrixObjects record;
    OmbrixGLManager::RequestTexture (nullptr, &image);
    OmbrixGLManager::RequestTexture (&record, &image);
    OmbrixGLManager::ReleaseTexture (&record, &image);
    record.glManager = &manager;
    OmbrixGLManager::RequestTexture (&record, nullptr);
    EXPECT_EQ (manager.NumPending(), 1);
    record.glManager = nullptr;
}

TEST (GLTextureManager, ADriverWithoutBindBufferIsAnnouncedOnceOnTheMessageThread)
{
    GLBench b;
    b.manager.hasBindBuffer = [] { return false; };
    struct Heard : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override
        {
            messages.add (message);
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
        juce::StringArray messages;
        bool onMessageThread = false;
    } heard;
    b.manager.addActionListener (&heard);
    ASSERT_TRUE (b.Render());
    ASSERT_TRUE (b.Render());
    TestSupport::PumpUntil ([&] { return heard.messages.size() > 0; });
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_EQ (heard.messages, juce::StringArray ("OPENGL_UNSUPPORTED"));
    EXPECT_TRUE (heard.onMessageThread);
    EXPECT_FALSE (b.manager.openGLSupported);
    b.manager.removeActionListener (&heard);
}

TEST (GLTextureManager, WithoutAManagerImagesStayWithTheirOwners)
{
    OmbrixObjects record;
    CabinetMgr rack (&record);
    {
        // A runtime control's skin image.
        OmbrixButton button (&record);
        EXPECT_TRUE (button.stateImages.SetNormalImage (Picture (juce::Colours::red), juce::Uuid::null()));
        EXPECT_TRUE (button.stateImages.GetEntry (0, true).image->isValid());
        // A skin set of its own.
        SkinImageSet set;
        set.SetTextureRecord (&record);
        EXPECT_TRUE (set.SetNormalImage (Picture (juce::Colours::blue), juce::Uuid::null()));
        EXPECT_TRUE (set.GetEntry (0, true).present);
        // A cabinet's background tiles.
        Cabinet cabinet (&record, 400);
        EXPECT_TRUE (cabinet.GetBackground().GetTile (false).isValid());
        EXPECT_TRUE (cabinet.GetBackground().GetTile (true).isValid());
        // A missing module's placeholder.
        MissingModule placeholder (&record, juce::Uuid().toString());
    }
    EXPECT_EQ (record.glManager, nullptr);
}

TEST (GLTextureManager, TheRecordOwnsItsManagerAndImagesMayOutliveTheRecord)
{
    auto record = std::make_unique<OmbrixObjects>();
    record->glManager = new OmbrixGLManager();
    SkinImageSet set;
    set.SetTextureRecord (record.get());
    ASSERT_TRUE (set.SetNormalImage (Picture (juce::Colours::red), juce::Uuid::null()));
    EXPECT_EQ (record->glManager->NumPending(), 1);
    EXPECT_EQ (OmbrixGLManager::Of (record.get()), record->glManager);
    // The record takes its manager with it; the set's image goes later
    // without reaching either.
    const void* gone = record.get();
    record.reset();
    EXPECT_EQ (OmbrixGLManager::Of (static_cast<const OmbrixObjects*> (gone)), nullptr);
    set.Clear();
    EXPECT_FALSE (set.HasImages());
}
