#pragma once

#include "designer/controls/CEditableControl.h"
#include <type_traits>

//==============================================================================
// The tooltip of a control, in both modes, is the designer's text; a control
// whose runtime part shows no tooltips is left as it is.
template <class ControlClass, bool showsTooltips = std::is_base_of<juce::TooltipClient, ControlClass>::value>
class CDesignTooltip : public ControlClass
{
public:
    using ControlClass::ControlClass;
};

template <class ControlClass>
class CDesignTooltip<ControlClass, true> : public ControlClass
{
public:
    using ControlClass::ControlClass;
    juce::String getTooltip() override { return this->GetTooltipText(); }
};

//==============================================================================
// One object serves both modes: a control class derives from its runtime
// control and from CEditableControl, and this layer on top sends the runtime
// component's mouse, key, focus and paint callbacks by the test-mode flag
// either to the runtime control's own handling (test mode) or to the editing
// handlers of CEditableControl (design mode), where the selection frame is
// painted over the runtime drawing.
//
// ControlClass is the complete control (runtime control first among its
// bases, then CEditableControl or a class derived from it); its constructors
// are taken over unchanged. The factory creates CDesignSurface<ControlClass>.
template <class ControlClass>
class CDesignSurface : public CDesignTooltip<ControlClass>
{
public:
    static_assert (std::is_base_of<juce::Component, ControlClass>::value, "a control is a component");
    static_assert (std::is_base_of<CEditableControl, ControlClass>::value, "a control is editable");

    using CDesignTooltip<ControlClass>::CDesignTooltip;

    void mouseMove (const juce::MouseEvent& e) override
    {
        if (Editing()) this->OnMouseMove (e); else ControlClass::mouseMove (e);
    }
    void mouseEnter (const juce::MouseEvent& e) override
    {
        if (Editing()) this->OnMouseEnter (e); else ControlClass::mouseEnter (e);
    }
    void mouseExit (const juce::MouseEvent& e) override
    {
        if (Editing()) this->OnMouseExit (e); else ControlClass::mouseExit (e);
    }
    void mouseDown (const juce::MouseEvent& e) override
    {
        if (Editing()) this->OnMouseDown (e); else ControlClass::mouseDown (e);
    }
    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (Editing()) this->OnMouseDrag (e); else ControlClass::mouseDrag (e);
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        if (Editing()) this->OnMouseUp (e); else ControlClass::mouseUp (e);
    }
    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (Editing()) this->OnMouseDoubleClick (e); else ControlClass::mouseDoubleClick (e);
    }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        if (Editing()) this->OnMouseWheelMove (e, wheel); else ControlClass::mouseWheelMove (e, wheel);
    }
    bool keyPressed (const juce::KeyPress& key) override
    {
        if (Editing()) return this->OnKeyPressed (key);
        return ControlClass::keyPressed (key);
    }
    void focusGained (juce::Component::FocusChangeType cause) override
    {
        if (Editing()) this->OnFocusGained(); else ControlClass::focusGained (cause);
    }
    void focusLost (juce::Component::FocusChangeType cause) override
    {
        if (Editing()) this->OnFocusLost(); else ControlClass::focusLost (cause);
    }
    // The control keeps its drawing to its own bounds itself: its layer does
    // not clip it (see below).
    void paint (juce::Graphics& g) override
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (this->getLocalBounds());
        ControlClass::paint (g);
        if (Editing())
            this->PaintSelectionFrame (g);
    }
    void paintOverChildren (juce::Graphics& g) override
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (this->getLocalBounds());
        ControlClass::paintOverChildren (g);
    }

private:
    bool Editing() const { return ! this->IsInTestMode(); }

    // A layer clips each child it paints by every opaque child in front of
    // it, looking at all of those for each one: a module of 20,000 controls
    // took seconds for one paint. Painted back to front, clipped by their own
    // bounds above, the controls give the same picture without that search.
    struct TUnclippedByLayer
    {
        explicit TUnclippedByLayer (juce::Component& control) { control.setPaintingIsUnclipped (true); }
    };
    TUnclippedByLayer unclippedByLayer { *this };
};
