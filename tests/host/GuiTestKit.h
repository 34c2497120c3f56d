#pragma once

#include "support/TestSupport.h"
#include <gtest/gtest.h>

// Shared pieces of the window tests: the framework's GUI start-up for the
// whole test process, a desktop window to hold the components under test,
// and mouse events sent through the window's peer as the system would.
namespace GuiTestKit
{
    class GuiEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }
        void TearDown() override
        {
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            gui.reset();
        }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };

    // A plain top-level component on the desktop, at a fixed screen position.
    class TestWindow : public juce::Component
    {
    public:
        TestWindow (int w, int h, juce::Colour fill = juce::Colour (0xff102030), int x = 40, int y = 40)
            : colour (fill)
        {
            setBounds (x, y, w, h);
            setOpaque (true);
            addToDesktop (0);
            setVisible (true);
            TestSupport::PumpUntil ([this] { return isShowing(); }, 2000);
        }
        ~TestWindow() override { removeFromDesktop(); }
        void paint (juce::Graphics& g) override { g.fillAll (colour); }

        juce::Colour colour;
    };

    inline void SendMouse (juce::Component& top, juce::Point<float> posInTop, juce::ModifierKeys mods)
    {
        if (auto* peer = top.getPeer())
        {
            static juce::int64 fakeTime = juce::Time::currentTimeMillis();
            fakeTime = juce::jmax (fakeTime + 40, juce::Time::currentTimeMillis());
            // Keyboard modifiers reach mouse events through the global state.
            juce::ModifierKeys::currentModifiers = mods;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, posInTop, mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, fakeTime);
        }
    }

    inline juce::Point<float> PointIn (juce::Component& top, juce::Component& c, juce::Point<int> local)
    {
        return top.getLocalPoint (&c, local).toFloat();
    }

    inline juce::ModifierKeys Left (juce::ModifierKeys extra = {})
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra.getRawFlags());
    }

    // Press at a point of c (coordinates local to c), release there.
    inline void Click (juce::Component& c, juce::Point<int> local, juce::ModifierKeys extra = {},
                       juce::ModifierKeys button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
    {
        auto& top = *c.getTopLevelComponent();
        auto p = PointIn (top, c, local);
        SendMouse (top, p, extra);
        SendMouse (top, p, juce::ModifierKeys (button.getRawFlags() | extra.getRawFlags()));
        SendMouse (top, p, extra);
    }

    // Press at one point of c, drag through steps to another, release.
    inline void Drag (juce::Component& c, juce::Point<int> from, juce::Point<int> to, int steps = 4,
                      bool release = true)
    {
        auto& top = *c.getTopLevelComponent();
        auto a = PointIn (top, c, from);
        auto b = PointIn (top, c, to);
        SendMouse (top, a, {});
        SendMouse (top, a, Left());
        for (int i = 1; i <= steps; ++i)
            SendMouse (top, a + (b - a) * ((float) i / (float) steps), Left());
        if (release)
            SendMouse (top, b, {});
    }

    inline juce::Image Snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    inline bool Near (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance
            && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    // Every pixel alike, in images of one size.
    inline bool SamePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    inline bool ImageHasColour (const juce::Image& image, juce::Colour c, juce::Rectangle<int> area, int tolerance = 8)
    {
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (Near (image.getPixelAt (x, y), c, tolerance))
                    return true;
        return false;
    }
}
