package meterspanel;
import ombrix.core.*;
import java.awt.Color;

public class MetersModule extends OmbrixModule
{
    public OmbrixVUMeter vu;
    public OmbrixAnalogVUMeter needle;
    public OmbrixDigitalCounter counter, noDigits, manyDigits;
    public OmbrixLED led;
    public OmbrixCurve curve;
    public String edits = "";

    public MetersModule(long id, OmbrixObjects objects) { super(id, objects); }

    @Override
    public void Initialize()
    {
        vu = new OmbrixVUMeter("vu", "Level", this);
        vu._SetPosition(0, 0);
        vu._SetSize(10, 100);
        needle = new OmbrixAnalogVUMeter("needle", "Needle", this);
        needle._SetPosition(20, 0);
        needle._SetSize(200, 100);
        counter = new OmbrixDigitalCounter("counter", "Count", this, 4);
        counter._SetPosition(0, 110);
        counter._SetSize(100, 40);
        noDigits = new OmbrixDigitalCounter("none", "None", this, 0);
        noDigits._SetSize(100, 40);
        manyDigits = new OmbrixDigitalCounter("many", "Many", this, 12);
        led = new OmbrixLED("led", "Light", this);
        led._SetPosition(110, 110);
        led._SetSize(10, 10);
        curve = new OmbrixCurve("env", "Envelope", this)
        {
            @Override public void OnValueEdited(float x1, float y1, float x2, float y2)
            {
                synchronized (this) { edits += x1 + "," + y1 + "," + x2 + "," + y2 + ";"; }
            }
        };
        curve._SetPosition(0, 160);
        curve._SetSize(100, 60);
    }

    public synchronized String TakeEdits() { String e = edits; edits = ""; return e; }

    public void SkinAll()
    {
        vu._SetSkin("vu");
        needle._SetSkin("needle");
        counter._SetSkin("counter");
        noDigits._SetSkin("counter");
        led._SetSkin("led");
    }

    public void ShowLevels()
    {
        vu.UpdateGUIValue(0.25);
        needle.UpdateGUIValue(1.0);
        counter.UpdateGUIValue(-42);
        noDigits.UpdateGUIValue(7);
        counter.SetJustificationFlags(OmbrixDigitalCounter.Justification.Left);
    }

    public void ShowLevel(int percent) { needle.UpdateGUIValue(percent / 100.0); }

    public void SegmentsFromAThread() throws InterruptedException
    {
        Thread t = new Thread(() -> {
            counter.SetDigitsBarArray(new int[] { 127, 8 });
            counter.SetDigitsBars(9, 6);
            counter.SetJustificationFlags(OmbrixDigitalCounter.Justification.BottomRight);
        });
        t.start();
        t.join();
    }

    public void Blink(int ms) { led.SetMomentaryBlink(ms); }
    public void Darken() { led.UpdateGUIValue(0.0); }
    public void BlinkEveryFromAThread() throws InterruptedException
    {
        Thread t = new Thread(() -> led.SetBlinkEvery(1000, 600));
        t.start();
        t.join();
    }
    public void StopBlinking() { led.SetStopBlinking(); }

    public void StyleCurve()
    {
        curve.SetRange(0f, 1f);
        curve.SetBackgroundColor(new Color(0, 0, 255, 255), OmbrixCurve.MouseState.ALL_Mouse_States);
        curve.SetCurveColor(new Color(255, 0, 0, 255), OmbrixCurve.MouseState.ALL_Mouse_States);
        curve.SetDottedLineColor(new Color(0, 255, 0, 255), OmbrixCurve.MouseState.Hover);
        curve.SetHasRoundedCorners(false);
        curve.SetCurveThickness(3f);
    }

    public void ConstrainCurve()
    {
        curve.SetCurveType(OmbrixCurve.CurveType.Quadratic);
        curve.SetControlPoint1EditType(OmbrixCurve.ControlPt1EditType.YMirrorsX);
    }

    public void CurveFromAThread() throws InterruptedException
    {
        Thread t = new Thread(() -> {
            curve.SetControlPoint2(0.1f, 0.9f);
            curve.SetCurveType(OmbrixCurve.CurveType.Cubic);
            curve.SetBorderColor(new Color(1, 2, 3, 4), OmbrixCurve.MouseState.Pushed);
        });
        t.start();
        t.join();
    }
}
