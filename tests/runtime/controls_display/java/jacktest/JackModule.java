// A module with one jack of each kind, a platter, and jacks made and
// attached from Java threads. Every cable callback is written down.
package jacktest;
import ombrix.core.*;
import ombrix.core.Jack.JackType;

public class JackModule extends OmbrixModule
{
    public final StringBuffer events = new StringBuffer();
    public final Jack[] jacks = new Jack[6];
    public MultiJack platter;
    public MultiJack made;
    public final StringBuffer calls = new StringBuffer();
    public volatile Jack late;
    public volatile boolean lateDone = false, attachDone = false;
    private int subJacks = 0;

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
    public void Initialize()
    {
        home = Thread.currentThread();
        String[] names = { "ain", "aout", "min", "mout", "pin", "pout" };
        JackType[] types = JackType.values();
        for (int i = 0; i < 6; ++i)
            jacks[i] = Make(names[i], types[i]);
        platter = new MultiJack(this) {
            public long AddJack()
            {
                Jack jack = Make("sub" + (++subJacks), JackType.JackType_AudioInput);
                jack.AddToMultiJack(this);
                return jack.componentID;
            }
        };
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
    public long JackID(int i) { return jacks[i].componentID; }
    public boolean IsConnected(int i) { return jacks[i].IsConnected(); }
    public MultiJack GetPlatter() { return platter; }
    public long LateID() { return late == null ? 0 : late.componentID; }
    public boolean LateDone() { return lateDone; }
    public boolean AttachDone() { return attachDone; }

    public void CreateFromThread()
    {
        new Thread(() -> { late = Make("late", JackType.JackType_AudioInput); lateDone = true; }).start();
    }

    public void AttachFromThread()
    {
        new Thread(() -> { late.AddToMultiJack(platter); attachDone = true; }).start();
    }
}
