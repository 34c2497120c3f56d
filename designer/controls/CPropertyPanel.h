#pragma once

#include "designer/controls/CPropertyComponentBase.h"

// The scrolling list of property rows that the properties pane shows for the
// selection: titled sections, appended one after the other, each a column of
// rows without gaps. Each row learns its index in its section (which colours
// it); when the last row of the last section has an odd index a separator line
// is drawn under it. The wheel does not scroll while a mouse button is held.
// Message thread only.
class CPropertyPanel : public juce::Component
{
public:
    // A titled, collapsible column of rows; owns its rows.
    class SectionComponent : public juce::Component
    {
    public:
        SectionComponent (const juce::String& title, const juce::Array<juce::PropertyComponent*>& components);
        ~SectionComponent() override;

        // Shows or hides the rows and lays the panel out again.
        void setOpen (bool open);
        bool IsOpen() const noexcept { return isOpen; }
        int GetTitleHeight() const noexcept { return titleHeight; }
        // The height the section takes: its title, plus its rows when open.
        int GetPreferredHeight() const;
        const juce::OwnedArray<juce::PropertyComponent>& GetComponents() const noexcept { return propertyComps; }

        void paint (juce::Graphics&) override;
        void resized() override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;

    private:
        juce::OwnedArray<juce::PropertyComponent> propertyComps;
        int titleHeight;
        bool isOpen = true;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionComponent)
    };

    // The component that the viewport scrolls; owns the sections.
    class PropertyHolderComponent : public juce::Component
    {
    public:
        PropertyHolderComponent() = default;
        void paint (juce::Graphics&) override {}
        // Stacks the sections at the given width and takes their total height.
        void UpdateLayout (int width);

        juce::OwnedArray<SectionComponent> sections;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertyHolderComponent)
    };

    // A viewport that ignores the wheel while any mouse button is down.
    class PropertyPanelViewport : public juce::Viewport
    {
    public:
        PropertyPanelViewport() : juce::Viewport (juce::String()) {}
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    };

    CPropertyPanel();
    ~CPropertyPanel() override;

    // Appends one open section titled with the (translated) title holding the
    // rows in order; the panel takes ownership of them. Each row is told its
    // index and refreshed.
    void addProperties (const juce::String& title, const juce::Array<juce::PropertyComponent*>& components);

    // Deletes all sections and their rows; an empty panel is left untouched.
    void clear();
    bool isEmpty() const;

    int GetNumSections() const;
    SectionComponent* GetSection (int index) const;
    PropertyPanelViewport& GetViewport() noexcept { return viewport; }
    PropertyHolderComponent& GetHolder() const noexcept { return *propertyHolderComponent; }
    const juce::String& GetMessageWhenEmpty() const noexcept { return messageWhenEmpty; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updatePropHolderLayout();

    PropertyPanelViewport viewport;
    PropertyHolderComponent* propertyHolderComponent; // owned by the viewport
    juce::String messageWhenEmpty;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPropertyPanel)
};
