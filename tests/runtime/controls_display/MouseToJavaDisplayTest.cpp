#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using ControlsDisplay::Panel;

namespace
{
// The controls that leave every mouse event to their Java peer, as a module
// makes them.
struct Kind { const char* name; const char* construction; int x, y, w, h; };
const Kind kinds[] = {
    { "vu",        "new OmbrixVUMeter(\"vu\", \"Meter\", this)",                  10, 10, 20, 60 },
    { "needle",    "new OmbrixAnalogVUMeter(\"needle\", \"Needle\", this)",       40, 10, 60, 40 },
    { "counter",   "new OmbrixDigitalCounter(\"counter\", \"Count\", this, 4)",   110, 10, 60, 30 },
    { "led",       "new OmbrixLED(\"led\", \"Light\", this)",                     180, 10, 20, 20 },
    { "image",     "new OmbrixImage(\"image\", \"Picture\", this, false)",        210, 10, 40, 40 },
    { "ellipse",   "new OmbrixEllipse(\"ellipse\", \"Ellipse\", this)",           10, 90, 40, 30 },
    { "rectangle", "new OmbrixRectangle(\"rectangle\", \"Rectangle\", this)",     60, 90, 40, 30 },
    { "line",      "new OmbrixLine(\"line\", \"Line\", this)",                    110, 90, 60, 30 },
};

// Each control is a Java subclass that writes every mouse callback to the
// module's event line.
juce::String ModuleSource()
{
    juce::String controls;
    for (const auto& k : kinds)
    {
        const juce::String n (k.name);
        controls << "        { OmbrixComponent c = " << k.construction << " {\n"
                 << "            @Override public void OnMouseMove(int x, int y, int f) { Note(\"" << n << " move\" + f); }\n"
                 << "            @Override public void OnLeftButtonDown(int x, int y, int f) { Note(\"" << n << " down\"); }\n"
                 << "            @Override public void OnLeftButtonUp(int x, int y, int f) { Note(\"" << n << " up\"); }\n"
                 << "            @Override public void OnLeftButtonDoubleClick(int x, int y, int f) { Note(\"" << n << " double\"); }\n"
                 << "            @Override public void OnMouseLeave(int f) { Note(\"" << n << " leave\"); }\n"
                 << "          };\n"
                 << "          c._SetPosition(" << k.x << ", " << k.y << "); c._SetSize(" << k.w << ", " << k.h << ");\n"
                 << "          c._SetWantsMouseNotifications(true); }\n";
    }
    return "package mousetojava;\nimport ombrix.core.*;\n\n"
           "public class MouseModule extends OmbrixModule\n{\n"
           "    private final StringBuilder events = new StringBuilder();\n"
           "    public MouseModule(long id, OmbrixObjects objects) { super(id, objects); }\n"
           "    synchronized void Note(String text) { events.append(text).append(';'); }\n"
           "    public synchronized String TakeEvents() { String s = events.toString(); events.setLength(0); return s; }\n"
           "    @Override public void Initialize()\n    {\n" + controls + "    }\n}\n";
}
}

TEST (MouseToJavaDisplay, ControlsWithoutMouseHandlingPassEveryMouseEventToJava)
{
    Panel panel;
    juce::String failure;
    ASSERT_TRUE (panel.LoadModule ("mousetojava/MouseModule", ModuleSource(), failure)) << failure;
    panel.CallString ("TakeEvents");

    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.name);
        auto* control = panel.module->FindComponentByName (k.name);
        ASSERT_NE (control, nullptr);
        auto& target = *control->component;
        ASSERT_TRUE (target.isShowing());
        const auto at = target.getLocalBounds().getCentre();

        panel.Move (target, at);
        panel.Press (target, at);
        panel.Drag (target, at.translated (1, 0));
        panel.Release (target, at.translated (1, 0));
        panel.DoubleClick (target, at);
        panel.Move (*panel.module, { 390, 290 });   // where no control lies

        auto events = juce::StringArray::fromTokens (panel.CallString ("TakeEvents"), ";", {});
        events.removeEmptyStrings();
        const juce::String name (k.name);
        // A drag reaches Java as a move with the left button's flag (16).
        for (const char* what : { " move0", " down", " move16", " up", " double", " leave" })
            EXPECT_TRUE (events.contains (name + what)) << what << " missing from " << events.joinIntoString (";").toStdString();
        for (const auto& e : events)
            EXPECT_TRUE (e.startsWith (name + " ")) << "another control was told: " << e;
    }
}
