#pragma once

#include "platform/JuceIncludes.h"
#include <functional>

class OmbrixObjects;

// A GL texture of one panel image, uploaded by the manager on the render
// thread. The image is not owned: its requester keeps it alive and unchanged
// until its release call has returned.
class OmbGLTexture : public juce::OpenGLTexture
{
public:
    explicit OmbGLTexture (juce::Image* image) : sourceImage (image) {}
    // List entries see the texture as gone first; the GL name is freed only
    // where the texture's own context is current.
    virtual ~OmbGLTexture();

    juce::Image* sourceImage = nullptr;

    // The shared pointer through which the manager's lists see the texture.
    juce::WeakReference<OmbGLTexture>::SharedRef GetSharedPointer() { return masterReference.getSharedPointer (this); }

private:
    juce::WeakReference<OmbGLTexture>::Master masterReference;
    friend class juce::WeakReference<OmbGLTexture>;

    JUCE_DECLARE_NON_COPYABLE (OmbGLTexture)
};

// Keeps the GL textures of panel images for a window that draws through
// OpenGL: textures are requested from any thread, uploaded at the next
// render and freed on the render thread after their owner has given them up.
// Attached as the renderer of the window's OpenGL context. The three lists
// are touched only under the manager's lock. Broadcasts
// "OPENGL_UNSUPPORTED" once, on the message thread, when the driver has no
// glBindBuffer.
class OmbrixGLManager : public juce::OpenGLRenderer,
                        public juce::ActionBroadcaster,
                        public juce::CriticalSection
{
public:
    OmbrixGLManager() = default;
    ~OmbrixGLManager() override;

    // Queues a texture for the image with the record's manager; nothing for a
    // null record, an empty manager slot or a null image. Any thread.
    static void RequestTexture (OmbrixObjects* record, juce::Image* image);
    // Gives up the image's textures with the record's manager, when there is
    // one. Any thread.
    static void ReleaseTexture (OmbrixObjects* record, juce::Image* image);

    // The manager of a record that is still alive, when it has one; null
    // otherwise (an image's owner may outlive the record it was made with).
    // Any thread.
    static OmbrixGLManager* Of (const OmbrixObjects* record);

    void AddTexture (juce::Image* image);
    // The first loaded texture of the image goes to be freed; pending ones
    // are deleted at once. Any thread.
    void ReleaseTexturesOf (juce::Image* image);

    void newOpenGLContextCreated() override {}
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // Whether the capability check is still to be made at the next render.
    bool supportCheckPending = true;
    bool openGLSupported = false;

    // The list sizes, under the lock (for tests and diagnostics).
    int NumLoaded() const;
    int NumPending() const;
    int NumToRelease() const;
    // Whether the image has a loaded texture with a GL name.
    bool HasLoadedTexture (const juce::Image* image) const;

    // The function table's glBindBuffer as the check sees it; a test may
    // stand in for a driver that lacks it.
    std::function<bool()> hasBindBuffer;

private:
    using Entry = juce::WeakReference<OmbGLTexture>::SharedPointer;

    using List = juce::ReferenceCountedArray<Entry>;

    void ProcessTextureQueues (bool releaseAll);
    static OmbGLTexture* TextureOf (Entry* entry);

    List loadedTextures, pendingTextures, texturesToRelease;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixGLManager)
    JUCE_DECLARE_NON_COPYABLE (OmbrixGLManager)
};
