// A module with four platters made through the native: audio in and out, MIDI
// in and poly out. Every bus call Java gets is written down, the platters'
// and those of a stand-in for the host's shared objects.
package busfixtures;
import ombrix.core.*;
import ombrix.core.Jack.JackType;

public class BusModule extends OmbrixModule
{
    static final StringBuffer calls = new StringBuffer();

    public BusModule(long id, OmbrixObjects objects) { super(id, objects); }

    class Recorded extends MultiJack
    {
        Recorded(String name, JackType type) { super(name, name, BusModule.this, type); }

        @Override
        public void AssignBus(int busIndex)
        {
            super.AssignBus(busIndex);
            calls.append(componentName + "=" + busIndex + ";");
        }
    }

    public static class RecordingObjects extends OmbrixObjects
    {
        public RecordingObjects(long record) { super(record); }

        @Override
        public void SetHighestBusChannel(int busType, int channel)
        {
            super.SetHighestBusChannel(busType, channel);
            calls.append("highest" + busType + "=" + channel + ";");
        }
    }

    public final MultiJack[] platters = new MultiJack[4];

    @Override
    public void Initialize()
    {
        platters[0] = new Recorded("audioIn", JackType.JackType_AudioInput);
        platters[1] = new Recorded("audioOut", JackType.JackType_AudioOutput);
        platters[2] = new Recorded("midiIn", JackType.JackType_MidiInput);
        platters[3] = new Recorded("polyOut", JackType.JackType_PolyOutput);
    }

    public Object MakeRecordingObjects(long record) { return new RecordingObjects(record); }
    public int BusIndexOf(int platter) { return platters[platter].GetBusIndex(); }

    public static String TakeCalls()
    {
        synchronized (calls)
        {
            String s = calls.toString();
            calls.setLength(0);
            return s;
        }
    }
}
