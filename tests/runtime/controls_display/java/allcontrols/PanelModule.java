// A module as an author writes it: one control of each kind, made with the
// constructors that generated module code uses, each skinned with a built-in
// skin, every callback into Java written to one event line.
package allcontrols;
import ombrix.core.*;

public class PanelModule extends OmbrixModule
{
    private final StringBuilder events = new StringBuilder();
    public OmbrixVUMeter vu;
    public OmbrixAnalogVUMeter needle;
    public OmbrixDigitalCounter counter;
    public OmbrixLED led;

    public PanelModule(long id, OmbrixObjects objects) { super(id, objects); }

    synchronized void Note(String text) { events.append(text).append(';'); }
    public synchronized String TakeEvents() { String s = events.toString(); events.setLength(0); return s; }

    static void Place(OmbrixComponent c, int x, int y, int w, int h) { c._SetPosition(x, y); c._SetSize(w, h); }

    @Override
    public void Initialize()
    {
        OmbrixKnob knob = new OmbrixKnob("knob", "Cutoff", this, 0, 10, 5)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("knob"); }
        };
        knob._SetSkin("Classic Knob");
        Place(knob, 20, 20, 48, 48);

        OmbrixSlider slider = new OmbrixSlider("slider", "Level", this, true, 0, 1, 0.5, 0)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("slider"); }
        };
        slider._SetSkin("Vertical Slider");
        Place(slider, 90, 10, 30, 120);

        OmbrixButton button = new OmbrixButton("button", "Go", this)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("button " + v); }
        };
        button._SetSkin("Plain Button");
        Place(button, 140, 20, 50, 24);

        OmbrixToggle toggle = new OmbrixToggle("toggle", "Power", this, false, 0)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("toggle " + v); }
        };
        toggle._SetSkin("Plain Toggle");
        Place(toggle, 140, 60, 50, 24);

        OmbrixSwitch selector = new OmbrixSwitch("switch", "Mode", this, 0)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("switch " + v); }
        };
        selector._SetSkin("Two Way Switch");
        Place(selector, 210, 20, 24, 40);

        vu = new OmbrixVUMeter("vu", "Meter", this);
        vu._SetSkin("LED Meter");
        Place(vu, 250, 10, 16, 100);

        needle = new OmbrixAnalogVUMeter("needle", "Needle", this);
        needle._SetSkin("Analog Meter");
        Place(needle, 280, 10, 100, 60);

        counter = new OmbrixDigitalCounter("counter", "Count", this, 4);
        counter._SetSkin("Red Readout");
        Place(counter, 280, 80, 90, 30);

        led = new OmbrixLED("led", "Light", this);
        led._SetSkin("Red LED");
        Place(led, 390, 20, 16, 16);

        OmbrixCurve curve = new OmbrixCurve("curve", "Envelope", this)
        {
            @Override public void OnValueEdited(float a, float b, float c, float d) { Note("curve"); }
        };
        Place(curve, 20, 150, 160, 90);
        curve.SetRange(0f, 1f);
        curve.SetBackgroundColorNative(240, 240, 230, 255, 4);
        curve.SetBorderColorNative(60, 60, 60, 255, 4);
        curve.SetCurveColorNative(200, 40, 40, 255, 4);
        curve.SetDottedLineColorNative(120, 120, 120, 255, 4);
        curve.SetBorderSizeNative(1.0f);
        curve.SetCurveThicknessNative(2.0f);

        OmbrixAudioJack audio = new OmbrixAudioJack("audio", "In", this, Jack.JackType.JackType_AudioInput);
        audio._SetSkin("Audio Jack");
        Place(audio, 200, 150, 24, 24);
        OmbrixMidiJack midi = new OmbrixMidiJack("midi", "Midi", this, Jack.JackType.JackType_MidiOutput);
        midi._SetSkin("MIDI Jack");
        Place(midi, 240, 150, 30, 24);
        OmbrixPolyJack poly = new OmbrixPolyJack("poly", "Poly", this, Jack.JackType.JackType_PolyOutput);
        poly._SetSkin("Poly Jack");
        Place(poly, 290, 150, 24, 24);

        OmbrixEllipse ellipse = new OmbrixEllipse("ellipse", "Ellipse", this);
        Place(ellipse, 340, 150, 40, 30);
        OmbrixRectangle rectangle = new OmbrixRectangle("rectangle", "Rectangle", this);
        Place(rectangle, 400, 150, 40, 30);
        OmbrixLine line = new OmbrixLine("line", "Line", this);
        line.SetLineColorNative(30, 90, 200, 255);
        line.SetLineWidthNative(2.0f);
        line.SetHasArrowNative(true);
        line.SetPositionNative(200, 210, 430, 230);

        OmbrixScrollbar bar = new OmbrixScrollbar("bar", "Scroll", this, false, false)
        {
            @Override public void OnChange(int position) { Note("bar " + position); }
        };
        Place(bar, 200, 260, 200, 16);
        bar._SetRange(0, 100);
        bar._SetThumbSize(20);

        OmbrixImage image = new OmbrixImage("image", "Picture", this, false);
        Place(image, 420, 60, 40, 40);

        OmbrixLabel label = new OmbrixLabel("label", "Title", this, "All controls");
        label.SetTextColor(20, 20, 20, 255);
        Place(label, 20, 260, 160, 20);
        OmbrixLabel number = new OmbrixLabel("number", "Amount", this, "42");
        number._SetIsNumberEditor(true);
        number._SetNumberEditorRange(0, 99);
        number.SetTextColor(20, 20, 20, 255);
        number.SetBackgroundColor(220, 230, 250, 255);
        Place(number, 20, 290, 60, 20);
    }

    // Levels as a module's processing thread sets them.
    public void ShowLevels()
    {
        vu.UpdateGUIValue(0.7);
        needle.UpdateGUIValue(0.5);
        counter.UpdateGUIValue(1234);
        led.UpdateGUIValue(1.0);
    }
}
