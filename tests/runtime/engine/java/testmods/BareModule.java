package testmods;
import ombrix.core.*;

public class BareModule
{
    public BareModule(long id, OmbrixObjects objects) {}
    public void Initialize() {}
}
