#pragma once

#include "platform/JuceIncludes.h"
#include "ui/panes/PaneColours.h"

class CBasePane;
class CBasePaneTitleBar;

// One of the four small glyph buttons of a pane title bar.
class CTitleBarButton : public juce::Button
{
public:
    enum Kind { collapseKind = 0, maximizeKind = 1, restoreKind = 2, closeKind = 3 };

    explicit CTitleBarButton (int kind);

    int GetKind() const noexcept { return kind; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // The glyphs, drawn with the current colour and the button's line thickness.
    void DrawDash (juce::Graphics& g) const;
    void DrawPlus (juce::Graphics& g) const;
    void DrawSquare (juce::Graphics& g) const;
    void DrawCross (juce::Graphics& g) const;

    // The glyph colour for the button's state (disabled, pressed, hovered or normal).
    juce::Colour GetGlyphColour (bool isMouseOver, bool isButtonDown) const;

    float lineThickness = 1.0f;

private:
    int kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CTitleBarButton)
};

// A text button on the title bar, identified by a 16-byte id.
class CTitleBarBonusTextButton : public juce::TextButton,
                                 private juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void BonusButtonClicked (CTitleBarBonusTextButton* button, const juce::Uuid& id) {}
    };

    CTitleBarBonusTextButton (const juce::String& text, const juce::Uuid& id);
    ~CTitleBarBonusTextButton() override;

    const juce::Uuid& GetId() const noexcept { return id; }

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

private:
    void buttonClicked (juce::Button*) override;

    juce::Uuid id;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CTitleBarBonusTextButton)
};

// The tabs of a title bar; tells its listeners which tab became current.
// (The framework's tab bar is already a ChangeBroadcaster.)
class CTitleBarTabBar : public juce::TabbedButtonBar
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void TabChanged (int index, const juce::String& name) {}
    };

    CTitleBarTabBar();

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

private:
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CTitleBarTabBar)
};

// The title bar of a pane: the title, up to four glyph buttons (collapse,
// maximize, restore, close), optional tabs and optional text buttons. It acts
// on the pane only through the button handling below; everything else goes to
// its listeners (the pane).
class CBasePaneTitleBar : public juce::Component,
                          private juce::Button::Listener,
                          private CTitleBarTabBar::Listener,
                          private CTitleBarBonusTextButton::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // dx, dy: offset from where the mouse went down; released on mouse up.
        virtual void TitleBarDragged (int dx, int dy, bool released) {}
        virtual void TitleBarRightClicked (int x, int y) {}
        virtual void TitleBarTabChanged (int index, const juce::String& name) {}
        virtual void TitleBarBonusButtonClicked (CTitleBarBonusTextButton* button, const juce::Uuid& id) {}
    };

    // Drawing that a look and feel may take over.
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;
        virtual void drawPaneTitleBar (juce::Graphics& g, CBasePaneTitleBar& titleBar) = 0;
        virtual void drawPaneTitleBarButton (juce::Graphics& g, CTitleBarButton& button,
                                             bool isMouseOver, bool isButtonDown) = 0;
    };

    enum ColourIds
    {
        backgroundColourId     = PaneColourIds::titleBarBackground,
        textColourId           = PaneColourIds::titleText,
        outlineColourId        = PaneColourIds::titleBarOutline,
        tabColourId            = PaneColourIds::bodyBackground,
        buttonNormalColourId   = PaneColourIds::titleButtonNormal,
        buttonOverColourId     = PaneColourIds::titleButtonOver,
        buttonDisabledColourId = PaneColourIds::titleButtonDisabled,
        buttonDownColourId     = PaneColourIds::titleButtonDown
    };

    // Button flag bits.
    enum
    {
        allowMaximize = 1,
        allowCollapse = 2,
        allowRestore  = 4,
        allowClose    = 8
    };

    explicit CBasePaneTitleBar (CBasePane* owner);
    ~CBasePaneTitleBar() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    // Places the glyph buttons, text buttons and tab bar for the current
    // state, size and flags.
    void LayoutButtons();

    // Appends a tab (the tab bar is created with the first one).
    void AddTab (const juce::String& name);

    // Adds a text button at the right of the title, left of the glyph buttons.
    CTitleBarBonusTextButton* AddBonusButton (const juce::String& text, const juce::Uuid& id);
    void RemoveAllBonusButtons();
    const juce::OwnedArray<CTitleBarBonusTextButton>& GetBonusButtons() const noexcept { return bonusButtons; }

    // Writes the tab bar's layout to the process log.
    void LogTabs();

    const juce::String& GetTitle() const noexcept { return title; }
    void SetTitle (const juce::String& text) { title = text; }

    // The pane's state: 0 normal, 1 collapsed, 2 maximized, 3 closed.
    int GetState() const noexcept { return state; }
    void SetState (int newState) noexcept { state = newState; }

    int GetButtonFlags() const noexcept { return buttonFlags; }
    void SetButtonFlags (int flags);

    int GetTitleBarHeight() const noexcept { return titleBarHeight; }
    void SetTitleBarHeight (int height) noexcept { titleBarHeight = height; }

    // The x where the title text must end (the leftmost shown glyph button).
    int GetTextRightEdge() const noexcept { return textRightEdge; }

    CTitleBarTabBar* GetTabBar() const noexcept { return tabBar.get(); }
    CTitleBarButton& GetButton (int kind);
    CBasePane* GetPane() const noexcept { return pane; }

    // Pressing a glyph button as the user would (used by the button clicks).
    void PerformButton (int kind);

    // The default drawing, used when the look and feel has no LookAndFeelMethods.
    static void DrawDefaultTitleBar (juce::Graphics& g, CBasePaneTitleBar& titleBar);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void buttonClicked (juce::Button* button) override;
    void TabChanged (int index, const juce::String& name) override;
    void BonusButtonClicked (CTitleBarBonusTextButton* button, const juce::Uuid& id) override;
    void ReportDrag (const juce::MouseEvent& e, bool released);
    bool AnyGlyphButtonShown() const;

    juce::String title;
    int state = 0;
    CTitleBarButton collapseButton { CTitleBarButton::collapseKind };
    CTitleBarButton maximizeButton { CTitleBarButton::maximizeKind };
    CTitleBarButton restoreButton { CTitleBarButton::restoreKind };
    CTitleBarButton closeButton { CTitleBarButton::closeKind };
    int textRightEdge = 0;
    CBasePane* pane;   // not owned; the owner
    int buttonFlags = allowMaximize | allowRestore | allowClose;
    juce::Array<Listener*> listeners;
    std::unique_ptr<CTitleBarTabBar> tabBar;
    juce::OwnedArray<CTitleBarBonusTextButton> bonusButtons;
    int titleBarHeight = 20;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CBasePaneTitleBar)
};
