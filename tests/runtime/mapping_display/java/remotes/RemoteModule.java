// A module that drives other modules' controls through two remote controls,
// and writes every callback it gets to one event line.
package remotes;
import ombrix.core.*;

public class RemoteModule extends OmbrixModule
{
    private StringBuilder events = new StringBuilder();
    public OmbrixRemoteControl a, b;
    public OmbrixKnob own;
    public long createdA, createdB;
    private volatile long createdLater = -1;

    public RemoteModule(long id, OmbrixObjects objects) { super(id, objects); }

    synchronized void Note(String text) { events.append(text).append(';'); }
    public synchronized String TakeEvents() { String s = events.toString(); events.setLength(0); return s; }

    OmbrixRemoteControl Remote(final String name)
    {
        OmbrixRemoteControl r = new OmbrixRemoteControl(this)
        {
            @Override public void OnRemoteControlChanged() { Note(name + " changed"); }
            @Override public void OnRemoteControlDeleting() { Note(name + " deleting"); }
        };
        r.componentName = name;
        r.displayName = name;
        return r;
    }

    @Override
    public void Initialize()
    {
        a = Remote("A");
        createdA = a.CreateRemoteControl(moduleID);
        b = Remote("B");
        createdB = b.CreateRemoteControl(moduleID);
        own = new OmbrixKnob("Own", "Own", this, 0, 1, 0);
        own._SetPosition(10, 10);
        own._SetSize(40, 40);
    }

    public long CreatedA() { return createdA; }
    public long CreatedB() { return createdB; }
    public long CreateFor(long id) { return Remote("X").CreateRemoteControl(id); }

    // A remote control made on a Java thread of the module's own.
    public void CreateLater()
    {
        createdLater = -1;
        new Thread(() -> { createdLater = Remote("Later").CreateRemoteControl(moduleID); }).start();
    }
    public long CreatedLater() { return createdLater; }

    // A Java thread of the module's own names, reads and clears remote
    // control B, round after round, while the message thread works on it.
    private volatile boolean namingDone = false;
    public void NameBInTheBackground(final int rounds)
    {
        namingDone = false;
        new Thread(() -> {
            for (int i = 0; i < rounds; ++i)
            {
                b.SetRemoteControlDisplayName("B" + i);
                b.GetControlName();
                b.GetModuleName();
                b.IsLearned();
                b.GetRemoteControlledControl();
                if (i % 50 == 0)
                    b.Clear();
            }
            namingDone = true;
        }).start();
    }
    public boolean NamingDone() { return namingDone; }

    public void LearnA() { a.Learn(); }
    public void LearnB() { b.Learn(); }
    public void ClearA() { a.Clear(); }
    public boolean IsLearnedA() { return a.IsLearned(); }
    public boolean IsLearnedB() { return b.IsLearned(); }
    public Object ControlA() { return a.GetRemoteControlledControl(); }
    public String ControlNameA() { return a.GetControlName(); }
    public String ModuleNameA() { return a.GetModuleName(); }
    public void NameA(String name) { a.SetRemoteControlDisplayName(name); }
    public void NameB(String name) { b.SetRemoteControlDisplayName(name); }

    // Sets the remote-controlled knob as the module's own change.
    public boolean DriveA(double value)
    {
        Object target = a.GetRemoteControlledControl();
        if (!(target instanceof OmbrixKnob))
            return false;
        ((OmbrixKnob) target).SetValue(value, true);
        return true;
    }
}
