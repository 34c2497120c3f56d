package testpanel;
import ombrix.core.*;

public class PanelModule extends OmbrixModule
{
    public OmbrixComponent knob;
    public OmbrixComponent child;
    public String events = "";

    public PanelModule(long id, OmbrixObjects objects) { super(id, objects); }

    @Override
    public void Initialize()
    {
        knob = new OmbrixComponent(this)
        {
            @Override public void OnLeftButtonDown(int x, int y, int flags) { events += "leftDown " + x + " " + y + " " + flags + ";"; }
            @Override public void OnLeftButtonUp(int x, int y, int flags) { events += "leftUp " + x + " " + y + " " + flags + ";"; }
            @Override public void OnRightButtonDown(int x, int y, int flags) { events += "rightDown " + flags + ";"; }
            @Override public void OnRightButtonUp(int x, int y, int flags) { events += "rightUp " + flags + ";"; }
            @Override public void OnLeftButtonDoubleClick(int x, int y, int flags) { events += "double " + x + " " + y + " " + flags + ";"; }
        };
        knob.componentName = "knob";
        knob.displayName = "Cutoff";
        child = new OmbrixComponent(this);
        child.componentName = "child";
    }

    public OmbrixComponent GetKnob() { return knob; }
    public String GetEvents() { return events; }
    public OmbrixComponent GetChild() { return child; }

    public void MoveHere()
    {
        knob._SetPosition(10, 20);
        knob._SetSize(30, 40);
        knob._SetTransparency(0.25);
        knob._SetEnabled(false);
    }

    public void MoveTo(int x, int y) { knob._SetPosition(x, y); }

    public void MoveFromThread(final int x, final int y) throws InterruptedException
    {
        Thread t = new Thread(() -> {
            knob._SetPosition(x, y);
            knob.UpdateGUIValue(0.7);
            knob._SetTransparency(-0.5);
            knob._SetEnabled(true);
        });
        t.start();
        t.join();
    }

    public void Arrange(int z, double transparency)
    {
        knob.SetZOrder(z);
        knob._SetVisible(false);
        knob.SetCanBeAutomated(true);
        knob._SetTransparency(transparency);
        knob._SetSkin(null);
        knob._SetWantsMouseNotifications(true);
    }

    public void ArrangeFromThread(final int z, final double transparency) throws InterruptedException
    {
        Thread t = new Thread(() -> Arrange(z, transparency));
        t.start();
        t.join();
    }

    public boolean AdoptStranger() { return knob.AddChildComponent(new OmbrixComponent(this)); }
    public boolean Adopt() { return knob.AddChildComponent(child); }
    public boolean Drop() { return knob.RemoveChildComponent(child); }
    public void Skin(String name) { knob._SetSkin(name); }
}
