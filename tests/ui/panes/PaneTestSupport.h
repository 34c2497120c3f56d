#pragma once

#include "ui/panes/CPaneManager.h"
#include "support/LogCapture.h"
#include <gtest/gtest.h>

// A pane that counts its hooks.
class TestPane : public CBasePane
{
public:
    TestPane (const juce::String& name, int minWidth = 100, int minHeight = 100)
        : CBasePane (minWidth, minHeight, name)
    {
        SetTitle (name);
    }

    void ZoomIn() override { ++zoomIns; }
    void ZoomOut() override { ++zoomOuts; }
    void OnDetached() override { ++detachedCalls; }
    void OnCollapsed() override { ++collapsedCalls; }
    void OnRestored() override { ++restoredCalls; }
    bool CanDetach() override { return canDetach; }

    int zoomIns = 0, zoomOuts = 0, detachedCalls = 0, collapsedCalls = 0, restoredCalls = 0;
    bool canDetach = true;
};

// A parent component and a pane manager that behaves as the main interface:
// docked panes come back as its children.
class PaneHost : public CPaneManager::Listener
{
public:
    PaneHost (int width, int height)
    {
        parent.setSize (width, height);
        manager = std::make_unique<CPaneManager> (&parent, "main", &parent);
        manager->AddListener (this);
    }

    ~PaneHost() override
    {
        manager.reset();
        panes.clear();
    }

    TestPane* MakePane (const juce::String& name, int minWidth = 100, int minHeight = 100)
    {
        auto* pane = panes.add (new TestPane (name, minWidth, minHeight));
        parent.addAndMakeVisible (pane);
        return pane;
    }

    // The designer's rows: four panes over the output pane.
    void BuildDesigner()
    {
        manager->AddRow (0.8);
        manager->AddRow (0.2);
        controls = MakePane ("Controls", 100, 100);
        design = MakePane ("design", 250, 300);
        properties = MakePane ("Properties", 100, 100);
        source = MakePane ("source code", 250, 300);
        output = MakePane ("output", 100, 100);
        manager->AddPaneToRow (controls, 0, 0.15);
        manager->AddPaneToRow (design, 0, 0.35);
        manager->AddPaneToRow (properties, 0, 0.15);
        manager->AddPaneToRow (source, 0, 0.35);
        manager->AddPaneToRow (output, 1, 1.0);
        manager->UpdateLayout();
    }

    void PaneVisibilityChanged() override { events.add ("visibility"); }
    void PanesMaximized() override { events.add ("maximized"); }
    void PanesRestored() override { events.add ("restored"); }
    void PaneDetached (CBasePane* p) override { events.add ("detached " + p->GetPaneName()); }
    void DetachedPaneMinimised (CBasePane* p, bool m) override
    {
        events.add ("minimised " + p->GetPaneName() + (m ? " 1" : " 0"));
    }
    void PaneDocked (CBasePane* p) override
    {
        events.add ("docked " + p->GetPaneName());
        p->setVisible (true);
        parent.addAndMakeVisible (p);
    }

    juce::Component parent;
    std::unique_ptr<CPaneManager> manager;
    juce::OwnedArray<TestPane> panes;
    juce::StringArray events;
    TestPane* controls = nullptr;
    TestPane* design = nullptr;
    TestPane* properties = nullptr;
    TestPane* source = nullptr;
    TestPane* output = nullptr;
};

// A mouse event as the framework would deliver it to a component.
inline juce::MouseEvent MakeMouseEvent (juce::Component& target, juce::Point<float> position,
                                        juce::Point<float> downPosition, juce::ModifierKeys mods,
                                        bool dragged)
{
    auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, downPosition, now, 1, dragged);
}

// Drags a component by (dx, dy) with synthetic events: down, one drag per
// step, up.
inline void DragComponent (juce::Component& target, juce::Point<float> start, int dx, int dy, int steps = 3)
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (MakeMouseEvent (target, start, start, left, false));

    for (int i = 1; i <= steps; ++i)
    {
        auto at = start + juce::Point<float> ((float) (dx * i) / (float) steps, (float) (dy * i) / (float) steps);
        target.mouseDrag (MakeMouseEvent (target, at, start, left, true));
    }

    auto end = start + juce::Point<float> ((float) dx, (float) dy);
    target.mouseUp (MakeMouseEvent (target, end, start, juce::ModifierKeys(), dx != 0 || dy != 0));
}


