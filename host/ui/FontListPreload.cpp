#include "host/ui/FontListPreload.h"
#include "host/ui/FontFileTypeface.h"
#include "host/ui/FontFolders.h"

#include <mutex>
#include <thread>
#include <vector>

namespace
{
    // Never destroyed: a process that ends while the fonts are still being
    // looked through (a termination request during the start, which the JVM's
    // handler turns into an exit) must not meet a joinable thread among its
    // static destructors, which would abort it.
    std::thread& FontListThread()
    {
        static auto* thread = new std::thread();
        return *thread;
    }

    // Serialises the wait and the takes: the first use of a font, which
    // waits, may come on any thread.
    std::mutex& FontListMutex()
    {
        static auto* mutex = new std::mutex();
        return *mutex;
    }

    // Set on the look-through's threads.
    thread_local bool onPreloadThread = false;

    bool& FontListStarted()
    {
        static bool started = false;
        return started;
    }

    // The styles the program's texts are drawn in.
    const char* const preloadedStyles[] = { "Regular", "Bold" };
    constexpr int numPreloadedStyles = (int) std::size (preloadedStyles);

    // Written by the font thread, read only after it was joined.
    juce::Typeface::Ptr (&PreloadedFaces())[numPreloadedStyles]
    {
        static juce::Typeface::Ptr faces[numPreloadedStyles];
        return faces;
    }

    // The face of a font left in the framework's default style (what a
    // graphics context draws with until it is given a font), when it is the
    // plain face itself; written and read as the faces above.
    juce::Typeface::Ptr& PreloadedDefaultStyleFace()
    {
        static juce::Typeface::Ptr face;
        return face;
    }

    juce::Typeface::Ptr& PreloadedMonospacedFace()
    {
        static juce::Typeface::Ptr face;
        return face;
    }

    void LoadPrintableGlyphs (juce::Typeface& face, const juce::String& printable)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face.getGlyphPositions (printable, glyphs, offsets);
    }

    // The face the look and feel would make for a sans-serif font of this
    // style: Arial where it is installed, else the platform's own sans-serif.
    juce::Typeface::Ptr MakeSansSerifFace (bool hasArial, const juce::String& style)
    {
        if (hasArial)
            return juce::Typeface::createSystemTypefaceFor (juce::Font ("Arial", style, 15.0f));
        return juce::Font::getDefaultTypefaceForFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), style, 15.0f));
    }

    void LookThroughFontsAndLoadFaces()
    {
        onPreloadThread = true;
        // fontconfig's list of the installed files, which the program's own
        // faces are looked up in below, is loaded beside the framework's
        // look-through: it needs none of the framework's fonts.
        std::shared_ptr<const FontFileTypeface::TInstalledFonts> installed;
        std::thread listing ([&installed] { installed = FontFileTypeface::ListInstalledFonts(); });
        const bool hasArial = juce::Font::findAllTypefaceNames().contains ("Arial", true);

        juce::String printable;
        for (juce::juce_wchar c = 32; c < 127; ++c)
            printable << juce::String::charToString (c);

        // The faces are made here one after the other (making a face uses the
        // font library shared by all of them) ...
        for (int i = 0; i < numPreloadedStyles; ++i)
            PreloadedFaces()[i] = MakeSansSerifFace (hasArial, preloadedStyles[i]);

        // The default style names no face of its own: the platform's choice
        // for it is usually the plain face, and then that face serves it.
        if (auto& plain = PreloadedFaces()[0]; plain != nullptr)
            if (auto face = MakeSansSerifFace (hasArial, juce::Font::getDefaultStyle()))
                if (face->getName() == plain->getName() && face->getStyle() == plain->getStyle())
                    PreloadedDefaultStyleFace() = plain;

        // The face the framework's own choice gives a plain monospaced font.
        PreloadedMonospacedFace() = juce::Font::getDefaultTypefaceForFont (
            juce::Font (juce::Font::getDefaultMonospacedFontName(), "Regular", 12.0f));

        // Each face is read again from its file by a face of the program's
        // own, which draws the same and loads a glyph without looking up its
        // kerning against every character of the font; where the file is
        // not known for certain, the framework's face stays.
        {
            std::vector<juce::Typeface::Ptr*> slots;
            for (auto& face : PreloadedFaces())
                slots.push_back (&face);
            slots.push_back (&PreloadedMonospacedFace());
            std::vector<juce::Typeface::Ptr> frameworks;
            for (auto* slot : slots)
                frameworks.push_back (*slot);
            listing.join();
            const auto own = FontFileTypeface::CreateLike (frameworks, *installed);
            for (size_t i = 0; i < slots.size(); ++i)
                if (own[i] != nullptr)
                    *slots[i] = own[i];
            if (PreloadedDefaultStyleFace() != nullptr)
                PreloadedDefaultStyleFace() = PreloadedFaces()[0];
        }

        // ... and their glyphs are loaded side by side, each face on a thread
        // of its own: a face reads only its own font, and the first use of
        // fonts waits for the slowest one instead of their sum.
        std::vector<juce::Typeface*> faces;
        for (auto& face : PreloadedFaces())
            if (face != nullptr)
                faces.push_back (face.get());
        if (auto& mono = PreloadedMonospacedFace(); mono != nullptr)
            faces.push_back (mono.get());
        std::vector<std::thread> loaders;
        for (size_t i = 1; i < faces.size(); ++i)
            loaders.emplace_back ([face = faces[i], &printable]
            {
                onPreloadThread = true;
                LoadPrintableGlyphs (*face, printable);
            });
        if (! faces.empty())
            LoadPrintableGlyphs (*faces.front(), printable);
        for (auto& loader : loaders)
            loader.join();
    }
}

void FontListPreload::Start()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (std::exchange (FontListStarted(), true))
        return;
    // Before the thread: the path is read from the environment.
    FontFolders::LeaveOutDuplicateType1Copies();
    FontListThread() = std::thread (LookThroughFontsAndLoadFaces);
}

bool FontListPreload::IsPreloadThread()
{
    return onPreloadThread;
}

void FontListPreload::WaitUntilDone()
{
    const std::lock_guard<std::mutex> lock (FontListMutex());
    if (FontListThread().joinable())
        FontListThread().join();
}

std::map<juce::String, juce::Typeface::Ptr> FontListPreload::TakeSansSerifFaces()
{
    const std::lock_guard<std::mutex> lock (FontListMutex());
    std::map<juce::String, juce::Typeface::Ptr> taken;
    if (FontListThread().joinable())
        return taken;
    for (int i = 0; i < numPreloadedStyles; ++i)
        if (auto face = std::exchange (PreloadedFaces()[i], nullptr))
            taken[preloadedStyles[i]] = face;
    if (auto face = std::exchange (PreloadedDefaultStyleFace(), nullptr))
        taken[juce::Font::getDefaultStyle()] = face;
    return taken;
}

juce::Typeface::Ptr FontListPreload::TakeMonospacedFace()
{
    const std::lock_guard<std::mutex> lock (FontListMutex());
    if (FontListThread().joinable())
        return nullptr;
    return std::exchange (PreloadedMonospacedFace(), nullptr);
}

void FontListPreload::DropUntakenFaces()
{
    JUCE_ASSERT_MESSAGE_THREAD
    WaitUntilDone();
    const std::lock_guard<std::mutex> lock (FontListMutex());
    for (auto& face : PreloadedFaces())
        face = nullptr;
    PreloadedDefaultStyleFace() = nullptr;
    PreloadedMonospacedFace() = nullptr;
}
