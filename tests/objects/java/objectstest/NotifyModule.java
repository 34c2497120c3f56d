// A module with one control of each kind that the host changes, whose Notify
// writes down every call it gets: the notification, the control's name, the
// two values, the point and the object, each line ending with ';'.
package objectstest;
import ombrix.core.*;

public class NotifyModule extends OmbrixModule
{
    public NotifyModule(long id, OmbrixObjects objects) { super(id, objects); }

    public OmbrixKnob knob;
    public OmbrixSlider slider;
    public OmbrixSwitch threeWay;
    public OmbrixButton button, sweepFrom, sweepOver;
    public OmbrixToggle toggle;
    public OmbrixLabel label;
    public OmbrixScrollbar scrollbar;
    public OmbrixRectangle pad;
    public OmbrixKeyboard keyboard;
    public OmbrixCanvas canvas;
    public OmbrixSound sound;
    public OmbrixCurve curve;
    private final StringBuffer calls = new StringBuffer();
    /** The thread that delivered the last Named_Timer. */
    public volatile String timerThread = "";

    private static void Place(OmbrixComponent c, int x, int y, int w, int h)
    {
        c._SetPosition(x, y);
        c._SetSize(w, h);
    }

    @Override
    public void Initialize()
    {
        knob = new OmbrixKnob("knob", "Knob", this, 0.0, 1.0, 0.5);
        Place(knob, 10, 10, 40, 40);
        slider = new OmbrixSlider("slider", "Slider", this, true, 0.0, 10.0, 0.0, 0);
        Place(slider, 60, 10, 20, 100);
        threeWay = new OmbrixSwitch("switch", "Switch", this, 0);
        Place(threeWay, 90, 10, 20, 40);
        button = new OmbrixButton("button", "Button", this);
        Place(button, 120, 10, 40, 20);
        toggle = new OmbrixToggle("toggle", "Toggle", this, false, 0);
        Place(toggle, 170, 10, 40, 20);
        label = new OmbrixLabel("label", "Label", this, "start");
        Place(label, 220, 10, 80, 20);
        label.SetEditable(true, false);
        scrollbar = new OmbrixScrollbar("scrollbar", "Scroll", this, false, false);
        Place(scrollbar, 10, 130, 200, 16);
        scrollbar.SetRange(0, 100);
        scrollbar.SetThumbSize(10);
        pad = new OmbrixRectangle("pad", "Pad", this);
        Place(pad, 320, 10, 60, 40);
        pad._SetWantsMouseNotifications(true);
        sweepFrom = new OmbrixButton("sweep from", "", this);
        Place(sweepFrom, 120, 60, 40, 20);
        sweepFrom.SetDragMode(true);
        sweepOver = new OmbrixButton("sweep over", "", this);
        Place(sweepOver, 170, 60, 40, 20);
        sweepOver.SetDragMode(true);
        curve = new OmbrixCurve("curve", "Curve", this);
        Place(curve, 400, 60, 100, 100);
    }

    public long MakeKeyboard()
    {
        keyboard = new OmbrixKeyboard(this);
        return keyboard.CreateKeyboardGUIObject(moduleID, 0);
    }

    public long MakeCanvas()
    {
        canvas = new OmbrixCanvas(this);
        return canvas.CreateImageGUIObject(moduleID, 40, 30);
    }

    public long MakeSound()
    {
        sound = new OmbrixSound(this);
        componentNames.put(sound, "sound");
        return sound.CreateSoundObject(moduleID);
    }

    public boolean LoadSilence(int count)
    {
        return sound.LoadAudioData(new float[count], null, count, 48000);
    }

    // Objects made without a display name in their constructor get one here.
    private final java.util.IdentityHashMap<Object, String> componentNames = new java.util.IdentityHashMap<>();

    private String NameOf(Object o)
    {
        if (o == null)
            return "-";
        String known = componentNames.get(o);
        if (known != null)
            return known;
        if (o == keyboard) return "keyboard";
        if (o == canvas) return "canvas";
        if (o instanceof OmbrixComponent)
            return ((OmbrixComponent) o).componentName;
        return o.getClass().getSimpleName();
    }

    private String Describe(Object o)
    {
        if (o == null)
            return "-";
        if (o instanceof OmbrixMouseKeyFlags)
            return "flags " + ((OmbrixMouseKeyFlags) o).GetFlags();
        if (o instanceof OmbrixKeyPressInfo)
        {
            OmbrixKeyPressInfo k = (OmbrixKeyPressInfo) o;
            return "key " + k.GetKeyCode() + " " + (int) k.GetCharacter() + " " + k.GetSpecialKey() + " " + k.GetModifiers().GetFlags();
        }
        if (o instanceof java.awt.Rectangle)
        {
            java.awt.Rectangle r = (java.awt.Rectangle) o;
            return "area " + r.x + " " + r.y + " " + r.width + " " + r.height;
        }
        if (o instanceof String)
            return "text " + o;
        if (o instanceof OmbrixCurve.CurveChangeNotification)
        {
            OmbrixCurve.CurveChangeNotification c = (OmbrixCurve.CurveChangeNotification) o;
            return "points " + c.control1X + " " + c.control1Y + " " + c.control2X + " " + c.control2Y;
        }
        return "of " + NameOf(o);
    }

    @Override
    public boolean Notify(OmbrixComponent component, ModuleNotifications notification, double doubleValue,
                          long longValue, int x, int y, Object object)
    {
        if (notification == ModuleNotifications.GUI_Update_Timer)
            return false;
        if (notification == ModuleNotifications.Named_Timer)
            timerThread = Thread.currentThread().getName();
        // A timer's thread records beside the test's: each record goes in whole.
        String record = notification + " " + NameOf(component) + " " + doubleValue + " " + longValue + " " + x + " " + y
                        + " " + Describe(object) + ";";
        synchronized (calls) { calls.append(record); }
        return notification == ModuleNotifications.Key_Press;
    }

    public String TimerThread() { return timerThread; }
    public String TakeCalls() { synchronized (calls) { String s = calls.toString(); calls.setLength(0); return s; } }

    /** The module's own changes, which must not come back to Notify. */
    public void SetOwnValues()
    {
        knob.SetValue(0.75, true);
        slider.SetValue(4.0, true);
        threeWay.SetValue(1.0, true);
        toggle.SetValue(1.0, true);
        label.SetText("own", true);
        scrollbar.ScrollTo(30);
    }
}
