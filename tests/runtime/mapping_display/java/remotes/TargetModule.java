// A module with one knob for remote controls to drive.
package remotes;
import ombrix.core.*;

public class TargetModule extends OmbrixModule
{
    public OmbrixKnob cutoff;

    public TargetModule(long id, OmbrixObjects objects) { super(id, objects); }

    @Override
    public void Initialize()
    {
        cutoff = new OmbrixKnob("Cutoff", "Cutoff", this, 0, 1, 0);
        cutoff._SetPosition(20, 20);
        cutoff._SetSize(80, 80);
        cutoff.SetCanBeAutomated(true);
    }

    public Object Knob() { return cutoff; }
}
