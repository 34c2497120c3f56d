/*
 * Moves the GL textures of panel images through three lists: a request makes a pending texture,
 * the next render uploads it into the loaded list, and a release hands it on to be freed at a
 * later render. Uploads and the freeing of GL names are left to the render callbacks, where a
 * context is current. The lists hold shared weak-reference entries, so a deleted texture reads as
 * null through an entry that is still listed. The textures themselves are deleted by hand, under
 * the lock.
 */
#include "runtime/engine/OmbrixGLManager.h"
#include "runtime/engine/OmbrixObjects.h"

OmbGLTexture::~OmbGLTexture()
{
    masterReference.clear();
    release();
}

//==============================================================================
OmbrixGLManager::~OmbrixGLManager()
{
    // The lock ends with this body, before the base class that holds the critical section is
    // destroyed.
    const juce::ScopedLock lock (*this);
    for (auto* list : { &pendingTextures, &texturesToRelease, &loadedTextures })
    {
        for (auto* entry : *list)
            delete TextureOf (entry);
        list->clear();
    }
}

OmbGLTexture* OmbrixGLManager::TextureOf (Entry* entry)
{
    return entry != nullptr ? entry->get() : nullptr;
}

OmbrixGLManager* OmbrixGLManager::Of (const OmbrixObjects* record)
{
    return OmbrixObjects::IsLiveRecord (record) ? record->glManager : nullptr;
}

void OmbrixGLManager::RequestTexture (OmbrixObjects* record, juce::Image* image)
{
    if (auto* manager = Of (record); manager != nullptr && image != nullptr)
        manager->AddTexture (image);
}

void OmbrixGLManager::ReleaseTexture (OmbrixObjects* record, juce::Image* image)
{
    if (auto* manager = Of (record); manager != nullptr && image != nullptr)
        manager->ReleaseTexturesOf (image);
}

void OmbrixGLManager::AddTexture (juce::Image* image)
{
    const juce::ScopedLock lock (*this);
    auto* texture = new OmbGLTexture (image);
    // The list counts a reference on the entry, not on the texture, so dropping an entry does not
    // delete its texture.
    pendingTextures.add (texture->GetSharedPointer().get());
}

void OmbrixGLManager::ReleaseTexturesOf (juce::Image* image)
{
    const juce::ScopedLock lock (*this);
    for (int i = 0; i < loadedTextures.size();)
    {
        auto* texture = TextureOf (loadedTextures[i]);
        if (texture == nullptr)
        {
            loadedTextures.remove (i);
            continue;
        }
        if (texture->sourceImage == image)
        {
            // Unbinding needs a context on this thread; elsewhere there is
            // nothing bound to undo.
            if (texture->getTextureID() != 0 && juce::OpenGLContext::getCurrentContext() != nullptr)
                juce::gl::glBindTexture (juce::gl::GL_TEXTURE_2D, 0);
            // Added before it is removed, so that the entry stays referenced while it changes
            // lists.
            texturesToRelease.add (loadedTextures[i]);
            loadedTextures.remove (i);
            break;
        }
        ++i;
    }
    // A pending texture was never uploaded and has no GL name, so it can be deleted on this
    // thread. Walking backwards keeps the remaining indices valid after a removal.
    for (int i = pendingTextures.size(); --i >= 0;)
    {
        auto* texture = TextureOf (pendingTextures[i]);
        if (texture != nullptr && texture->sourceImage == image)
        {
            pendingTextures.remove (i);
            delete texture;
        }
    }
}

void OmbrixGLManager::ProcessTextureQueues (bool releaseAll)
{
    // The lock is held through the uploads, so a release call waits for one in progress, and the
    // image is no longer read once that call has returned.
    const juce::ScopedLock lock (*this);
    for (auto* entry : pendingTextures)
    {
        auto* texture = TextureOf (entry);
        if (texture == nullptr || texture->getTextureID() != 0)
            continue;
        if (texture->sourceImage != nullptr)
            texture->loadImage (*texture->sourceImage);
        loadedTextures.add (entry);
    }
    pendingTextures.clear();

    for (auto* entry : texturesToRelease)
        if (auto* texture = TextureOf (entry))
        {
            texture->release();
            delete texture;
        }
    texturesToRelease.clear();

    // Pending textures were uploaded above, so they are freed here too: with 2 pending and 3
    // loaded, all 5 go.
    if (releaseAll)
    {
        for (auto* entry : loadedTextures)
            if (auto* texture = TextureOf (entry))
            {
                texture->release();
                delete texture;
            }
        loadedTextures.clear();
    }
}

void OmbrixGLManager::renderOpenGL()
{
    if (supportCheckPending)
    {
        // Cleared first, so the check and its message happen once, not at each frame.
        supportCheckPending = false;
        openGLSupported = hasBindBuffer != nullptr ? hasBindBuffer() : juce::gl::glBindBuffer != nullptr;
        if (! openGLSupported)
        {
            // Never broadcast from the render thread.
            juce::WeakReference<OmbrixGLManager> self (this);
            juce::MessageManager::callAsync ([self] {
                if (auto* manager = self.get())
                    manager->sendActionMessage ("OPENGL_UNSUPPORTED");
            });
        }
    }
    ProcessTextureQueues (false);
}

void OmbrixGLManager::openGLContextClosing()
{
    ProcessTextureQueues (true);
}

int OmbrixGLManager::NumLoaded() const { const juce::ScopedLock lock (*this); return loadedTextures.size(); }
int OmbrixGLManager::NumPending() const { const juce::ScopedLock lock (*this); return pendingTextures.size(); }
int OmbrixGLManager::NumToRelease() const { const juce::ScopedLock lock (*this); return texturesToRelease.size(); }

// False for an image that is still waiting for its upload.
bool OmbrixGLManager::HasLoadedTexture (const juce::Image* image) const
{
    const juce::ScopedLock lock (*this);
    for (auto* entry : loadedTextures)
        if (auto* texture = TextureOf (entry))
            if (texture->sourceImage == image && texture->getTextureID() != 0)
                return true;
    return false;
}
