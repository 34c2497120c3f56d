package shapecontrols;
import ombrix.core.*;

public class ControlsModule extends OmbrixModule
{
    public final StringBuffer events = new StringBuffer();
    public OmbrixEllipse ellipse;
    public OmbrixRectangle rectangle;
    public OmbrixLine line;
    public OmbrixScrollbar bar;
    public OmbrixImage image;
    public OmbrixLabel label;
    public OmbrixLabel number;
    public long missingID = -1;

    public ControlsModule(long id, OmbrixObjects objects) { super(id, objects); }

    @Override
    public void Initialize()
    {
        ellipse = new OmbrixEllipse(this);
        ellipse.componentName = "ellipse";
        ellipse.CreateEllipseGUIObject(moduleID);
        rectangle = new OmbrixRectangle(this);
        rectangle.CreateRectangleGUIObject(moduleID);
        line = new OmbrixLine(this)
        {
            @Override public void _SetRectangle(int x, int y, int w, int h) { events.append("rect " + x + " " + y + " " + w + " " + h + ";"); }
        };
        line.CreateLineGUIObject(moduleID);
        bar = new OmbrixScrollbar(this)
        {
            @Override public void OnChange(int position) { events.append("change " + position + ";"); }
            @Override public void OnLeftButtonDown(int x, int y, int flags) { events.append("barDown " + x + ";"); }
        };
        bar.CreateScrollbarGUIObject(moduleID, false, false);
        image = new OmbrixImage(this);
        image.CreateImageGUIObject(moduleID, true);
        label = new OmbrixLabel(this)
        {
            @Override public void SetText(String t, boolean notify) { super.SetText(t, notify); events.append("label " + t + " " + notify + ";"); }
        };
        label.componentName = "title";
        label.CreateLabelGUIObject(moduleID, "Hello");
        number = new OmbrixLabel(this)
        {
            @Override public void SetText(String t, boolean notify) { super.SetText(t, notify); events.append("number " + t + ";"); }
        };
        number.componentName = "amount";
        number.CreateLabelGUIObject(moduleID, "abc");
        OmbrixEllipse stray = new OmbrixEllipse(this);
        missingID = stray.CreateEllipseGUIObject(moduleID + 12345);
        if (stray.componentID != 0 || stray.nativePointer != 0)
            missingID = -2;
    }

    public String TakeEvents() { String s = events.toString(); events.setLength(0); return s; }
    public long MissingID() { return missingID; }

    public void DrawShapes()
    {
        ellipse._SetPosition(10, 10);
        ellipse._SetSize(40, 30);
        ellipse.SetEllipseColorNative(300, 0, 0, 255);
        ellipse.SetBorderColorNative(0, 0, 255, 255);
        ellipse.SetBorderSizeNative(4);
        rectangle._SetPosition(60, 10);
        rectangle._SetSize(40, 30);
        rectangle.SetRectangleColorNative(0, 255, 0, 255);
        rectangle.SetBorderColorNative(255, 255, 0, -1);
        rectangle.SetBorderSizeNative(3);
        rectangle.SetCornerSizeNative(0);
        line.SetLineColorNative(255, 255, 255, 255);
        line.SetLineWidthNative(2.0f);
        line.SetPositionNative(10, 60, 50, 60);
    }

    public void ArrowLine()
    {
        line.SetHasArrowNative(true);
        line.SetArrowWidthNative(10.0f);
        line.SetArrowLengthNative(8.0f);
        line.SetEndPositionNative(50, 80);
    }

    public void SetUpBar()
    {
        bar._SetPosition(10, 100);
        bar._SetSize(200, 16);
        bar._SetRange(0, 100);
        bar._SetThumbSize(10);
        bar._SetSingleStepSize(1);
        bar._ScrollTo(30);
    }

    public void BarCalls(int low, int high, int thumb, int position)
    {
        bar._SetRange(low, high);
        bar._SetThumbSize(thumb);
        bar._ScrollTo(position);
    }

    public void BarLook()
    {
        bar._SetThumbColor(200, 0, 0, 255);
        bar._SetBackgroundColor(0, 0, 80, 255);
        bar._SetThumbCornerSize(-3.5);
    }

    public void WantMouse(boolean on) { bar._SetWantsMouseNotifications(on); }

    public void Images(byte[] extra)
    {
        image._SetPosition(220, 10);
        image._SetSize(8, 8);
        image.SetCurrentImage("red");
        image.AddNewImage("green");
        image.AddNewImage("nothing by this name");
        image.AddImageFromMemory(extra);
        image.SetCurrentFrame(1);
    }

    public int Frames() { return image.GetNumberOfFrames(); }
    public int Frame() { return image.GetCurrentFrame(); }
    public void Animate() { image.StartAnimation(OmbrixImage.AnimationMode.Forward, true, 20, 0); }
    public void StopAt(int frame) { image.StartAnimation(OmbrixImage.AnimationMode.Forward, false, 100000, frame); }

    public void Labels()
    {
        label._SetPosition(10, 130);
        label._SetSize(120, 24);
        label.SetNativeText("World");
        label.SetNativeText("World");
        label._SetJustificationFlags(OmbrixLabel.Justification.CenteredRight);
        label.SetBorderSize(2);
        label.SetBackgroundColor(10, 20, 30, 255);
        label.SetEditable(false, true);
        number._SetPosition(140, 130);
        number._SetSize(60, 24);
        number._SetIsNumberEditor(true);
        number._SetNumberEditorRange(0, 100);
        number._SetNumberEditorUsesMouseWheel(true);
    }

    public void Interval(int interval) { number._SetNumberEditorInterval(interval); }

    public void FromThread() throws InterruptedException
    {
        Thread t = new Thread(() -> {
            ellipse.SetEllipseColorNative(0, 0, 0, 255);
            bar._ScrollTo(5);
            label.SetNativeText("Thread");
            number.SetNativeText("77");
            image.SetCurrentFrame(0);
        });
        t.start();
        t.join();
    }

    public int FrameFromThread() throws InterruptedException
    {
        final int[] seen = { -5 };
        Thread t = new Thread(() -> seen[0] = image.GetCurrentFrame());
        t.start();
        t.join();
        return seen[0];
    }

    public void EllipseRed() { ellipse.SetEllipseColorNative(255, 0, 0, 255); }
}
