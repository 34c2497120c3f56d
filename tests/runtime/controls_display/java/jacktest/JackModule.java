// A module with one jack of each kind set up as generated code sets it up
// (mouse notifications off, placed, sized, skinned), a bare platter, a
// platter made through the native, and jacks made from Java threads. Every
// cable callback of the module's jacks and every jack notification its
// Notify gets is written down.
package jacktest;
import ombrix.core.*;
import ombrix.core.Jack.JackType;

public class JackModule extends OmbrixModule
{
    public final StringBuffer events = new StringBuffer();
    public final StringBuffer notes = new StringBuffer();
    public final Jack[] jacks = new Jack[6];
    public MultiJack platter;
    public MultiJack made;
    public final StringBuffer calls = new StringBuffer();
    public volatile Jack late;
    public volatile boolean lateDone = false, attachDone = false;

    public JackModule(long id, OmbrixObjects objects) { super(id, objects); }

    void Note(String name, OmbrixCable cable, String thread)
    {
        events.append(name + " connect " + (cable == null ? "null" : cable.getClass().getSimpleName()) + thread + ";");
    }

    private Thread home;

    String Where() { return Thread.currentThread() == home ? "" : " (other thread)"; }

    Jack Make(final String name, JackType type)
    {
        switch (type)
        {
            case JackType_MidiInput: case JackType_MidiOutput:
                return new OmbrixMidiJack(name, name, this, type) {
                    @Override public void Connect(OmbrixCable c) { super.Connect(c); Note(name, c, Where()); }
                    @Override public void Disconnect() { super.Disconnect(); events.append(name + " disconnect" + Where() + ";"); } };
            case JackType_PolyInput: case JackType_PolyOutput:
                return new OmbrixPolyJack(name, name, this, type) {
                    @Override public void Connect(OmbrixCable c) { super.Connect(c); Note(name, c, Where()); }
                    @Override public void Disconnect() { super.Disconnect(); events.append(name + " disconnect" + Where() + ";"); } };
            default:
                return new OmbrixAudioJack(name, name, this, type) {
                    @Override public void Connect(OmbrixCable c) { super.Connect(c); Note(name, c, Where()); }
                    @Override public void Disconnect() { super.Disconnect(); events.append(name + " disconnect" + Where() + ";"); } };
        }
    }

    @Override
    public boolean Notify(OmbrixComponent component, ModuleNotifications notification, double doubleValue,
                          long longValue, int x, int y, Object object)
    {
        String name = component == null ? "null" : component.componentName;
        if (notification == ModuleNotifications.Jack_Connected)
            notes.append(name + " connected " + longValue + (object instanceof OmbrixCable ? "" : " no cable") + Where() + ";");
        else if (notification == ModuleNotifications.Jack_Disconnected)
            notes.append(name + " disconnected " + longValue + Where() + ";");
        return false;
    }

    @Override
    public void Initialize()
    {
        home = Thread.currentThread();
        String[] names = { "ain", "aout", "min", "mout", "pin", "pout" };
        JackType[] types = JackType.values();
        for (int i = 0; i < 6; ++i)
        {
            jacks[i] = Make(names[i], types[i]);
            AddComponent(jacks[i]);
            jacks[i].SetWantsMouseNotifications(false);
            jacks[i].SetPosition(20 + 80 * i, 40);
            jacks[i].SetSize(31, 31);
        }
        platter = new MultiJack(this);
        platter.componentName = "platter";
        // A platter made through the native, which grows and shrinks through
        // the SDK's own jack making; every call it gets is written down.
        made = new MultiJack("made", "made", this, JackType.JackType_AudioOutput) {
            public long AddJack() { calls.append("add;"); return super.AddJack(); }
            public boolean RemoveJack(long id) { calls.append("remove " + (id == LastJackID() ? "last" : "other") + ";"); return super.RemoveJack(id); }
        };
    }

    long LastJackID() { Jack last = made.GetJack(made.GetNumJacks() - 1); return last == null ? 0 : last.componentID; }
    public String TakeCalls() { String s = calls.toString(); calls.setLength(0); return s; }
    public String TakeEvents() { String s = events.toString(); events.setLength(0); return s; }
    public String TakeNotes() { String s = notes.toString(); notes.setLength(0); return s; }
    public Jack GetJack(int i) { return jacks[i]; }
    public boolean IsConnected(int i) { return jacks[i].IsConnected(); }
    public MultiJack GetPlatter() { return platter; }
    public Jack GetLate() { return late; }
    public boolean LateDone() { return lateDone; }
    public boolean AttachDone() { return attachDone; }
    /** What input jack i reads this sample, and output jack i's value set. */
    public double ValueOf(int i) { return jacks[i].GetValue(); }
    public void SetValueOf(int i, double v) { jacks[i].SetValue(v); }

    public void CreateFromThread()
    {
        new Thread(() -> { late = Make("late", JackType.JackType_AudioInput); lateDone = true; }).start();
    }

    // The bare platter asks the SDK for a jack from a Java thread: the jack is
    // made there and moved into the platter there.
    public void AttachFromThread()
    {
        new Thread(() -> { platter.AddJack(); attachDone = true; }).start();
    }
}
