// A module as the designer generates it for an author who placed an input
// and an output jack (mouse notifications off, placed, sized, skinned), whose
// ProcessSample sends half the input to the output. Every jack notification
// its Notify gets is written down.
package authorjacks;
import ombrix.core.*;
import ombrix.core.Jack.JackType;

public class AuthorModule extends OmbrixModule
{
    private final StringBuffer notes = new StringBuffer();
    private final Thread home = Thread.currentThread();
    private OmbrixAudioJack inputJack;
    private OmbrixAudioJack outputJack;

    public AuthorModule(long moduleID, OmbrixObjects ombrixObjects)
    {
        super(moduleID, ombrixObjects, "Author", ModuleType.ModuleType_Utility, 2.4);
        inputJack = new OmbrixAudioJack( "inputJack", "In", this, JackType.JackType_AudioInput );
        AddComponent( inputJack );
        inputJack.SetWantsMouseNotifications( false );
        inputJack.SetPosition( 40, 60 );
        inputJack.SetSize( 37, 37 );
        inputJack.SetSkin( "Jack Straight" );
        outputJack = new OmbrixAudioJack( "outputJack", "Out", this, JackType.JackType_AudioOutput );
        AddComponent( outputJack );
        outputJack.SetWantsMouseNotifications( false );
        outputJack.SetPosition( 40, 200 );
        outputJack.SetSize( 37, 37 );
        outputJack.SetSkin( "Jack Straight" );
    }

    @Override
    public boolean Notify( OmbrixComponent component, ModuleNotifications notification, double doubleValue, long longValue, int x, int y, Object object )
    {
        String where = Thread.currentThread() == home ? "" : " (other thread)";
        if (notification == ModuleNotifications.Jack_Connected || notification == ModuleNotifications.Jack_Disconnected)
            notes.append(component.componentName + " " + notification + " " + longValue + where + ";");
        return false;
    }

    @Override
    public void ProcessSample()
    {
        outputJack.SetValue( inputJack.GetValue() * 0.5 );
    }

    public String TakeNotes() { String s = notes.toString(); notes.setLength(0); return s; }
}
