// One control of each kind, every Java callback written to one event line.
package buttonsdials;
import ombrix.core.*;

public class ControlsModule extends OmbrixModule
{
    private StringBuilder events = new StringBuilder();
    private long mark = System.currentTimeMillis();
    public OmbrixKnob knob;
    public OmbrixSlider slider;
    public OmbrixSwitch selector;
    public OmbrixButton repeat, sweep, sweep2, sweep3;
    public OmbrixToggle power, radioA, radioB, radioC;

    public ControlsModule(long id, OmbrixObjects objects) { super(id, objects); }

    synchronized void Note(String text) { events.append(text).append(';'); }
    public synchronized String TakeEvents() { String s = events.toString(); events.setLength(0); return s; }
    public void Mark() { mark = System.currentTimeMillis(); }
    long Since() { return System.currentTimeMillis() - mark; }

    OmbrixButton Button(final String name, int x, int y)
    {
        OmbrixButton b = new OmbrixButton(this)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note(name + " " + v + " @" + Since()); }
            @Override public void OnDragStart() { Note(name + " dragStart"); }
            @Override public void OnDragOn(OmbrixButton source) { Note(name + " on<" + source.componentName); }
            @Override public void OnDragOff(OmbrixButton source) { Note(name + " off<" + source.componentName); }
            @Override public void OnDragEnd() { Note(name + " dragEnd"); }
        };
        b.componentName = name;
        b.CreateButtonGUIObject(moduleID);
        b._SetPosition(x, y);
        b._SetSize(40, 20);
        return b;
    }

    OmbrixToggle Toggle(final String name, boolean on, long group, int x, int y)
    {
        OmbrixToggle t = new OmbrixToggle(this)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note(name + " " + v); }
            @Override public void OnDragOn(OmbrixButton source) { Note(name + " on<" + source.componentName); }
            @Override public void OnDragOff(OmbrixButton source) { Note(name + " off<" + source.componentName); }
        };
        t.componentName = name;
        t.CreateToggleGUIObject(moduleID, on, group);
        t._SetPosition(x, y);
        t._SetSize(30, 20);
        return t;
    }

    @Override
    public void Initialize()
    {
        knob = new OmbrixKnob(this)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("knob " + v); }
        };
        knob.componentName = "knob";
        knob.displayName = "Cutoff";
        knob.CreateKnobGUIObject(moduleID, 0, 10, 5);
        knob._SetPosition(10, 10);
        knob._SetSize(60, 60);
        knob.SetKnobRange(0, 10, 5, false, 11);
        knob.SetMouseSensitivity(1.0);

        slider = new OmbrixSlider(this)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("slider " + v); }
        };
        slider.componentName = "slider";
        slider.displayName = "Level";
        slider.CreateSliderGUIObject(moduleID, true, 0, 1, 0.5, 5);
        slider._SetPosition(100, 10);
        slider._SetSize(20, 100);

        selector = new OmbrixSwitch(this)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("switch " + v); }
        };
        selector.componentName = "switch";
        selector.displayName = "Mode";
        selector.CreateSwitchGUIObject(moduleID, 0);
        selector._SetPosition(150, 10);
        selector._SetSize(20, 40);

        repeat = Button("repeat", 200, 10);
        repeat._SetAutoRepeat(true);
        sweep = Button("sweep", 200, 100);
        sweep2 = Button("sweep2", 250, 100);
        sweep3 = Button("sweep3", 300, 100);
        sweep._SetDragMode(true);
        sweep2._SetDragMode(true);

        power = Toggle("power", false, 0, 10, 200);
        radioA = Toggle("radioA", true, 7, 60, 200);
        radioB = Toggle("radioB", false, 7, 100, 200);
        radioC = Toggle("radioC", false, 7, 140, 200);
        radioB._SetDragMode(true);
        power._SetDragMode(true);
        power._SetPosition(350, 100);
    }

    public long orphan = -1;
    public void CreateOrphan() { orphan = new OmbrixKnob(this).CreateKnobGUIObject(moduleID + 12345, 0, 1, 0); }
    public String Orphan() { return "" + orphan; }
    public String States() { return "" + selector.GetNumStates(); }

    // Setters called from a thread of the module's own: posted to the
    // message thread; the state count is read at once.
    public String FromThread() throws InterruptedException
    {
        final String[] seen = new String[1];
        Thread t = new Thread(() -> {
            sweep3._SetOverlayText("Go");
            sweep3._ShowOverlay(true);
            sweep3._SetOverlayTextJustification(OmbrixButton.Justification.TopLeft);
            knob.SetMouseSensitivity(20.0);
            knob._SetRingValue(3.0);
            slider._SetRangeMinBlankPixels(-4);
            slider._SetRangeMaxBlankPixels(6);
            radioC.UpdateGUIValue(1.0);
            seen[0] = "" + selector.GetNumStates();
        });
        t.start();
        t.join();
        return seen[0];
    }

    public void Overlays()
    {
        sweep3._SetImageOverlay("Star");
        sweep3._SetButtonStateImageOverlay("Star", 2);
        sweep3._SetButtonStateImageOverlay("Nope", 2);
        sweep3._SetButtonStateImageOverlay("Nope", 0);
        sweep3._SetButtonStateImageOverlay("Star", 7);
        sweep3._SetButtonStateImageOverlay(null, 1);
        sweep3._SetOverlayStateTextColor(255, 0, 0, 255, 1);
        sweep3._SetOverlayStateTextColor(255, 0, 0, 255, -1);
        sweep3._SetOverlayTextColor(1, 2, 3, 255);
        sweep3._SetOverlayArea(10, 5, 0, 20);
        power._SetButtonToggledStateImageOverlay("Pic", 0);
        power._SetButtonToggledStateImageOverlay("Star", 1);
        power._SetImageOverlay("Pic");
        power._SetToggledOverlayStateTextColor(0, 255, 0, 255, 2);
    }

    public void KnobFromJava(double v) { knob.UpdateGUIValue(v); }
    public void SliderRelativeDrag(int relative) { slider.SetMouseDownRelativeDragMode(relative != 0); }
    public int SwitchStates() { return selector.GetNumStates(); }
    public void SwitchSensitivityOne() { selector.SetMouseSensitivity(1.0); }
}
